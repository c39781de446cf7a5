/*
 * Checks two projections of the editor state, a fingerprint and a view model, by deriving changed
 * states from a small loaded one and comparing the projections for equality. The helpers go
 * through copyWith, so the starting state stays intact and serves as the reference for each
 * comparison. Further tests cover the node list hash, whose result must not depend on the list
 * hashed before it, and the view model's lookups by id. The last one passes loading, data and
 * error values through both projections and checks that the status and the error survive.
 */
#include "spectrum_editor/views/workspace/logic/edit_state_fingerprint.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"
#include "spectrum_editor/views/workspace/logic/structure_hashes.h"

#include "platform/core/failure.h"
#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace workspace {
namespace {

using editor::EditMindmapState;
using editor::NodePtr;
using editor::SnapshotPtr;
using platform::state::AsyncValue;
using namespace editor::testing;

// The later edits lean on this shape: 1 has two children to reorder, 1 and 4 are two roots to
// swap, and one flow is scoped to node 2 so that clearing the flows is a real change.
EditMindmapState loaded() {
    return editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1, {2, 3}), node(2), node(3), node(4)}, ids({1, 4}),
                                         {flow(editor::models::SolutionFlowScopeKind::section, id(2).toString(), 2)}))});
}

// The pending ids travel apart from the patch, so leaving them out carries over those of the
// current snapshot. Passing an empty set is different: it replaces them with none.
EditMindmapState withSnapshot(const EditMindmapState& state, const editor::MindmapSnapshot::Patch& patch,
                              std::optional<editor::IdSet> pending = std::nullopt) {
    const SnapshotPtr next = state.snapshot().copyWith(pending.value_or(state.snapshot().pendingNodeIds()), patch);
    return state.copyWith({.snapshot = next});
}

// Swaps in the record with the same id and keeps its place in the list. The edit is made on a copy
// of the vector, so the given state keeps its old nodes. An id that matches nothing changes no
// record, and a case built on it would then test nothing.
EditMindmapState withNode(const EditMindmapState& state, const NodePtr& replacement) {
    std::vector<NodePtr> nodes = state.snapshot().nodes().vector();
    for (auto& n : nodes)
        if (n->id() == replacement->id()) n = replacement;
    return withSnapshot(state, {.nodes = editor::NodeList(std::move(nodes))});
}

NodePtr second(const EditMindmapState& state) { return state.findNode(id(2)); }

// One row of the table: a single change and, for each projection, whether it must differ from that
// of the unchanged state. False is a demand too: the projection has to stay equal.
struct ProjectionCase {
    const char* what;
    std::function<EditMindmapState(const EditMindmapState&)> change;
    bool fingerprintChanges;
    bool viewModelChanges;
};

