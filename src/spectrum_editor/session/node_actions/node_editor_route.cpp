/*
 * Opens node editing pages as full-size modal routes over the overlay host, and closes such routes
 * again. The two push functions differ in the slot that supplies their page and in whether Escape
 * may close it. Both go through pushPage, which puts the slot's page inside the editor scope, and
 * then pushPageRoute, which finds the state container around the context and awaits the modal.
 */
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include "app/dialogs/provider_scope.h"
#include "platform/core/failure.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

namespace {

Container& containerAround(QWidget* context) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    if (!container) throw platform::StateError(QStringLiteral("The node editor page needs a state container around its view"));
    return *container;
}

QCoro::Task<> pushPage(QWidget* context, const WorkspaceViewSlots::PageBuilder& slot, const char* slotName,
                       NodeEditorRoute route, bool guarded) {
    // An empty slot throws here, before any modal opens; as this is a coroutine, the caller meets
    // the error when it awaits the task.
    const auto& build = requireSlot(slot, slotName);
    // The page's editors and embeds reach the spectrum in edit through the
    // editor scope around it.
    co_await pushPageRoute(context, [&build, route = std::move(route)](Container& container) {
        auto* scope = editorScopeOverrides(container);
        scope->setChild(build(container, route));
        return scope;
    }, guarded);
}

}  // namespace

QCoro::Task<> pushPageRoute(QWidget* context, std::function<QWidget*(Container& container)> build, bool guarded) {
    auto& container = containerAround(context);
    auto* host = platform::ui::OverlayHost::of(context);
    const QSize area = host ? host->size() : QSize();
    platform::ui::ModalOptions options{.barrierDismissible = false, .escapeCloses = !guarded, .margin = 0};
    // The lambda may hold `build` by reference because this coroutine's frame owns it and stays
    // suspended until showModal completes.
    co_await platform::ui::showModal(
        context,
        [&container, &build, area]() {
            auto* page = build(container);
            // With the zero margin, this minimum makes the page cover the host, at the size read
            // before the modal opened.
            page->setMinimumSize(area);
            return page;
        },
        options);
}

PreviewContentArgs buildPreviewContentArgs(const EditMindmapState& state, std::int64_t spectrumId, const NodePtr& node,
                                           int problemIndex) {
    return {.spectrumId = spectrumId,
            .node = node,
            .index = state.mindMapIndexPtr(),
            .initialProblemIndex = problemIndex,
            .previewOnly = false};
}

QCoro::Task<> pushNodeEditorRoute(QWidget* context, NodeEditorRoute route) {
    return pushPage(context, workspaceViewSlots().nodeEditPage, "nodeEditPage", std::move(route), true);
}

QCoro::Task<> pushChildNodeEditorPage(QWidget* context, NodeEditorRoute route) {
    return pushPage(context, workspaceViewSlots().childNodeEditorPage, "childNodeEditorPage", std::move(route), false);
}

void popToEditorPage(QWidget* context) {
    auto* host = platform::ui::OverlayHost::of(context);
    if (!host) return;
    auto routes = host->modalRoutes();
    // Walks a local copy of the route list from its end, passing over routes that are already
    // closing.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (!(*it)->isClosing()) (*it)->close();
}

}  // namespace editor
