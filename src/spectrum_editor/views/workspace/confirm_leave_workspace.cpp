/*
 * Leaves the workspace page after up to two questions, one about edits and one about pending
 * uploads; a refusal of either keeps the page. The page can vanish during a wait, so guard is
 * tested again after each.
 */
#include "spectrum_editor/views/workspace/confirm_leave_workspace.h"

#include "app/dialogs/confirm_leave_dialog.h"
#include "platform/router/page_host.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

#include <QPointer>
#include <QWidget>

namespace workspace {

bool popWorkspaceRoute(QWidget* context) {
    auto* router = platform::router::PageHost::routerOf(context);
    if (!router || !router->canPop()) return false;
    router->pop();
    return true;
}

QCoro::Task<> confirmLeaveWorkspace(QWidget* page, platform::state::Container& container) {
    const QPointer<QWidget> guard(page);
    if (!guard || container.isDisposed()) co_return;
    const auto value = container.read(editor::editMindmapProvider);
    const int history = value.hasValue() ? value.value().historyLength() : 0;
    // A history of 0 or 1 entries asks nothing; the question starts at 2.
    if (history > 1) {
        const bool errata = container.read(editor::editorCapabilitiesProvider).isErrata;
        const bool yes = co_await app::dialogs::confirmDialogResult(
            guard, QString::fromUtf8(errata ? kLeaveErrataText : kLeaveWorkspaceText));
        if (!yes || !guard) co_return;
    }
    // The upload check needs a spectrum id, so a spectrum without one skips it.
    if (const auto* state = value.valueOrNull(); state && state->spectrum() && state->spectrum()->id() && guard) {
        if (const auto& check = pendingUploadsLeaveCheck()) {
            const bool leave = co_await check(guard, container, *state->spectrum()->id());
            if (!leave) co_return;
        }
    }
    if (!guard) co_return;
    // Popping may destroy the page, so guard is read again before the router is looked up. With
    // nothing to pop, the root route is opened instead.
    if (popWorkspaceRoute(guard) || !guard) co_return;
    if (auto* router = platform::router::PageHost::routerOf(guard)) router->go(QStringLiteral("/"));
}

}  // namespace workspace
