#pragma once

#include "spectrum_editor/views/mindmap/layout/layout_size_report.h"

#include <QWidget>

#include <functional>

namespace mindmap::support {

// A box around one child that reports its own size: after a layout at a size
// it has not reported yet, it calls the callback once, after the frame, with
// the new size. A new callback takes over without a report of its own.
class LayoutReporter : public QWidget {
    Q_OBJECT

public:
    explicit LayoutReporter(std::function<void(QSizeF size)> onSize, QWidget* parent = nullptr);

    void setCallback(std::function<void(QSizeF size)> onSize) { onSize_ = std::move(onSize); }
    // The reporter takes it and lets it fill the box.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }
    [[nodiscard]] std::optional<QSizeF> lastReported() const { return report_.lastReported(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void(QSizeF)> onSize_;
    layout::LayoutSizeReport report_;
    QWidget* child_ = nullptr;
};

}  // namespace mindmap::support
