/*
 * Runs the child operations of a node editor: each one changes the mind map, the managed node's
 * session seed or the body text, and then refreshes the top session where needed. What a change
 * touches depends on the managed node's kind: for a non-section node, new and taken children enter
 * the mind map and are saved locally, while a section node gets only a body reference or merged
 * seed data. Rows are computed afresh from the index, the session stack and the body on each
 * request. The operations are coroutines that hold a shared pointer to the manager and check the
 * page or container again after a wait before going on.
 */
#include "spectrum_editor/session/children/child_node_manager.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "spectrum_editor/session/children/child_body_references.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/children/child_preview_edit_button.h"
#include "spectrum_editor/session/children/node_seed_ops.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/new_node_drafts.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/node_sessions/preview_content_updates.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/services/stored_format.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <set>

namespace editor {

namespace {

// The title is for display and embeds, so a stored title that normalizeTitle rejects by throwing
// is used as it stands instead of ending the operation.
QString plainTitle(const NodePtr& node) {
    try {
        return storedFormat().normalizeTitle(node->title());
    } catch (...) {
        return node->title();
    }
}

bool holds(const std::vector<ChildNodeRow>& rows, const Uuid& id) {
    return std::any_of(rows.begin(), rows.end(), [&](const ChildNodeRow& row) { return row.node->id() == id; });
}

}  // namespace

void showChildStructureToast(app::dialogs::PageContext& page, ChildStructureChange kind, const Uuid& nodeId) {
    // For the whole run, as the author needs telling only once.
    static std::set<std::pair<Uuid, ChildStructureChange>> shown;
    // The pair is recorded before the page is checked, so a call for a page that is not shown also
    // uses up the one message for that node and kind.
    if (!shown.insert({nodeId, kind}).second || !page.isShown()) return;
    page.toast(QStringLiteral("子节点结构已记入题谱"));
}

// The constructor is private, so make_shared cannot reach it. The manager has to be owned by a
// shared_ptr from the start, because the operations call shared_from_this().
std::shared_ptr<ChildNodeManager> ChildNodeManager::create(Container& container, NodePtr managedNode,
                                                           PreviewContentArgs args,
                                                           std::shared_ptr<platform::richtext::RichTextController> body,
                                                           bool embedded,
                                                           std::shared_ptr<app::dialogs::PageContext> page) {
    return std::shared_ptr<ChildNodeManager>(new ChildNodeManager(container, std::move(managedNode), std::move(args),
                                                                  std::move(body), embedded, std::move(page)));
}

// The container is kept as a plain pointer and asked isDisposed() after waits, so the object
// itself must outlive the manager even once it is disposed.
ChildNodeManager::ChildNodeManager(Container& container, NodePtr managedNode, PreviewContentArgs args,
                                   std::shared_ptr<platform::richtext::RichTextController> body, bool embedded,
                                   std::shared_ptr<app::dialogs::PageContext> page)
    : container_(&container),
      managed_(std::move(managedNode)),
      args_(std::move(args)),
      body_(std::move(body)),
      embedded_(embedded),
      page_(std::move(page)) {}

QWidget* ChildNodeManager::context() const { return page_ ? page_->view() : nullptr; }

bool ChildNodeManager::shown() const { return page_ && page_->isShown() && !container_->isDisposed(); }

NodePtr ChildNodeManager::draft() const { return currentDraftOf(*container_, managed_); }

// Inside the structure editor of the loaded spectrum the live index, so the
// manager sees its own additions; elsewhere the arguments' index.
std::shared_ptr<const MindMapIndex> ChildNodeManager::index() const {
    // Tried in order: the live index if the loaded spectrum is the one in the arguments, the
    // arguments' index, the index of whatever is loaded, and last an empty index, so callers need
    // no separate path for having none.
    const auto state = container_->isDisposed() ? std::nullopt
                                                : container_->read(editMindmapProvider.notifier())->currentState();
    if (state && state->spectrum() && state->spectrum()->id() == args_.spectrumId) return state->mindMapIndexPtr();
    if (args_.index) return args_.index;
    if (state) return state->mindMapIndexPtr();
    return std::make_shared<const MindMapIndex>(MindMapIndex::build(NodeList(), {}, false));
}

// Decides whether a new or taken child is put into the mind map. For a section it is not, and only
// the body reference and the merged seed tie the child to the managed node.
bool ChildNodeManager::isStructural() const { return managed_->kind() != models::ServerNodeKind::section; }

bool ChildNodeManager::offersNewNodes() const { return isStructural(); }

// Measures the top-level window, not the section's own view, so a narrow section in a wide window
// still counts as wide.
bool ChildNodeManager::isWide() const {
    const auto* view = context();
    return !embedded_ && view && isWideLayout(view->window()->width());
}

QString ChildNodeManager::emptyText() const {
    return embedded_ ? QStringLiteral("暂无子节点，新增后将显示在知识树中，并可在当前途衡中引用为解题步骤。")
                     : QStringLiteral("暂无子节点，新增后可引入到当前正文");
}

PreviewContentArgs ChildNodeManager::argsFor(const NodePtr& node) const {
    auto args = args_;
    args.node = node;
    return args;
}

// Hands out the session's own seed, not a copy: writing to it edits the open draft, and
// commitNewChild compares the pointer to tell whether two seeds are the same object.
std::shared_ptr<NodeEditSeed> ChildNodeManager::managedSeed() const {
    const auto session = openSessionOfNode(*container_, managed_->id());
    return session ? session->seed : nullptr;
}

std::vector<ChildNodeRow> ChildNodeManager::children() const {
    const auto idx = index();
    // The body is scanned once, before the loop, and each row then only does a lookup. Without a
    // body the offsets are empty and introduced is false for each row.
    const auto offsets = body_ ? firstNodeReferenceOffsets(body_->document()) : NodeReferenceOffsets{};
    std::vector<ChildNodeRow> rows;
    for (const auto& child : childNodesInDraft(draft(), *idx, *managed_, *container_))
        rows.push_back({.node = child,
                        .pending = isPendingChildLink(child->id(), *idx, *managed_, *container_) ||
                                   isPendingSnapshotNode(*container_, child->id()),
                        .introduced = offsets.contains(child->id())});
    return rows;
}

// With three children in the draft the result is 4, the place after the last one. Pending links
// that resolve to a node count too, so a new child lands behind them.
int ChildNodeManager::childOrdinal() const {
    return static_cast<int>(childNodesInDraft(draft(), *index(), *managed_, *container_).size()) + 1;
}

void ChildNodeManager::afterStructureChange(ChildStructureChange kind) {
    if (embedded_ && shown()) showChildStructureToast(*page_, kind, managed_->id());
}

// A structural child is inserted and saved before its editor opens, so it stays in the mind map
// even if the editor is left without a commit. The body reference is different: it is added only
// after a commit on the page route.
QCoro::Task<> ChildNodeManager::addNewChild(models::ServerNodeKind kind) {
    const auto self = shared_from_this();
    NodePtr node;
    if (kind == models::ServerNodeKind::problem)
        node = newProblemNodeDraft(readEditSpectrumOwnerId(*container_));
    else if (kind == models::ServerNodeKind::section)
        node = newSectionNodeDraft();
    else
        node = newDirectoryNodeDraft();
    // One seed shared by the editor page, through the request, and by commitNewChild, so what the
    // page writes into it is there at the commit.
    const auto seed = std::make_shared<NodeEditSeed>();
    // Taken before the insertion below, so the request carries the parent's draft as it was when
    // the operation began.
    const auto parentDraft = draft();
    const bool structural = isStructural();
    if (structural) {
        container_->read(editMindmapProvider.notifier())->insertChildAt(childOrdinal(), node, managed_);
        co_await container_->read(mindmapSaveServiceProvider.notifier())->saveLocalSilently();
        if (!shown()) co_return;
        afterStructureChange(ChildStructureChange::add);
    }
    // In the right pane there is no commit callback from here, so this path leaves out both
    // commitNewChild and the body reference.
    if (isWide()) {
        co_await showNodeInRightPane(*container_, node, managed_);
        if (!container_->isDisposed()) refreshTopSessionIfAny(*container_);
        co_return;
    }
    // A slot that the commit fills and this coroutine reads afterwards. It holds null until
    // commitNewChild runs, and a null here means nothing was committed and no reference is
    // inserted.
    const auto saved = std::make_shared<NodePtr>();
    co_await pushNodeEditorRoute(
        context(), {.args = argsFor(node),
                    .onCommit = [self, seed, saved, structural](NodeEditResult result) {
                        return self->commitNewChild(std::move(result), seed, saved, structural);
                    },
                    .extra = NewChildNodeRequest{.seed = seed, .parent = managed_, .parentDraft = parentDraft}});
    if (!shown() || !*saved) co_return;
    insertReferenceEmbed(*saved);
    refreshTopSessionIfAny(*container_);
}

QCoro::Task<> ChildNodeManager::commitNewChild(NodeEditResult result, std::shared_ptr<NodeEditSeed> seed,
                                               std::shared_ptr<NodePtr> saved, bool structural) {
    const auto self = shared_from_this();
    *saved = result.node;
    // Must come before the save, which takes the flows from the seed and not from the result. An
    // empty result leaves flows already in the seed untouched.
    if (!result.solutionFlows.empty()) NodeEditSeed::setSolutionFlows(*seed, result.solutionFlows);
    if (structural) co_await saveNodeEditSession(*container_, result.node, seed->solutionFlows, page_);
    if (container_->isDisposed()) co_return;
    // The managed node's seed is looked up again after the wait, as its session may have closed.
    // The pointer comparison keeps a seed from being merged into itself.
    if (seedHasPendingDraft(*seed) && seed != managedSeed()) mergeIntoManagedDraft(*seed);
}

// Looks for the target first, so the flow check does not run when there is no open draft to
// receive the seed.
void ChildNodeManager::mergeIntoManagedDraft(NodeEditSeed childSeed) {
    const auto target = managedSeed();
    if (!target || !checkFlowsBeforeSave(childSeed, page_)) return;
    applyNodeEditSeed(*target, childSeed);
    refreshTopSessionIfAny(*container_);
}

QCoro::Task<> ChildNodeManager::takeFromPasteBoard() {
    const auto self = shared_from_this();
    const auto staged = pasteBoardIdsOf(*container_);
    if (!staged || staged->empty()) {
        if (shown()) page_->toast(QStringLiteral("暂存库为空"), QStringLiteral("请先在思维导图页添加节点到暂存库"));
        co_return;
    }
    // The picker is a registered slot that returns the chosen node. A null result ends the
    // operation without changes.
    const auto chosen =
        co_await requireSlot(workspaceViewSlots().pasteBoardPicker, "pasteBoardPicker")(context(), *container_);
    if (!chosen || !shown()) co_return;
    // A failed placement returns before the save and before the reference, so the body does not
    // gain a reference to a node that was not placed. A section skips this block and gets the
    // reference alone.
    if (isStructural()) {
        if (!placeExistingNode(*container_, managed_, chosen, context(), childOrdinal())) co_return;
        co_await container_->read(mindmapSaveServiceProvider.notifier())->saveLocalSilently();
        if (!shown()) co_return;
        afterStructureChange(ChildStructureChange::add);
    }
    insertReferenceEmbed(chosen);
    refreshTopSessionIfAny(*container_);
}

QCoro::Task<> ChildNodeManager::editChild(NodePtr child, bool closeFirst, std::optional<int> problemIndex) {
    const auto self = shared_from_this();
    // The right pane takes only the node and its parent, so closeFirst and problemIndex have no
    // effect in the wide layout.
    if (isWide()) {
        co_await showNodeInRightPane(*container_, child, managed_);
        co_return;
    }
    // Settled before the editor opens and handed to the commit. A node that is both a pending link
    // and a pending snapshot node gives false, because the spectrum in edit already holds it and
    // can save the edit directly.
    const bool linkOnly = isPendingChildLink(child->id(), *index(), *managed_, *container_) &&
                          !isPendingSnapshotNode(*container_, child->id());
    // The editor opens over the overlay host, which outlives a page closed
    // first.
    QWidget* over = context();
    if (auto* host = platform::ui::OverlayHost::of(over)) over = host;
    if (closeFirst && page_) page_->pop();
    auto args = argsFor(child);
    if (problemIndex) args.initialProblemIndex = *problemIndex;
    co_await pushNodeEditorRoute(
        over, {.args = std::move(args),
               .onCommit = [self, linkOnly](NodeEditResult result) {
                   return self->commitEditedChild(std::move(result), linkOnly);
               },
               .extra = NewChildNodeRequest{
                   .seed = std::make_shared<NodeEditSeed>(), .parent = managed_, .parentDraft = draft()}});
}

QCoro::Task<> ChildNodeManager::commitEditedChild(NodeEditResult result, bool linkOnly) {
    const auto self = shared_from_this();
    if (!linkOnly) {
        co_await saveNodeEditSession(*container_, result.node, result.solutionFlows, page_);
        co_return;
    }
    // A link pending only in a session: the edit waits in the managed node's
    // draft, and the spectrum in edit is not touched.
    NodeEditSeed childSeed;
    // Only the solution flows travel in this seed. mergeIntoManagedDraft drops them if the flow
    // check fails or the managed node has no open session.
    childSeed.solutionFlows = result.solutionFlows;
    mergeIntoManagedDraft(std::move(childSeed));
}

QCoro::Task<> ChildNodeManager::previewChild(NodePtr child) {
    const auto self = shared_from_this();
    if (isWide()) {
        co_await showNodeInRightPane(*container_, child, managed_);
        // The pane's mode is set after the node has been shown in it, and only if the container
        // survived the wait.
        if (!container_->isDisposed())
            container_->read(workspaceRightPaneProvider.notifier())->set(WorkspaceRightPaneMode::preview);
        co_return;
    }
    // The page keeps the header callbacks, so they hold the manager weakly and do not prolong its
    // life. A click after the manager is gone does nothing.
    const std::weak_ptr<ChildNodeManager> weak = self;
    co_await pushChildNodeEditorPage(
        context(), {.args = argsFor(child),
                    .headerItems = [weak, child](Container& container, const std::any& preview) -> std::vector<QWidget*> {
                        // The pointer form of any_cast gives null for another type instead of
                        // throwing. The button then has no preview arguments and editChild gets no
                        // problem index.
                        const auto* shown = std::any_cast<PreviewArgsPtr>(&preview);
                        return {childPreviewEditButton([weak, child, &container,
                                                        args = shown ? *shown : nullptr](QWidget* button) {
                            const auto manager = weak.lock();
                            if (!manager) return;
                            // The problem on show in the preview, else the arguments' first.
                            std::optional<int> index;
                            if (auto* updates = previewContentUpdates(); updates && args)
                                index = updates->shownProblemIndex(container, args);
                            // The preview page goes first; the editor opens over the host.
                            platform::ui::closeModalOf(button);
                            // A button callback cannot await, so the task is detached. editChild
                            // takes its own shared pointer, which keeps the manager alive after
                            // the local one here goes out of scope. closeFirst is false because
                            // the preview has already been closed.
                            platform::async::startDetached(manager->editChild(child, false, index),
                                                           QStringLiteral("ChildNodeManager.previewEdit"));
                        })};
                    }});
}

// The order of the tests matters. A pending snapshot node is really in the spectrum, so it takes
// the branch deletion even if it is also a pending link. A link pending only in a session is
// handled before the test for a loaded state, because removing it changes a seed and not the
// spectrum.
QCoro::Task<> ChildNodeManager::removeChild(NodePtr child) {
    const auto self = shared_from_this();
    if (isPendingSnapshotNode(*container_, child->id())) {
        co_await deleteBranchFlow(context(), child, managed_, *container_, false);
    } else if (isPendingChildLink(child->id(), *index(), *managed_, *container_)) {
        // The removal stands first in the condition, so it happens even when the page is no longer
        // shown; only the message depends on the page.
        if (removePendingChildLink(*container_, child->id()) && shown())
            page_->toast(QStringLiteral("已移除"),
                         QStringLiteral("子节点「") + plainTitle(child) + QStringLiteral("」已从待保存列表中移除"));
    } else if (!container_->read(editMindmapProvider.notifier())->currentState()) {
        if (!context()) co_return;
        (void)co_await app::dialogs::showAppDialog(
            [] {
                auto* dialog = new platform::ui::Dialog(QStringLiteral("无法删除"),
                                                        QStringLiteral("思维导图数据未就绪，请稍后再试"));
                dialog->addCloseAction(QStringLiteral("确定"), platform::ui::ButtonVariant::primary);
                return dialog;
            },
            context());
        co_return;
    } else {
        co_await deleteBranchFlow(context(), child, managed_, *container_, false);
    }
    // The rows are read again because the steps above can end with the child still in place. The
    // message appears only if the child has left the list, and shown() goes first so that a
    // disposed container is not read.
    if (shown() && embedded_ && !holds(children(), child->id())) afterStructureChange(ChildStructureChange::remove);
}

void ChildNodeManager::introduceChild(const NodePtr& child) { insertReferenceEmbed(child); }

void ChildNodeManager::locateChild(const NodePtr& child) {
    if (!body_ || body_->isDisposed()) return;
    // Scanned again at each call, since offsets from an earlier scan shift as soon as the text
    // before a reference changes.
    const auto offsets = firstNodeReferenceOffsets(body_->document());
    if (const auto at = offsets.offsetOf(child->id()))
        body_->updateSelection(platform::richtext::Selection::collapsed(*at));
}

void ChildNodeManager::insertReferenceEmbed(const NodePtr& child) {
    if (!body_ || body_->isDisposed() || !child) return;
    // The last position is the one before the body's final character, so that character is not
    // replaced. The clamps need a body of at least one character, or the upper bound would fall
    // below 0.
    const qint64 last = body_->length() - 1;
    auto selection = body_->selection();
    // Without a valid selection the block goes to the end of the body, just before its final
    // character.
    if (!selection.isValid()) selection = platform::richtext::Selection::collapsed(last);
    const qint64 start = std::clamp<qint64>(selection.start(), 0, last);
    // With a body length of 11, last is 10, and a selection from 4 to 20 gives start 4 and length
    // 6. Using start as the lower bound keeps the length from going negative; a caret gives 0,
    // which inserts without replacing.
    const qint64 length = std::clamp<qint64>(selection.end(), start, last) - start;
    platform::richtext::Delta block;
    // The id is written as text, which is the key that children() and locateChild later find
    // through firstNodeReferenceOffsets.
    block.insertEmbed(nodeReferenceEmbed(child->id().toString(), plainTitle(child)));
    body_->replace(start, length, block);
}

}  // namespace editor
