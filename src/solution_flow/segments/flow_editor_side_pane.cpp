/*
 * Keeps one child at the left edge of a window, centred in its height, by working in the
 * coordinates of the stack that holds it. Construction and each resize or move schedule a probe
 * for after the next frame; the probe measures the top and, if it has moved, places the pane. The
 * child is built at the first placement, and the pane is hidden until then.
 */
#include "solution_flow/segments/flow_editor_side_pane.h"

#include "platform/async/frame_scheduler.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

namespace solution_flow::segments {

double centredSideTop(double windowHeight, double stackTop, double childHeight) {
    // A window 900 high, a child of 100 and a stack starting at 60 give 400 in the window, so 340
    // in the stack.
    return (windowHeight - childHeight) / 2 - stackTop;
}

bool sideTopMoved(const std::optional<double>& kept, double measured) {
    return !kept || std::abs(*kept - measured) > 0.5;
}

FlowEditorSidePane::FlowEditorSidePane(std::function<QWidget*()> buildChild, double childHeight, QWidget* stack)
    : QWidget(stack), buildChild_(std::move(buildChild)), childHeight_(childHeight), stack_(stack) {
    setObjectName(QStringLiteral("flow-editor-side-pane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // An empty box of no size until measured.
    resize(0, 0);
    hide();
    if (stack) stack->installEventFilter(this);
    scheduleProbe();
}

void FlowEditorSidePane::scheduleProbe() {
    // A burst of resize events shares one probe. The flag is cleared before probeTop runs, because
    // probeTop may have to schedule the next try itself.
    if (probeScheduled_) return;
    probeScheduled_ = true;
    platform::async::addPostFrameCallback([self = QPointer(this)] {
        if (!self) return;
        self->probeScheduled_ = false;
        self->probeTop();
    });
}

void FlowEditorSidePane::probeTop() {
    if (!stack_) return;
    auto* window = stack_->window();
    // Not laid out yet: again once another frame has been drawn.
    if (!stack_->isVisible() || stack_->height() <= 0 || !window || window->height() <= 0) {
        scheduleProbe();
        return;
    }
    // A stack that is itself the window is already watched since the constructor.
    if (window != stack_ && !watchingWindow_) {
        window->installEventFilter(this);
        watchingWindow_ = true;
    }
    const double stackTop = stack_->mapTo(window, QPoint(0, 0)).y();
    const double measured = centredSideTop(window->height(), stackTop, childHeight_);
    if (!sideTopMoved(top_, measured)) return;
    top_ = measured;
    place();
}

void FlowEditorSidePane::place() {
    if (!child_ && buildChild_) {
        child_ = buildChild_();
        if (child_) layout()->addWidget(child_);
    }
    if (!child_) return;
    const QSize size = child_->sizeHint();
    // The window's left edge: no safe-area inset on the desktop.
    setGeometry(0, int(std::lround(*top_)), size.width(), size.height());
    show();
    raise();
}

bool FlowEditorSidePane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) scheduleProbe();
    return QWidget::eventFilter(watched, event);
}

}  // namespace solution_flow::segments
