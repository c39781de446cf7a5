/*
 * Starts a workspace command from a key combination, after checking that the view is not on a
 * covered page and that no dialog holds the focus scope.
 */
#include "app/palette/run_workspace_command_action.h"

#include "app/dialogs/active_scope.h"
#include "app/palette/command_registry.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/state/container.h"

namespace app::palette {

bool isOnCoveredRoute(const QWidget* view) {
    // Climbs until a widget's parent is a page host, so the nearest host decides and outer ones
    // are not consulted.
    for (auto* w = view; w; w = w->parentWidget()) {
        auto* host = qobject_cast<const platform::router::PageHost*>(w->parentWidget());
        if (!host) continue;
        // `w` is a page of that host (or a shell frame holding pages).
        const auto* top = host->currentPage();
        // A host without a current page covers nothing.
        return top && top != view && !top->isAncestorOf(view) && !view->isAncestorOf(top);
    }
    return false;
}

bool RunWorkspaceCommandAction::invoke(const RunWorkspaceCommandIntent& intent) const {
    const CommandContext context{container_, view_};
    if (view_ && isOnCoveredRoute(view_)) return false;
    if (container_->read(app::dialogs::activeScopeProvider).scope == app::dialogs::AppFocusScope::dialog) return false;
    // The task is not awaited, so the result is true even if the command proves unknown or
    // disabled.
    platform::async::startDetached(runWorkspaceCommand(intent.commandId, context),
                                   QStringLiteral("RunWorkspaceCommandAction.") + intent.commandId);
    return true;
}

}  // namespace app::palette
