/*
 * Keeps one child stretched over the whole widget by giving it the full rect on each resize.
 */
#include "app/dialogs/single_child_widget.h"

#include "platform/ui/surface.h"

#include <QResizeEvent>

namespace app::dialogs {

void SingleChildWidget::setChild(QWidget* child) { platform::ui::setFillingChild(this, child_, child); }

void SingleChildWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}

}  // namespace app::dialogs
