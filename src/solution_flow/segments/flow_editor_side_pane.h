#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace solution_flow::segments {

// The top at which a child of `childHeight` sits centred in a window of
// `windowHeight`, measured from a stack whose top edge lies `stackTop` below
// the window's.
[[nodiscard]] double centredSideTop(double windowHeight, double stackTop, double childHeight);
// A measured top replaces the kept one only when none is kept or it moved by
// more than half a logical pixel.
[[nodiscard]] bool sideTopMoved(const std::optional<double>& kept, double measured);

// The flow editor's left side pane: it keeps its child (the child rail) at
// the window's left edge, centred in the window's height, inside the stack
// it is made in (the page's content). Nothing shows until the first frame
// has been drawn and the pane has measured where that centre lies; the
// child is built only then. A resize of the stack or the window measures
// again after the frame.
class FlowEditorSidePane : public QWidget {
    Q_OBJECT

public:
    FlowEditorSidePane(std::function<QWidget*()> buildChild, double childHeight, QWidget* stack);

    [[nodiscard]] const std::optional<double>& top() const { return top_; }
    [[nodiscard]] QWidget* child() const { return child_; }
    // Measures the centred top once; tries again after the next frame while
    // the stack has not been laid out.
    void probeTop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleProbe();
    void place();

    std::function<QWidget*()> buildChild_;
    double childHeight_;
    QPointer<QWidget> stack_;
    QWidget* child_ = nullptr;
    std::optional<double> top_;
    bool probeScheduled_ = false;
    bool watchingWindow_ = false;
};

}  // namespace solution_flow::segments
