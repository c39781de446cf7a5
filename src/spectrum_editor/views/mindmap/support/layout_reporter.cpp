/*
 * Keeps one child stretched over the widget and passes newly laid-out sizes to a callback. A
 * resize fits the child first and queues the callback for after the frame, so a callback that
 * changes the layout does not re-enter this resize.
 */
#include "spectrum_editor/views/mindmap/support/layout_reporter.h"

#include "platform/async/frame_scheduler.h"

#include <QPointer>
#include <QResizeEvent>

namespace mindmap::support {

LayoutReporter::LayoutReporter(std::function<void(QSizeF)> onSize, QWidget* parent)
    : QWidget(parent), onSize_(std::move(onSize)) {}

void LayoutReporter::setChild(QWidget* child) {
    if (child_ == child) return;
    delete child_;
    child_ = child;
    if (!child_) return;
    child_->setParent(this);
    child_->setGeometry(rect());
    // setParent hides the widget it moves, so it must be shown again.
    child_->show();
    updateGeometry();
}

QSize LayoutReporter::sizeHint() const { return child_ ? child_->sizeHint() : QSize(0, 0); }

void LayoutReporter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
    const auto size = report_.laidOut(QSizeF(event->size()));
    if (!size) return;
    platform::async::addPostFrameCallback([self = QPointer<LayoutReporter>(this), size = *size] {
        // The callback of the time of the call, not of the layout.
        if (self && self->onSize_) self->onSize_(size);
    });
}

}  // namespace mindmap::support
