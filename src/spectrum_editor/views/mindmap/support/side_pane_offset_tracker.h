#pragma once

#include "spectrum_editor/views/mindmap/layout/side_pane_offset.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace mindmap::support {

// The widget half of the side pane's vertical offset: it measures the pane
// after its first frame, and again after each frame that follows a resize of
// the window, and asks for a rebuild when the offset moved by more than 0.5.
// "The screen" is the top-level window.
class SidePaneOffsetTracker : public QObject {
    Q_OBJECT

public:
    SidePaneOffsetTracker(QWidget* pane, std::function<void()> rebuild);

    [[nodiscard]] std::optional<double> offset() const { return offset_.offset(); }
    // The measurement itself, as the frame runs it (tests call it).
    void measure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleMeasure();
    void watchWindow();

    QPointer<QWidget> pane_;
    QPointer<QWidget> window_;
    std::function<void()> rebuild_;
    layout::SidePaneOffset offset_;
    bool scheduled_ = false;
};

}  // namespace mindmap::support
