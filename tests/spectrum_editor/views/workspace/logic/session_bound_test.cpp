// The projections and the providers of the workspace logic against the real
// editing session: the route opened under the edit lock from the test
// server, the spectrum in edit in a real container.
#include "spectrum_editor/views/workspace/logic/branch_usage.h"
#include "spectrum_editor/views/workspace/logic/edit_state_fingerprint.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state_provider.h"
#include "spectrum_editor/views/workspace/logic/pending_node_drafts.h"

#include "platform/async/microtask.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session_io/session_io_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace workspace {
namespace {

using editor::EditMindmapState;
using editor::NodePtr;
using editor::Uuid;
using platform::state::AsyncValue;

// An open node edit session as the pending-draft rules read it.
struct DraftSession {
    // The node being edited. The pending ids provider is expected to report this id once the
    // session has a draft.
    Uuid nodeId;
    bool seedHasPendingDraft = false;
    bool hasPendingDraft = false;
};
using DraftStack = std::vector<std::shared_ptr<const DraftSession>>;

// Tells the provider templates how to read a session of this test's type, so that drafts can be
// staged without a real node edit session.
struct DraftAccess {
    using Session = DraftSession;
    static const Uuid& nodeId(const DraftSession& session) { return session.nodeId; }
    static bool seedHasPendingDraft(const DraftSession& session) { return session.seedHasPendingDraft; }
    // Answers from the session's own flag and ignores the notifier and the state, so a test
    // decides directly whether there is a draft.
    static bool sessionHasPendingDraft(editor::EditMindmapNotifier*, const EditMindmapState&,
                                       const DraftSession& session) {
        return session.hasPendingDraft;
    }
};

class DraftStackNotifier : public platform::state::Notifier<DraftStack> {
public:
    DraftStack build() override { return {}; }
    void open(DraftSession session) {
        // Adds to a copy and sets it as a new value. The sessions themselves are shared between
        // the old stack and the new one, which is why they are held as const.
        auto next = state();
        next.push_back(std::make_shared<const DraftSession>(std::move(session)));
        setState(std::move(next));
    }
    void closeAll() { setState({}); }
};

const platform::state::NotifierProvider<DraftStackNotifier> draftStackProvider{QStringLiteral("draftStackUnderTest")};
// Takes draftStackProvider as an argument, so it has to be defined below it: globals of one source
// file are initialised in the order they are written.
const auto syncStateProvider =
    makeAuthorNodeSyncVisualStateProvider<DraftAccess>(QStringLiteral("syncStateUnderTest"), draftStackProvider);
const auto pendingIdsProvider =
    makePendingDraftNodeIdsProvider<DraftAccess>(QStringLiteral("pendingIdsUnderTest"), draftStackProvider);

class SessionBoundTest : public session_io_testing::SessionIoTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the route is opened, and the state is awaited last, so
        // test bodies start with a loaded spectrum.
        SessionIoTest::SetUp();
        open();
        state = awaitState();
    }

    editor::EditMindmapNotifier& notifier() { return *container->read(editor::editMindmapProvider.notifier()); }

    // A problem node that is no root, with its first record.
    [[nodiscard]] NodePtr someChild() const {
        // Takes the first child of the first node that has any. Being listed as a child is what
        // makes it a non-root, and the result is null when no node has children.
        for (const auto& node : state->snapshot().nodes())
            if (!node->childrenIds().empty()) return state->findNode(node->childrenIds().front());
        return nullptr;
    }

    // Only the node's tags, in one history step: neither its content nor the
    // changed ids move.
    void retag(const NodePtr& node, const QString& tag) {
        // The copied node keeps its id, so it takes the place of the existing record instead of
        // being appended. The tags are replaced as a whole by the one given.
        ASSERT_TRUE(notifier().applyStructureEdit([&](const EditMindmapState& s) -> std::optional<editor::StructureEdit> {
            return editor::StructureEdit{
                .nodes = editor::replaceOrAppendNode(s.snapshot().nodes(),
                                                     node->copyWith({.tags = std::vector<QString>{tag}}))};
        }));
    }

    // Taken once in SetUp and not refreshed, so it remains the loaded state after the session has
    // been edited. Tests draw their node records and ids from it.
    std::optional<EditMindmapState> state;
};

TEST_F(SessionBoundTest, TagsWakeTheViewModelAndUndoingToTheStartWakesOnlyIt) {
    int fingerprintWakes = 0;
    int viewModelWakes = 0;
    const auto fingerprints =
        container->listen(editStateFingerprintSelection(),
                          [&](const AsyncValue<EditStateFingerprint>&) { ++fingerprintWakes; });
    const auto viewModels = container->listen(workspaceViewModelSelection(),
                                              [&](const AsyncValue<MindmapWorkspaceViewModel>&) { ++viewModelWakes; });
    const NodePtr child = someChild();
    ASSERT_TRUE(child);

    retag(child, QStringLiteral("重点"));
    // Tags are not part of what the fingerprint reports, so its listener stays quiet while the
    // view model's is called once.
    EXPECT_EQ(fingerprintWakes, 0);
    EXPECT_EQ(viewModelWakes, 1);

    // Returns to the first history step, undoing the retag.
    notifier().jumpTo(0);
    EXPECT_EQ(fingerprintWakes, 0) << "the structure is the first one again";
    EXPECT_EQ(viewModelWakes, 2) << "the history flags moved";

    // A new title is content, so this time both listeners are called: the fingerprint's goes from
    // 0 to 1 and the view model's from 2 to 3.
    notifier().upsertNode(child->copyWith({.title = QStringLiteral("新的标题")}), std::nullopt);
    EXPECT_EQ(fingerprintWakes, 1);
    EXPECT_EQ(viewModelWakes, 3);
}

