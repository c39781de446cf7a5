/*
 * Finds the state container for a view by climbing its parent chain to the closest scope,
 * following the widget tree as it stands at the call.
 */
#include "app/dialogs/provider_scope.h"

#include "platform/state/container.h"


namespace app::dialogs {

ProviderScope::ProviderScope(platform::state::Container& container, QWidget* parent)
    : SingleChildWidget(parent), container_(&container) {}

ProviderScope* ProviderScope::of(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<ProviderScope*>(w)) return scope;
    }
    return nullptr;
}

platform::state::Container* ProviderScope::containerOf(const QWidget* widget) {
    // A null widget skips the loop in of, so it ends here as nullptr too.
    auto* scope = of(widget);
    return scope ? scope->container_ : nullptr;
}

}  // namespace app::dialogs
