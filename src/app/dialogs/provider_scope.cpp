#include "app/dialogs/provider_scope.h"

#include "platform/state/container.h"

#include <QResizeEvent>

namespace app::dialogs {

ProviderScope::ProviderScope(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(&container) {}

void ProviderScope::setChild(QWidget* child) {
    if (child_ == child) return;
    delete child_;
    child_ = child;
    if (child_) {
        child_->setParent(this);
        child_->setGeometry(rect());
        child_->show();
    }
}

ProviderScope* ProviderScope::of(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<ProviderScope*>(w)) return scope;
    }
    return nullptr;
}

platform::state::Container* ProviderScope::containerOf(const QWidget* widget) {
    auto* scope = of(widget);
    return scope ? scope->container_ : nullptr;
}

void ProviderScope::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}

}  // namespace app::dialogs
