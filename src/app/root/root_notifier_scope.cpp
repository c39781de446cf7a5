#include "app/root/root_notifier_scope.h"

#include "platform/ui/surface.h"

#include <QResizeEvent>

namespace app::root {

RootNotifierScope::RootNotifierScope(RootNotifier* notifier, QWidget* child, QWidget* parent)
    : QWidget(parent), notifier_(notifier), child_(child) {
    if (child_) child_->setParent(this);
}

RootNotifier* RootNotifierScope::of(const QWidget* widget) {
    auto* scope = platform::ui::nearestAncestor<RootNotifierScope>(widget);
    return scope ? scope->notifier_ : nullptr;
}

void RootNotifierScope::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}

}  // namespace app::root