TEST(EditStateProjections, EachCoversWhatItsViewsShow) {
    // Each change must set something the loaded state does not already hold, or a row expecting a
    // difference fails. The first two rows replace objects without changing content, so they show
    // that equality goes by value. Tags, pending and pasted ids, and the undo, history and sync
    // fields reach only the view model; removed nodes, former parents and flows reach only the
    // fingerprint.
    const std::vector<ProjectionCase> cases{
        {"nothing but a new state object", [](const auto& s) { return s.copyWith({}); }, false, false},
        {"the same nodes in new records",
         [](const auto& s) { return withNode(s, second(s)->copyWith({})); }, false, false},
        {"a node's tags",
         [](const auto& s) { return withNode(s, second(s)->copyWith({.tags = std::vector<QString>{"重点"}})); },
         false, true},
        {"a node's title",
         [](const auto& s) { return withNode(s, second(s)->copyWith({.title = QStringLiteral("新标题")})); }, true,
         true},
        {"a node's ps", [](const auto& s) { return withNode(s, second(s)->copyWith({.ps = QStringLiteral("注")})); },
         true, true},
        {"a node's child order",
         [](const auto& s) { return withNode(s, s.findNode(id(1))->copyWith({.childrenIds = ids({3, 2})})); }, true,
         true},
        {"the root order", [](const auto& s) { return withSnapshot(s, {.rootNodeOrder = ids({4, 1})}); }, true, true},
        {"the removed nodes", [](const auto& s) { return withSnapshot(s, {.removedNodes = ids({4})}); }, true, false},
        {"the former parents",
         [](const auto& s) { return withSnapshot(s, {.detachedParentIds = editor::IdMap::of({{id(4), id(1)}})}); },
         true, false},
        {"the flows", [](const auto& s) { return withSnapshot(s, {.solutionFlows = editor::FlowList()}); }, true,
         false},
        {"the pending ids", [](const auto& s) { return withSnapshot(s, {}, editor::IdSet::of(ids({2}))); }, false,
         true},
        {"the pasted ids", [](const auto& s) { return s.copyWith({.pastedNodeIds = ids({4})}); }, false, true},
        {"the undo flag", [](const auto& s) { return s.copyWith({.canUndo = true}); }, false, true},
        {"the history length", [](const auto& s) { return s.copyWith({.historyLength = 2}); }, false, true},
        {"the syncing flag", [](const auto& s) { return s.copyWith({.isSyncing = true}); }, false, true},
        {"the baseline-synced flag", [](const auto& s) { return s.copyWith({.isBaselineSynced = false}); }, false,
         true},
        {"the violation markers",
         [](const auto& s) {
             // The marker names node 2 and its title field, and must show up in both projections.
             return s.copyWith({.violationMarkers = editor::SharedList<editor::MarkerPtr>{
                                    editor::models::ViolationMarker::create({.nodeId = id(2), .field = "title"})}});
         },
         true, true},
        {"the spectrum version",
         [](const auto& s) { return s.copyWith({.spectrum = s.spectrum()->copyWith({.spectrumVersion = 9})}); },
         true, true},
    };
    const EditMindmapState base = loaded();
    const auto fingerprint = EditStateFingerprint::of(base);
    const auto viewModel = MindmapWorkspaceViewModel::of(base);
    for (const auto& c : cases) {
        // Starts from the base each time, so the rows do not build on each other and their order
        // is free.
        const EditMindmapState next = c.change(base);
        // Negating the equality turns it into a flag that can be held against the expected one, so
        // one line covers both the rows that must differ and those that must not.
        EXPECT_EQ(!(EditStateFingerprint::of(next) == fingerprint), c.fingerprintChanges) << c.what;
        EXPECT_EQ(!(MindmapWorkspaceViewModel::of(next) == viewModel), c.viewModelChanges) << c.what;
    }
}

TEST(EditStateProjections, ChangedIdsCountAsASetAndMarkersFieldByField) {
    const EditMindmapState base = loaded();
    const auto oneOrder = withSnapshot(base, {.changedNodeIds = editor::IdSet::of(ids({2, 3}))});
    const auto otherOrder = withSnapshot(base, {.changedNodeIds = editor::IdSet::of(ids({3, 2}))});
    // {2, 3} and {3, 2} hold the same members and must give equal projections. The comparison with
    // the base below shows that the ids are not simply ignored.
    EXPECT_EQ(EditStateFingerprint::of(oneOrder), EditStateFingerprint::of(otherOrder));
    EXPECT_EQ(MindmapWorkspaceViewModel::of(oneOrder), MindmapWorkspaceViewModel::of(otherOrder));
    EXPECT_NE(EditStateFingerprint::of(oneOrder), EditStateFingerprint::of(base));

    // Only the keywords vary between calls, so a difference in the results can come from nothing
    // else.
    const auto marked = [&](std::optional<std::vector<QString>> keywords) {
        return EditStateFingerprint::of(base.copyWith({.violationMarkers = editor::SharedList<editor::MarkerPtr>{
                                                           editor::models::ViolationMarker::create(
                                                               {.field = "title", .keywords = std::move(keywords)})}}));
    };
    // Unlike the changed ids, keywords keep their order.
    EXPECT_NE(marked(std::vector<QString>{"a", "b"}), marked(std::vector<QString>{"b", "a"}));
    // An empty keyword list and no keyword list are two distinct values.
    EXPECT_NE(marked(std::vector<QString>{}), marked(std::nullopt));
    EXPECT_EQ(marked(std::vector<QString>{"a"}), marked(std::vector<QString>{"a"}));
}

