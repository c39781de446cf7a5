/*
 * Restores a single node, or a whole branch, from the snapshot layers of a loaded spectrum, and
 * checks what is refused. SnapshotRestoreTest first rewrites the seeded spectrum in the server
 * model, so each test has to call openLoaded() after SetUp() to see the earlier stem. The content
 * source is registered outside the container, which is why the tests that need one set it and
 * clear it again. A node restore goes through that source and is awaited, while a branch restore
 * works on the structure and answers at once with a bool. Refusals are checked by comparing
 * snapshot pointers, toasts and the number of loads.
 */
#include "workspace_fixture.h"

#include "platform/core/failure.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/hydration/problem_content_hydration.h"
#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/restore/node_snapshot_page.h"
#include "spectrum_editor/session/restore/node_snapshot_restore.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"
#include "spectrum_editor/session/staging/node_save_as.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/trash_branches.h"

#include <QLabel>

#include <algorithm>

namespace {

using namespace workspace_testing;
using editor::SnapshotLayer;
using protocol::Uuid;
using testing_support::awaitTask;

// Builds a new node that no test adds to the loaded spectrum, so that both restore paths can be
// asked for a node they cannot find.
NodePtr strayNode() {
    return protocol::models::ServerNode::create({.childrenIds = std::vector<Uuid>{},
                                                 .title = QStringLiteral("别处"),
                                                 .problems = std::vector<editor::ProblemPtr>{}});
}

// Used both as the content seeded into the previous layer and as the value expected after a
// restore from that layer.
const QString kEarlierStem = QStringLiteral("[{\"insert\":\"较早的题干\\n\"}]");

// The node edit pages' hydration in small: the node's contents fetched
// once, then read by previous content id, by content id and as embedded.
class FetchingSnapshotSource : public editor::SnapshotContentSource {
public:
    // Whichever layer the caller wants, one load fetches the contents once and fills all three
    // readings from them. The request is taken by value, so the coroutine frame still holds the
    // node when it is read again after the co_await.
    QCoro::Task<editor::SnapshotContent> load(platform::state::Container& container,
                                              editor::SnapshotRequest request) override {
        // Counted before the fetch, so a load that fails is counted too, and zero means that the
        // source was not asked at all.
        ++loads;
        const auto& problems = request.node->problems();
        const auto fetched = co_await editor::fetchOwnedProblemContents(
            container, editor::collectProblemContentIds(problems).ids(), request.spectrumId);
        const editor::ContentMap contents(fetched.begin(), fetched.end());
        const auto owner = std::optional(Uuid::parse(kAuthor));
        // Copies the requested node with just its problems replaced, so the three layers agree in
        // id, title and children and differ in their problems alone.
        const auto filled = [&](const editor::ProblemList& read) {
            return request.node->copyWith({.problems = editor::fillProblemsFromContentMap(
                                               contents,
                                               [&](const editor::ProblemPtr& problem) {
                                                   return editor::problemWithEmptyContent(owner, problem);
                                               },
                                               read)});
        };
        co_return editor::SnapshotContent{.previous = filled(editor::hydrateProblemsFromMap(problems, owner)),
                                          .synced = filled(editor::hydrateProblemsWithContent(problems, owner)),
                                          .current = filled(editor::hydrateProblemsById(problems, owner))};
    }
    int loads = 0;
};

// The seeded spectrum whose first problem node had an earlier stem: its
// problem names the earlier content as previous, and the previous layer
// holds it.
class SnapshotRestoreTest : public WorkspaceTest {
protected:
    // The base fixture must run first, since it supplies the physics seed and the model. The
    // changed spectrum goes into the model before a test opens it, so the session loads the
    // earlier stem like any other server data.
    void SetUp() override {
        WorkspaceTest::SetUp();
        const auto& spectrum = physics.editSpectrum->spectrum();
        // Both lists are copied, so the seed itself stays as it was while nodes are exchanged
        // here.
        auto nodes = spectrum->nodes();
        auto previous = *physics.editSpectrum->previousNodes();
        // Relies on the seed having a problem node with at least one problem that carries its
        // content.
        const auto at = std::find_if(nodes.begin(), nodes.end(), [](const NodePtr& node) {
            return node->kind() == protocol::models::ServerNodeKind::problem;
        });
        stemNodeId = (*at)->id();
        // The seed's own node list still holds the original node, so this problem can be read in
        // the loop below even after *at has been replaced.
        const auto& problem = (*at)->problems().front();
        currentStem = problem->content()->content();
        // Only the id and the text differ from the current content, so a restored stem can be told
        // apart by its text.
        const auto earlier = problem->content()->copyWith({.id = earlierContentId, .content = kEarlierStem});
        *at = (*at)->copyWith(
            {.problems = std::vector{problem->copyWith({.previousContentId = earlierContentId})}});
        // The same node in the previous layer gets the earlier content both embedded and by id.
        // That id is the one the current problem names as previous, which links the two layers.
        for (auto& node : previous)
            if (node->id() == stemNodeId)
                node = node->copyWith({.problems = std::vector{
                                           problem->copyWith({.content = earlier, .contentId = earlierContentId})}});
        auto seeded = physics.editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = nodes})})->toJson();
        // The previous layer is written into the JSON by hand as a fresh array, replacing whatever
        // toJson() gave for it.
        seeded["previousNodes"] = platform::json::Json::array();
        for (const auto& node : previous) seeded["previousNodes"].push_back(node->toJson());
        model->addSpectrum(kAuthor, seeded);
        // Kept in a member so that tests can read how often it was asked.
        source = std::make_shared<FetchingSnapshotSource>();
        editor::registerSnapshotContentSource(source);
    }
    void TearDown() override {
        // Cleared before the base fixture goes down, so the next test does not start with this
        // test's source registered.
        editor::registerSnapshotContentSource(nullptr);
        WorkspaceTest::TearDown();
    }

    // Reads the live state on each call, so it shows the effect of a restore, an undo or a redo
    // made just before.
    [[nodiscard]] QString stemNow() const {
        return state().findNode(stemNodeId)->problems().front()->content()->content();
    }
    // Looks the node up afresh and waits for the restore to finish. An exception from the restore
    // comes out of the wait, which the failure tests depend on.
    void restoreStem(SnapshotLayer layer) {
        awaitTask(editor::restoreNodeFromSnapshot(page, *container, state().findNode(stemNodeId), layer, false));
    }
    [[nodiscard]] bool staged(const Uuid& id) const {
        const auto ids = stagingIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // A fixed id of its own lets a test withhold the earlier content on the server without
    // touching the current one.
    const Uuid earlierContentId = Uuid::parse(QStringLiteral("7a1c0e52-1b2d-4e3f-8a9b-0c1d2e3f4a5b"));
    Uuid stemNodeId;
    QString currentStem;
    std::shared_ptr<FetchingSnapshotSource> source;
};

