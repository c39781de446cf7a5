/*
 * Runs the actions behind the workspace's commands. The command handlers are coroutines that take
 * CommandContext by value, so it stays in their frame across awaits, and they read providers from
 * its container. Those that need a node resolve the context-menu target when they run, and end
 * quietly without a target or a view. Undo and redo are routed by focus to the mind map's history,
 * to the callbacks in undoRedoHandlersProvider, or nowhere. openAddParentSheet takes a widget and
 * a container directly, so it can be used without a command.
 */
#include "spectrum_editor/session/commands/command_handlers.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/page_context.h"
#include "app/palette/command_palette.h"
#include "app/preferences/app_preferences.h"
#include "content/formulas/math_dialog_entry.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/commands/undo_redo_handlers.h"
#include "spectrum_editor/session/context_menu/context_menu_commands.h"
#include "spectrum_editor/session/highlights/show_node_index.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

using app::dialogs::AppFocusScope;

std::shared_ptr<app::dialogs::PageContext> pageOf(const CommandContext& context) {
    return std::make_shared<app::dialogs::WidgetPageContext>(context.view);
}

QCoro::Task<> openCommandPaletteCommand(CommandContext context) {
    (void)app::palette::openCommandPaletteAround(context.view);
    co_return;
}

QCoro::Task<> toggleWorkspaceLayout(CommandContext context) {
    auto& container = *context.container;
    const auto next = co_await container.read(workspaceLayoutProvider.notifier())->toggleLayout();
    // The container may be disposed while the layout change is awaited, so that is asked before
    // the next read.
    if (next == WorkspaceLayout::single && !container.isDisposed())
        container.read(workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
}

QCoro::Task<> undoRedoByFocusScope(CommandContext context, bool redo) {
    auto& container = *context.container;
    const auto active = container.read(app::dialogs::activeScopeProvider);
    switch (active.scope) {
        // A dialog gets no undo here, so the shortcut cannot change the mind map behind it.
        case AppFocusScope::dialog: co_return;
        // With no focused scope the shortcut falls to the mind map, as if it had the focus.
        case AppFocusScope::none:
        case AppFocusScope::mindmap: {
            auto notifier = container.read(editMindmapProvider.notifier());
            redo ? notifier->redo() : notifier->undo();
            co_return;
        }
        case AppFocusScope::titleEditor:
        case AppFocusScope::contentEditor:
        case AppFocusScope::answerEditor:
        case AppFocusScope::sectionEditor:
        case AppFocusScope::solutionFlowEditor: break;
    }
    // A focused rich-text controller keeps its own history, which the
    // rich-text editor steps itself; the shortcut leaves it to it.
    if (active.controller) co_return;
    const auto handlers = container.read(undoRedoHandlersProvider);
    if (!handlers) co_return;
    // Handlers registered by another editor must not answer for the focused one; with no focus
    // node known they are used as they are.
    if (active.focusNode && active.focusNode != handlers->owner) co_return;
    const bool allowed = redo ? handlers->canRedo : handlers->canUndo;
    const auto& callback = redo ? handlers->onRedo : handlers->onUndo;
    // callback refers into *handlers; the local shared pointer keeps it alive while it is awaited,
    // even if the provider is cleared meanwhile.
    if (allowed && callback) co_await callback();
}

QCoro::Task<> insertMathCommand(CommandContext context) {
    const auto active = context.container->read(app::dialogs::activeScopeProvider);
    if (!active.controller || !context.view) co_return;
    // The cast is unchecked: the active scope has to hold a RichTextController.
    co_await content::formulas::showMathInputDialog(
        context.view, std::static_pointer_cast<platform::richtext::RichTextController>(active.controller));
}

QCoro::Task<> openNodeEditorForTarget(CommandContext context) {
    const auto target = resolveContextMenuTargetFor(context);
    if (!target || !context.view) co_return;
    co_await openNodeEditorForNode(context.view, *context.container, target->node, 0);
}

QCoro::Task<> openAddChildSheet(CommandContext context) {
    // Sections are kept out by the enabled test of node.addChild, not here.
    const auto target = resolveContextMenuTargetFor(context);
    if (!target || !context.view) co_return;
    co_await openAddChildSheetFor(context.view, *context.container, target->node);
}

QCoro::Task<> openAddParentSheet(QWidget* context, Container& container, NodePtr root) {
    const auto value = container.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (!state || !root) co_return;
    const auto& index = state->mindMapIndex();
    // Only a true root qualifies; a node that already has a parent ends the call.
    if (!index.parents(root->id()).empty()) co_return;
    std::optional<MindMapEdge> entry;
    for (const auto& edge : index.roots())
        if (edge.childId == root->id()) entry = edge;
    // A root that is missing from the index's roots gets an edge of order 1.
    if (!entry) entry = MindMapEdge{.childId = root->id(), .order = 1};
    // The widget can be destroyed while the sheet is open, and the guard then reads null.
    QPointer<QWidget> guard(context);
    co_await requireSlot(workspaceViewSlots().addNodeSheet, "addNodeSheet")(
        {.context = context,
         .container = &container,
         .routeName = QStringLiteral("AddParentNodeBottomSheet"),
         .positionCount = 1,
         .initialChild = root,
         .onNewNode = [&container, root, entry = *entry](NodePtr parent, int) -> QCoro::Task<> {
             addParentAbove(container, parent, root, entry);
             co_return;
         }});
    if (guard) popToEditorPage(guard);
}

QCoro::Task<> openAddRootNodeCommand(CommandContext context) {
    if (!context.view) co_return;
    (void)context.container->read(editMindmapProvider.notifier())->requireEditState(QStringLiteral("新增根节点"));
    // Detached, so the command ends without waiting for the sheet.
    platform::async::startDetached(openAddRootNodeSheet(context.view, *context.container),
                                   QStringLiteral("openAddRootNodeSheet"));
}

QCoro::Task<> toggleShowNodeIndex(CommandContext context) {
    context.container->read(showNodeIndexProvider.notifier())->toggle();
    co_return;
}

}  // namespace editor
