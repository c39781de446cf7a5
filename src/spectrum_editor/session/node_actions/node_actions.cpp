#include "spectrum_editor/session/node_actions/node_actions.h"

#include "app/dialogs/page_context.h"
#include "content/embeds/content_focus_target_provider.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/context_menu/context_menu_registry.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

namespace {

std::optional<EditMindmapState> loadedState(Container& container) {
    const auto value = container.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    // The pointer leads into the local value, so the state is copied out before that value goes
    // away.
    return state ? std::optional(*state) : std::nullopt;
}

// Measures the top-level window, not the widget itself. A null context counts as narrow.
bool isWideWindow(const QWidget* context) { return context && isWideLayout(context->window()->width()); }

}  // namespace

std::function<std::vector<QWidget*>(Container&, const std::any&)> previewedNodeEditItems() {
    return [](Container& container, const std::any& preview) {
        // The slot is read when the items are built, so a button registered after this function
        // was made still appears. Without one the list is empty.
        const auto& button = workspaceViewSlots().previewedNodeEditButton;
        return button ? std::vector<QWidget*>{button(container, preview)} : std::vector<QWidget*>{};
    };
}

QCoro::Task<> showNodeInRightPane(Container& container, NodePtr node, NodePtr parent) {
    // The single layout has no room for the pane, so the change to dual is awaited before anything
    // is selected.
    if (container.read(workspaceLayoutProvider).layout == WorkspaceLayout::single)
        co_await container.read(workspaceLayoutProvider.notifier())->setDual();
    // The container may have been disposed during the wait, and the reads below need it.
    if (container.isDisposed()) co_return;
    container.read(workspaceSelectedNodeProvider.notifier())->select(node->id());
    setContextMenuTargetUnlessHeld(container, node, parent);
    container.read(workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
}

void showNodeSaveFailedToast(QWidget* context) {
    if (context)
        app::dialogs::WidgetPageContext(context).toast(QString::fromUtf16(kNodeSaveFailedTitle),
                                                       QString::fromUtf16(kNodeSaveFailedText));
}

// With requireLive, an edit is refused with a toast when no state is loaded or the node has left
// the spectrum. The test runs at commit time, since the spectrum can change while the editor is
// open.
QCoro::Task<> commitEditedNode(Container& container, NodeEditResult result, QPointer<QWidget> context,
                               bool requireLive) {
    if (requireLive) {
        const auto state = loadedState(container);
        if (!state || !isLiveNode(*state, result.node->id())) {
            showNodeSaveFailedToast(context);
            co_return;
        }
    }
    co_await saveNodeEditSession(container, result.node, result.solutionFlows,
                                 std::make_shared<app::dialogs::WidgetPageContext>(context));
    // Reached only when the save ends without throwing. A refused commit or an exception leaves
    // the seed uncleared.
    if (result.clearSeed) result.clearSeed();
}

// Does nothing without a loaded state, a node, a context or a spectrum id. requireLive is not
// tested here; it is handed on to the commit.
QCoro::Task<> openNodeEditorForNode(QWidget* context, Container& container, NodePtr node, int problemIndex,
                                    bool requireLive, std::optional<IssueNavigationRequest> issue) {
    const auto state = loadedState(container);
    if (!state || !node || !context) co_return;
    const auto spectrumId = state->spectrum() ? state->spectrum()->id() : std::nullopt;
    if (!spectrumId) co_return;
    // The widget may be destroyed while the editor is open. The guard then turns null, and the
    // failure toast is skipped.
    QPointer<QWidget> guard(context);
    co_await pushNodeEditorRoute(
        context, {.args = buildPreviewContentArgs(*state, *spectrumId, node, problemIndex),
                  .onCommit = [&container, guard, requireLive](NodeEditResult result) -> QCoro::Task<> {
                      co_await commitEditedNode(container, std::move(result), guard, requireLive);
                  },
                  .issue = std::move(issue)});
}

QCoro::Task<> onWorkspaceNodeTap(QWidget* context, Container& container, NodePtr node, NodePtr parent) {
    if (isWideWindow(context)) {
        co_await showNodeInRightPane(container, std::move(node), std::move(parent));
        co_return;
    }
    co_await requireSlot(workspaceViewSlots().nodePanelSheet, "nodePanelSheet")(
        {.context = context,
         .container = &container,
         .routeName = QStringLiteral("nodeButtomSheet"),
         .node = std::move(node),
         .parent = std::move(parent)});
}

QCoro::Task<> openAddRootNodeSheet(QWidget* context, Container& container) {
    const auto state = loadedState(container);
    if (!state) co_return;
    // Positions include the one after the last root: three roots offer four places. The count is
    // taken when the sheet opens.
    const int rootCount = static_cast<int>(state->mindMapIndex().roots().size());
    co_await requireSlot(workspaceViewSlots().addNodeSheet, "addNodeSheet")(
        {.context = context,
         .container = &container,
         .routeName = QStringLiteral("AddRootNodeBottomSheet"),
         .positionCount = rootCount + 1,
         .onNewNode = [&container](NodePtr node, int position) -> QCoro::Task<> {
             container.read(editMindmapProvider.notifier())->insertRootAt(node, position);
             // Nothing is awaited here; the statement makes the lambda a coroutine, as its return
             // type asks.
             co_return;
         },
         .onExistingNode = [&container](NodePtr node, int position, QWidget* sheet) -> QCoro::Task<> {
             // The null parent stands for the root level.
             placeExistingNode(container, nullptr, node, sheet, position);
             co_return;
         }});
}

QCoro::Task<> openAddChildSheetFor(QWidget* context, Container& container, NodePtr parent) {
    const auto state = loadedState(container);
    // A section takes no children, so no sheet opens for one.
    if (!state || !parent || parent->kind() == models::ServerNodeKind::section) co_return;
    // As with roots, one more place than there are children: a parent with none offers a single
    // position.
    const int childCount = static_cast<int>(state->mindMapIndex().children(parent->id()).size());
    co_await requireSlot(workspaceViewSlots().addNodeSheet, "addNodeSheet")(
        {.context = context,
         .container = &container,
         .positionCount = childCount + 1,
         .onNewNode = [&container, parent](NodePtr node, int position) -> QCoro::Task<> {
             // The callback keeps a share of the parent, so the record lasts as long as the sheet
             // may use it.
             container.read(editMindmapProvider.notifier())->insertChildAt(position, node, parent);
             co_return;
         },
         .onExistingNode = [&container, parent](NodePtr node, int position, QWidget* sheet) -> QCoro::Task<> {
             placeExistingNode(container, parent, node, sheet, position);
             co_return;
         }});
}

QCoro::Task<> openPublishErrataDialog(QWidget* context, Container& container, std::int64_t spectrumProductId) {
    co_await requireSlot(workspaceViewSlots().errataPublishDialog, "errataPublishDialog")(context, container,
                                                                                          spectrumProductId);
}

QCoro::Task<> openTodoList(QWidget* context, Container& container, std::function<void()> closePanel) {
    // The panel closes before the wait, so it is not left open while the drafts are collected.
    if (closePanel) closePanel();
    // Drafts are collected before the list opens. The result is ignored, so the dialog follows
    // whatever the answer was.
    QPointer<QWidget> guard(context);
    (void)co_await container.read(mindmapSaveServiceProvider.notifier())
        ->collectPendingDrafts(std::make_shared<app::dialogs::WidgetPageContext>(context));
    // The context may have been destroyed during the collection, and the dialog needs it.
    if (!guard) co_return;
    co_await requireSlot(workspaceViewSlots().todoListDialog, "todoListDialog")(guard, container);
}

QCoro::Task<> jumpToTodo(QWidget* context, Container& container, TodoJumpEntry entry, std::function<void()> closeDialog) {
    auto focus = container.read(content::embeds::contentFocusTargetProvider.notifier());
    // The focus is settled before the dialog closes and the node opens, so the target is in place
    // when the content appears.
    switch (entry.sourceKind) {
        case TodoSourceKind::sectionBody:
        case TodoSourceKind::problemContent:
            focus->set({.nodeId = entry.node->id().toString(),
                        .embedId = entry.embedId,
                        .problemContentId = entry.problemContentId
                                                ? std::optional(entry.problemContentId->toString())
                                                : std::nullopt});
            break;
        case TodoSourceKind::flowDerivation:
        case TodoSourceKind::flowNarrative:
        // These sources set no embed target, so the old one is cleared lest an earlier jump decide
        // the focus.
        case TodoSourceKind::flowOutput: focus->clear(); break;
    }
    if (closeDialog) closeDialog();
    const auto state = loadedState(container);
    // Without a loaded state the jump ends here, with the dialog already closed.
    if (!state) co_return;
    if (isWideWindow(context)) {
        co_await showNodeInRightPane(container, entry.node, firstParentOf(*state, entry.node->id()));
        co_return;
    }
    co_await openNodeEditorForNode(context, container, entry.node, entry.problemIndex.value_or(0), true);
}

QCoro::Task<> openReferencingNode(QWidget* context, Container& container, NodePtr node, int problemIndex,
                                  std::function<void()> closeDialog) {
    // The dialog goes first, so the editor does not open on top of it.
    if (closeDialog) closeDialog();
    co_await openNodeEditorForNode(context, container, std::move(node), problemIndex, true);
}

QCoro::Task<> openNodeFromBranchPreview(QWidget* context, Container& container, NodePtr node,
                                        std::shared_ptr<const MindMapIndex> index, std::int64_t spectrumId) {
    (void)container;
    // The page gets the index the caller passed in, not one from the spectrum in edit, so the node
    // is shown among the nodes of that preview.
    co_await pushChildNodeEditorPage(context,
                                     {.args = {.spectrumId = spectrumId, .node = std::move(node), .index = std::move(index)},
                                      .headerItems = previewedNodeEditItems()});
}

QCoro::Task<> openNodeFromSyncBadge(QWidget* context, Container& container,
                                    std::function<std::optional<PreviewContentArgs>()> argumentsOf,
                                    PreviewContentArgs fallback) {
    (void)container;
    // Stays empty when there is no callback, when it returns none and when it throws; the fallback
    // covers the three cases alike.
    std::optional<PreviewContentArgs> arguments;
    try {
        if (argumentsOf) arguments = argumentsOf();
    } catch (...) {
        // A badge that cannot say opens its fallback.
    }
    co_await pushChildNodeEditorPage(context,
                                     {.args = arguments.value_or(std::move(fallback)), .headerItems = previewedNodeEditItems()});
}

}  // namespace editor