// The seeded spectrum as the stand-in serves it: its first problem's earlier
// stem is a real previous layer.
class SeededLayerTest : public WorkspaceTest {};

TEST_F(SeededLayerTest, TheSeededFirstProblemHasAnEarlierStem) {
    (void)openLoaded();
    // This fixture registers no source in SetUp(), so the test sets one itself and clears it at
    // the end.
    const auto source = std::make_shared<FetchingSnapshotSource>();
    editor::registerSnapshotContentSource(source);
    NodePtr first;
    // Takes the first problem node whose first problem names a previous content, leaving the seed
    // unchanged.
    for (const auto& node : state().snapshot().nodes())
        if (node->kind() == protocol::models::ServerNodeKind::problem && node->problems()[0]->previousContentId()) {
            first = node;
            break;
        }
    ASSERT_TRUE(first);
    awaitTask(editor::restoreNodeFromSnapshot(page, *container, first, SnapshotLayer::previous, false));
    EXPECT_TRUE(state().findNode(first->id())->problems()[0]->content()->content().contains(QStringLiteral("（上一版题干）")));
    editor::registerSnapshotContentSource(nullptr);
}

TEST_F(SnapshotRestoreTest, TheStemComesBackFromThePreviousLayerAsOneUndoableStep) {
    (void)openLoaded();
    // Opening the spectrum may fetch contents as well, so the restore is measured as a difference
    // of one call and not as a total.
    const auto fetches = callsTo("problem", "getOwnedProblemContents");
    restoreStem(SnapshotLayer::previous);
    EXPECT_EQ(stemNow(), kEarlierStem);
    EXPECT_EQ(callsTo("problem", "getOwnedProblemContents"), fetches + 1);
    const auto& restored = state().findNode(stemNodeId)->problems().front();
    // The slot keeps its ids; only the content came back.
    EXPECT_EQ(restored->previousContentId(), earlierContentId);
    // If the restore had taken over the earlier id, the synced layer could no longer find the
    // current content through the content id, and the last step of this test would fail.
    EXPECT_NE(restored->contentId(), earlierContentId);
    EXPECT_TRUE(state().snapshot().changedNodeIds().contains(stemNodeId));
    EXPECT_EQ(toastCount(), 0);

    // One undo brings the whole stem back and one redo repeats the restore, so the restore was
    // recorded as a single history step.
    notifier()->undo();
    EXPECT_EQ(stemNow(), currentStem);
    notifier()->redo();
    EXPECT_EQ(stemNow(), kEarlierStem);

    // The synced layer reads the content id again.
    restoreStem(SnapshotLayer::synced);
    EXPECT_EQ(stemNow(), currentStem);
}