TEST(EditStateProjections, UndoingToTheFirstStructureKeepsOnlyTheViewModelApart) {
    const EditMindmapState first = loaded();
    const EditMindmapState edited =
        withNode(first, second(first)->copyWith({.title = QStringLiteral("改")})).copyWith({.canUndo = true});
    // Back at the first snapshot, with a redo step left.
    const EditMindmapState undone = first.copyWith({.canRedo = true, .historyLength = 2});
    EXPECT_NE(EditStateFingerprint::of(edited), EditStateFingerprint::of(first));
    // Neither the redo flag nor the history length may enter the fingerprint, or returning to the
    // first structure would still look like an edit.
    EXPECT_EQ(EditStateFingerprint::of(undone), EditStateFingerprint::of(first));
    EXPECT_NE(MindmapWorkspaceViewModel::of(undone), MindmapWorkspaceViewModel::of(first));
}

// The list's hash is kept up to date place by place; after any edit it must
// be what hashing the same records from nothing gives, and tell orders apart.
TEST(EditStateProjections, TheNodeListHashAfterEachEditIsTheHashFromScratch) {
    std::vector<NodePtr> base;
    for (int i = 1; i <= 8; ++i) base.push_back(node(i));
    // copyWith gives a new record, so the node held by the base list keeps its title.
    const auto renamed = [](NodePtr n) { return n->copyWith({.title = QStringLiteral("改") + n->title()}); };
    // Edits a copy of the base, so the lists are not cumulative. Going from one step to the next
    // therefore undoes one edit and makes another: after "a node appended" with 9 nodes comes "the
    // last dropped" with 7.
    const auto edited = [&](std::function<void(std::vector<NodePtr>&)> edit) {
        auto nodes = base;
        edit(nodes);
        return nodes;
    };
    const std::vector<std::pair<const char*, std::vector<NodePtr>>> steps{
        {"the first list", base},
        {"one node changed", edited([&](auto& n) { n[3] = renamed(n[3]); })},
        {"a node appended", edited([&](auto& n) { n.push_back(node(9)); })},
        {"the last dropped", edited([&](auto& n) { n.pop_back(); })},
        {"a node inserted in the middle", edited([&](auto& n) { n.insert(n.begin() + 2, node(10)); })},
        {"two nodes swapped", edited([&](auto& n) { std::swap(n[1], n[5]); })},
        {"emptied", {}},
        {"the first list again", base},
    };
    // Hashing the empty list first leaves no earlier records to build on, so the second call has
    // to work through all the nodes.
    const auto fromScratch = [](const std::vector<NodePtr>& nodes, NodeTags tags) {
        (void)nodeListHash(editor::NodeList(), tags);
        return nodeListHash(editor::NodeList(std::vector<NodePtr>(nodes)), tags);
    };
    std::vector<std::size_t> seen;
    // Both tag modes run through the same steps, each starting from the base list, so the first
    // step hashes an unchanged list.
    for (const auto tags : {NodeTags::left, NodeTags::included}) {
        (void)nodeListHash(editor::NodeList(std::vector<NodePtr>(base)), tags);
        for (const auto& [what, nodes] : steps) {
            // This call follows a hash of the previous step's list, which is the update being
            // tested. The from-scratch check then passes through the empty list, but ends on this
            // step's nodes, and the call closing the loop body leaves them in place for the next
            // step.
            const auto kept = nodeListHash(editor::NodeList(std::vector<NodePtr>(nodes)), tags);
            EXPECT_EQ(kept, fromScratch(nodes, tags)) << what;
            // Hashes of one tag mode are enough for the pairwise comparison, and mixing the modes
            // would compare values of different kinds.
            if (tags == NodeTags::left) seen.push_back(kept);
            (void)nodeListHash(editor::NodeList(std::vector<NodePtr>(nodes)), tags);
        }
    }
    // Every step but the return to the first list hashes apart.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        for (std::size_t j = i + 1; j + 1 < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << steps[i].first << " / " << steps[j].first;
    // The last step comes straight after the emptied list, yet must give the same hash as the
    // first. The loops above leave it out for that reason and compare the other seven in pairs.
    EXPECT_EQ(seen.front(), seen.back());
}