TEST_F(SessionBoundTest, TheSyncStateFollowsDraftsRollbackAndEdits) {
    const NodePtr child = someChild();
    ASSERT_TRUE(child);
    // Collects each value the listener is given, so its size shows whether a step notified at all.
    // The final true passed to listen delivers the current value at once, hence one entry before
    // anything has changed.
    std::vector<std::optional<editor::NodeSyncVisualState>> seen;
    const auto sub = container->listen(
        syncStateProvider(child), [&](const std::optional<editor::NodeSyncVisualState>& value) { seen.push_back(value); },
        true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.back(), editor::NodeSyncVisualState::synced);

    // An edit elsewhere leaves this node's card alone.
    const NodePtr root = state->findNode(state->snapshot().rootNodeOrder().vector().front());
    // A repeated synced would look right in seen.back(), so the check after this edit is on the
    // size, which must stay 1.
    retag(root, QStringLiteral("别处"));
    EXPECT_EQ(seen.size(), 1u);

    auto stack = container->read(draftStackProvider.notifier());
    // seedHasPendingDraft is left false, so the session's current draft is what counts here.
    stack->open({.nodeId = child->id(), .hasPendingDraft = true});
    EXPECT_EQ(seen.back(), editor::NodeSyncVisualState::unsavedDraft);
    EXPECT_EQ(container->read(pendingIdsProvider), editor::IdSet::of({child->id()}));

    // The session with its draft stays open during rollback. Its look is merely covered, and
    // switching back brings unsavedDraft out again.
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    EXPECT_EQ(seen.back(), editor::NodeSyncVisualState::synced) << "every node is synced in the rollback view";
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    EXPECT_EQ(seen.back(), editor::NodeSyncVisualState::unsavedDraft);

    // Nothing was edited on the node itself, so once the draft is gone it falls back to synced.
    stack->closeAll();
    EXPECT_EQ(seen.back(), editor::NodeSyncVisualState::synced);
    EXPECT_TRUE(container->read(pendingIdsProvider).empty());

    // The card's record stays the loaded one; the state's current record of
    // the node decides.
    notifier().upsertNode(child->copyWith({.title = QStringLiteral("改过的标题")}), std::nullopt);
    // Comes before the inequality because an empty value also differs from synced and would let
    // the next line pass.
    ASSERT_TRUE(seen.back());
    EXPECT_NE(seen.back(), editor::NodeSyncVisualState::synced);
}

// A card's sync look asks only whether the rollback view shows: it keeps
// none of the view's highlights alive (worked out again on every edit),
// yet follows the switch.
TEST_F(SessionBoundTest, ASyncLookKeepsNoRollbackViewAliveYetFollowsItsSwitch) {
    const NodePtr child = someChild();
    ASSERT_TRUE(child);
    std::optional<editor::NodeSyncVisualState> seen;
    const auto sub = container->listen(
        syncStateProvider(child), [&](const std::optional<editor::NodeSyncVisualState>& value) { seen = value; }, true);
    container->read(draftStackProvider.notifier())->open({.nodeId = child->id(), .hasPendingDraft = true});
    // The draft has to show first: starting from synced, the switch to rollback would change
    // nothing that could be seen.
    ASSERT_EQ(seen, editor::NodeSyncVisualState::unsavedDraft);
    // The sync state has already been worked out by now, so a dependency on the rollback view
    // would have brought its provider into being.
    EXPECT_FALSE(container->exists(editor::rollbackProvider));
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    EXPECT_EQ(seen, editor::NodeSyncVisualState::synced);
    // The draft is still open during this edit, so if the switch were lost the look would go back
    // to unsavedDraft.
    retag(state->findNode(state->snapshot().rootNodeOrder().vector().front()), QStringLiteral("别处"));
    EXPECT_EQ(seen, editor::NodeSyncVisualState::synced) << "the switch outlives the view it was set through";
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    EXPECT_EQ(seen, editor::NodeSyncVisualState::unsavedDraft);
}

TEST_F(SessionBoundTest, AnotherSpectrumOnTheRouteGivesNoSyncState) {
    const NodePtr child = someChild();
    // Moves the route to a different id while the loaded spectrum stays, so the two no longer
    // match and the node gets no look, not even synced.
    container->read(editor::routeSpectrumIdProvider.notifier())->set(session_io_testing::kSpectrumId + 1);
    EXPECT_EQ(container->read(syncStateProvider(child)), std::nullopt);
}

TEST_F(SessionBoundTest, BranchUsageReadsTheStateInEdit) {
    const NodePtr root = state->findNode(state->snapshot().rootNodeOrder().vector().front());
    const BranchUsage usage = container->read(branchUsageProvider(root));
    // The root is compared with the index's own entry for that id, which ties the result to the
    // state in edit.
    EXPECT_EQ(usage.root, state->mindMapIndex().node(root->id()));
    EXPECT_TRUE(usage.hasExclusiveNodes);
    // A node that was never put into the structure. The lookup then answers with a usage that has
    // no root.
    const NodePtr stranger = editor::models::ServerNode::create(
        {.childrenIds = std::vector<Uuid>{}, .title = QStringLiteral("不在图中"), .problems = std::vector<editor::ProblemPtr>{}});
    EXPECT_FALSE(container->read(branchUsageProvider(stranger)).root);
}

}  // namespace
}  // namespace workspace