TEST_F(SnapshotRestoreTest, AFailedFetchReachesTheCallerAndChangesNothing) {
    (void)openLoaded();
    model->withholdOwnedContent(earlierContentId.toString());
    // Comparing the pointer is stricter than comparing values: an edit that produced an equal
    // snapshot would still be noticed. Holding it also keeps the old snapshot alive, so its
    // address cannot be reused.
    const auto before = state().snapshotPtr();
    EXPECT_THROW(restoreStem(SnapshotLayer::previous), editor::ProblemContentHydrationException);
    EXPECT_EQ(state().snapshotPtr(), before);
}

// The two refusals differ in form. An unknown node gives a toast before the source is asked, while
// a missing source raises a StateError to the caller.
TEST_F(SnapshotRestoreTest, ANodeThatIsGoneOrAMissingSourceChangesNothing) {
    (void)openLoaded();
    const auto before = state().snapshotPtr();
    const auto stranger = strayNode();
    awaitTask(editor::restoreNodeFromSnapshot(page, *container, stranger, SnapshotLayer::previous, false));
    EXPECT_EQ(lastToast().first, QStringLiteral("已删除节点暂不支持继承快照"));
    EXPECT_EQ(source->loads, 0);

    editor::registerSnapshotContentSource(nullptr);
    EXPECT_THROW(restoreStem(SnapshotLayer::previous), platform::StateError);
    EXPECT_EQ(state().snapshotPtr(), before);
}

TEST_F(SnapshotRestoreTest, ATrashedBranchComesBackUnderItsOldParent) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    // Both nodes are read before the move, and the restore is later given this earlier copy of the
    // branch top.
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    (void)editor::moveBranchToTrash(*notifier(), newton, mechanics);
    ASSERT_FALSE(state().snapshot().removedNodes().empty());

    EXPECT_TRUE(editor::restoreBranchFromSnapshot(page, *container, newton));
    EXPECT_EQ(lastToast().first, QStringLiteral("已恢复该节点分支"));
    // Under its layer parent, at the place of that parent's child count.
    EXPECT_EQ(state().findNode(mechanics->id())->childrenIds().back(), newton->id());
    EXPECT_TRUE(state().snapshot().removedNodes().empty());
    notifier()->undo();
    EXPECT_FALSE(state().snapshot().removedNodes().empty());
}

