/*
 * Keeps a borrowed notifier pointer beside one child page; descendants reach it by searching their
 * ancestors for the nearest scope, which never deletes it.
 */
#include "app/root/root_notifier_scope.h"

#include "platform/ui/surface.h"


namespace app::root {

RootNotifierScope::RootNotifierScope(RootNotifier* notifier, QWidget* child, QWidget* parent)
    : SingleChildWidget(parent), notifier_(notifier) {
    setChild(child);
}

RootNotifier* RootNotifierScope::of(const QWidget* widget) {
    auto* scope = platform::ui::nearestAncestor<RootNotifierScope>(widget);
    return scope ? scope->notifier_ : nullptr;
}

}  // namespace app::root