TEST(EditStateProjections, TheViewModelFindsNodesAndProblemSlots) {
    // Problem 7 is placed second on node 2, behind problem 6, so a lookup that always answered
    // with the first slot would be noticed.
    const auto content = problem(7);
    const EditMindmapState state = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1, {2}), problemNode(2, {problemById(6), content})}, ids({1})))});
    const auto model = MindmapWorkspaceViewModel::of(state);
    EXPECT_EQ(model.findNode(id(2)), state.findNode(id(2)));
    EXPECT_EQ(model.findNode(id(9)), nullptr);
    const auto slot = model.findProblemSlot(id(7));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first->id(), id(2));
    // Slots count from zero: 6 is at 0 and 7 at 1.
    EXPECT_EQ(slot->second, 1);
    EXPECT_FALSE(model.findProblemSlot(id(8)));

    // A child id naming no node: the index does not build, the lookup gives
    // none.
    const auto broken = withNode(state, state.findNode(id(1))->copyWith({.childrenIds = ids({2, 99})}));
    // Node 2 and its problem 7 are still in the list; the unknown child 99 alone makes the lookup
    // come back empty.
    EXPECT_FALSE(MindmapWorkspaceViewModel::of(broken).findProblemSlot(id(7)));
}

// Throwing and catching yields a real exception pointer that outlives the handler.
std::exception_ptr failure() {
    try {
        throw platform::StateError(QStringLiteral("加载失败"));
    } catch (...) {
        return std::current_exception();
    }
}

TEST(EditStateProjections, FollowTheAsynchronousStateThroughLoadsAndErrors) {
    using State = AsyncValue<EditMindmapState>;
    const EditMindmapState value = loaded();
    // One pointer is shared by all the error cases, because exception pointers compare by the
    // exception object they refer to, not by its message.
    const auto error = failure();
    // Carries an explicitly empty stack trace, for the fallback checked at the end.
    const auto errorWithoutStack = State::fromError(error, platform::StackTrace());

    struct Case {
        const char* what;
        State state;
        bool loading;
        bool data;
        bool error;
    };
    // The three flags are exclusive in every row. A reload reports the data or error it started
    // from and not loading, and an error that follows data does not report a value.
    const std::vector<Case> cases{
        {"loading", State::loading(), true, false, false},
        {"data", State::data(value), false, true, false},
        {"an error", State::fromError(error), false, false, true},
        {"a reload after data keeps the data", State::data(value).asReloading(), false, true, false},
        {"a reload after an error keeps the error", State::fromError(error).asReloading(), false, false, true},
        {"an error after data is the error", State::fromError(error).withPrevious(State::data(value)), false, false,
         true},
    };
    for (const auto& c : cases) {
        for (const bool fingerprint : {true, false}) {
            // Generic, because the two projections are of different types but answer the same
            // questions.
            const auto check = [&](const auto& projected) {
                EXPECT_EQ(projected.isLoading(), c.loading) << c.what;
                EXPECT_EQ(projected.hasValue(), c.data) << c.what;
                EXPECT_EQ(projected.hasError(), c.error) << c.what;
                if (c.error) {
                    // The projection must pass on the very same exception, not a copy or a wrapped
                    // one.
                    EXPECT_EQ(projected.error(), error) << c.what;
                    EXPECT_FALSE(projected.stackTrace().isEmpty()) << c.what;
                }
            };
            if (fingerprint) {
                check(toEditStateFingerprint(c.state));
            } else {
                check(toWorkspaceViewModel(c.state));
            }
        }
    }
    // An error that carries no stack gets the current one.
    EXPECT_FALSE(toWorkspaceViewModel(errorWithoutStack).stackTrace().isEmpty());
    // Equal projections of new states compare equal, so a selector stays
    // quiet.
    EXPECT_EQ(toEditStateFingerprint(State::data(value)), toEditStateFingerprint(State::data(value.copyWith({}))));
}

}  // namespace
}  // namespace workspace