TEST_F(SnapshotRestoreTest, ARootBranchReturnsAtItsRootIndexAndLeavesTheStagingLibrary) {
    (void)openLoaded();
    // The whole root order is kept, so the final comparison also notices a root that returns at
    // another index or pushes others out of place.
    const auto roots = state().snapshot().rootNodeOrder().vector();
    const auto first = state().findNode(roots.front());
    // The task yields false although the node is staged, as the next line checks, so false is no
    // sign of failure here.
    ASSERT_TRUE(awaitTask(editor::referenceNodeIntoPasteBoard(*container, first, nullptr, false, page)) == false);
    ASSERT_TRUE(staged(first->id()));

    EXPECT_TRUE(editor::restoreBranchFromSnapshot(page, *container, first));
    EXPECT_FALSE(staged(first->id()));
    EXPECT_EQ(state().snapshot().rootNodeOrder().vector(), roots);
}

TEST_F(SnapshotRestoreTest, ARefusedRestoreLeavesTheStagingLibraryAndTheStructure) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    ASSERT_FALSE(awaitTask(editor::referenceNodeIntoPasteBoard(*container, newton, mechanics, false, page)));
    // Then 力学 went under the staged section: linking the section back
    // under 力学 would close a cycle.
    notifier()->applyStructureEdit([&](const editor::EditMindmapState& at) -> std::optional<editor::StructureEdit> {
        // Both lists change in one edit, so 力学 is never a root and a child at the same time.
        // Afterwards 牛顿运动定律 is the parent of 力学, and the restore would add the opposite link.
        const auto& snapshot = at.snapshot();
        return editor::StructureEdit{
            .nodes = editor::insertChildIdInParent(snapshot.nodes(), newton->id(), mechanics->id(), 0),
            .rootNodeOrder = editor::removeIdFrom(snapshot.rootNodeOrder(), mechanics->id())};
    });
    // Taken after the rearrangement, so the comparison below measures the refused restore alone.
    const auto before = state().snapshotPtr();
    const auto staging = stagingIds();

    EXPECT_FALSE(editor::restoreBranchFromSnapshot(page, *container, newton));
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("非法操作"), QStringLiteral("存在循环引用或重复子节点")));
    EXPECT_EQ(stagingIds(), staging);
    EXPECT_EQ(state().snapshotPtr(), before);
}

TEST_F(SnapshotRestoreTest, ANodeInNoLayerIsRefused) {
    (void)openLoaded();
    const auto stranger = strayNode();
    EXPECT_FALSE(editor::restoreBranchFromSnapshot(page, *container, stranger));
    EXPECT_EQ(lastToast().first, QStringLiteral("未找到该节点的快照数据"));
}

TEST_F(SnapshotRestoreTest, TheSnapshotPageHandsItsTabsLayerToTheRestore) {
    (void)openLoaded();
    std::optional<editor::NodeSnapshotPageRequest> shown;
    // Becomes null by itself when the view is destroyed, so it can be tested at any time.
    QPointer<QWidget> view;
    // The lambda refers to locals of this test; the fixture's TearDown() empties the slots and
    // drops it.
    editor::workspaceViewSlots().nodeSnapshotPage = [&](platform::state::Container&,
                                                        const editor::NodeSnapshotPageRequest& request) {
        // Stored before the view is set, so once the wait below sees a view, the request can be
        // read too.
        shown = request;
        view = new QLabel(QStringLiteral("回溯快照"));
        return view.data();
    };
    bool closed = false;
    // Named, so that its captures outlive the wait.
    const auto open = [&]() -> QCoro::Task<> {
        co_await editor::openNodeSnapshotPageFor(page, *container, state().findNode(stemNodeId), true, false);
        closed = true;
    };
    // The task is kept and not awaited yet, because it ends only after the page has been closed
    // further down.
    auto opened = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view != nullptr; }, 2000));
    EXPECT_TRUE(shown->viewFlag);
    EXPECT_FALSE(shown->restoreBranch);
    EXPECT_EQ(shown->spectrumId, kSpectrumId);
    // Tab 0 has to stand for the previous layer, which the earlier stem on the next line confirms.
    awaitTask(shown->restoreNode(editor::snapshotLayerForTab(0)));
    EXPECT_EQ(stemNow(), kEarlierStem);
    platform::ui::closeModalOf(view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
    // Awaited even though closed is already true, so that an exception from the coroutine would
    // reach the test.
    awaitTask(std::move(opened));
}

}  // namespace
