// Random edit sequences on random spectra: after every step the structure is
// sound, nothing is lost, and the history agrees with the state.
#include "spectrum_editor/session/edits/branch_removal_plan.h"
#include "spectrum_editor/session/edits/branch_restore.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/index/graph_walk.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/visible_nodes.h"
#include "spectrum_editor/session/validation/spectrum_structure_validation.h"

#include "edit_session_harness.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <unordered_set>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;

// Picks a random element. The list must not be empty, as there would be no valid index to draw, so
// callers check first or hold a list that cannot be empty. The reference points into the list and
// ends with it.
template <class T>
const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(*rc::gen::inRange<int>(0, static_cast<int>(items.size())))];
}

// Draws from 0 to 99, so chance(25) is true for 25 of 100 values, chance(0) never and chance(100)
// always.
bool chance(int percent) { return *rc::gen::inRange(0, 100) < percent; }

// A spectrum of up to 60 nodes: a DAG with shared children and several
// roots, staged and trashed branches, saved, temporary and id-only contents
// that refer to other nodes, and flows of some contents.
EditSpectrumPtr randomSpectrum() {
    const int count = *rc::gen::inRange(1, 61);
    std::vector<std::vector<Uuid>> children(static_cast<std::size_t>(count));
    std::vector<int> parentless;
    // A node takes its parents from lower positions only, so the graph has no cycle by
    // construction. Position j becomes id j + 1, which gives ids from 1 to 60.
    for (int j = 0; j < count; ++j) {
        // Position 0 must be without a parent: there is no lower position to draw one from.
        if (j == 0 || chance(25)) {
            parentless.push_back(j);
            continue;
        }
        const int first = *rc::gen::inRange(0, j);
        children[static_cast<std::size_t>(first)].push_back(id(j + 1));
        if (chance(20)) {
            const int second = *rc::gen::inRange(0, j);
            auto& list = children[static_cast<std::size_t>(second)];
            // The second parent may be drawn equal to the first. Without this test the child would
            // stand twice in one list, which the structure checks refuse.
            if (std::find(list.begin(), list.end(), id(j + 1)) == list.end()) list.push_back(id(j + 1));
        }
    }
    std::vector<Uuid> roots, staged, trashedRoots;
    for (const int j : parentless) {
        // The first node is a root in every spectrum, so the live tree is never empty. Of the
        // others without a parent, 0 to 2 become roots, 3 is staged and 4 is trashed.
        const int kind = j == 0 ? 0 : *rc::gen::inRange(0, 5);
        (kind < 3 ? roots : kind == 3 ? staged : trashedRoots).push_back(id(j + 1));
    }

    std::vector<NodePtr> nodes;
    std::vector<FlowPtr> flows;
    int contents = 0;
    for (int j = 0; j < count; ++j) {
        std::vector<ProblemPtr> problems;
        if (chance(50))
            for (int p = *rc::gen::inRange(1, 3); p > 0; --p) {
                // At most two contents on each of 60 nodes give numbers from 10001 to 10120, clear
                // of the node ids below and of the ids from 50001 on that a run adds later.
                const int contentNumber = 10000 + ++contents;
                // The target is any node of the spectrum, including the one that holds the content
                // and nodes in the trash.
                const QString refs = nodeRefDelta({*rc::gen::inRange(1, count + 1)});
                switch (*rc::gen::inRange(0, 3)) {
                    case 0:
                        problems.push_back(problem(contentNumber, refs));
                        break;
                    case 1:
                        problems.push_back(problem(std::nullopt, refs, QStringLiteral("[]"),
                                                   QStringLiteral("tmp-%1").arg(contentNumber)));
                        break;
                    default:
                        problems.push_back(problemById(contentNumber));
                }
                if (chance(40))
                    flows.push_back(flow(SolutionFlowScopeKind::problem, id(contentNumber).toString(),
                                         *rc::gen::inRange(1, 4), contents));
            }
        auto made =
            problems.empty()
                ? nodeWithChildren(j + 1, children[static_cast<std::size_t>(j)])
                : problemNode(j + 1, problems)->copyWith({.childrenIds = children[static_cast<std::size_t>(j)]});
        nodes.push_back(std::move(made));
    }

    // The trash holds the trashed branches' nodes that no live root reaches.
    const auto reach = [&](const std::vector<Uuid>& starts) {
        std::unordered_set<Uuid> reached;
        for (const auto& start : starts)
            walkBreadthFirst(
                start,
                [&](const Uuid& i) -> const std::vector<Uuid>& {
                    const auto at =
                        std::find_if(nodes.begin(), nodes.end(), [&](const NodePtr& n) { return n->id() == i; });
                    // The search result is used without a check because starts and children are
                    // ids made above, and the node list is complete by now.
                    return (*at)->childrenIds();
                },
                [&](const Uuid& i) {
                    reached.insert(i);
                    return true;
                });
        return reached;
    };
    // A child shared by a live root and a trashed branch is still live. It must stay out of the
    // trash although the trashed root reaches it.
    const auto live = reach(roots);
    std::vector<Uuid> removed;
    for (const auto& node : nodes)
        if (reach(trashedRoots).contains(node->id()) && !live.contains(node->id())) removed.push_back(node->id());

    // A spectrum without a root order has no staged or trashed nodes either
    // (those would establish the empty order, and no root would show).
    const bool withOrder = !staged.empty() || !removed.empty() || chance(80);
    // When the order is withheld an empty list is passed although roots exist, which covers
    // spectra whose roots have to be found from the nodes.
    return editSpectrum(spectrum(std::move(nodes), withOrder ? roots : std::vector<Uuid>{}, std::move(flows)), staged,
                        removed);
}

// Drives one session through random steps and checks it after each. It plays the part of the user
// interface: it keeps the staging library, which the history does not cover, in step with the
// edits it applies, and remembers which nodes were left outside the tree on purpose.
class EditRun {
public:
    // Staging starts from the spectrum's own staged ids and is then changed by the steps here. The
    // first snapshot is recorded at once, so a restore has something to pick even as the first
    // step.
    explicit EditRun(EditSpectrumPtr start) : session_(std::move(start)) {
        session_.hooks->staged = session_.state().pastedNodeIds().vector();
        seen_.push_back(session_.state().snapshotPtr());
    }

    // Runs one random step. The action computes its edit from the state taken before it;
    // afterwards the new snapshot is recorded and checked.
    void step() {
        // The state and the history index are taken before the step, because the checks afterwards
        // compare against them and the session moves on.
        const auto before = session_.state();
        const int beforeIndex = session_.notifier().history()->index();
        bool edit = true;
        // Values 0 to 12: removal has two of them and so comes up twice as often as another edit,
        // while 9 to 12 all move through the history.
        const int kind = *rc::gen::inRange(0, 13);
        // One name for each value from 0 to 8, in the order of the switch. The log indexes the
        // table with the drawn value, so a new case needs its name at the same position.
        static const char* const kNames[] = {"upsert",       "insertRoot",    "insertChild",
                                             "addParent",    "placeStaged",   "removeBranch",
                                             "removeBranch", "restoreBranch", "mergeFlows"};
        RC_LOG() << "step " << (kind < 9 ? kNames[kind] : "historyMove") << "\n";
        switch (kind) {
            case 0:
                upsert(before);
                break;
            case 1:
                insertRoot(before);
                break;
            case 2:
                insertChild(before);
                break;
            case 3:
                addParent(before);
                break;
            case 4:
                placeStaged(before);
                break;
            case 5:
            case 6:
                removeBranch(before);
                break;
            case 7:
                restoreBranch(before);
                break;
            case 8:
                mergeFlows(before);
                break;
            default:
                historyMove();
                edit = false;
        }
        const auto after = session_.state();
        seen_.push_back(after.snapshotPtr());
        // An edit may be declined or find nothing to work on, and then the snapshot is the same
        // one. The history rules for an edit apply only if it changed; the general checks run
        // either way.
        if (edit && after.snapshotPtr() != before.snapshotPtr()) checkEdit(before, after, beforeIndex);
        checkState(after);
    }

private:
    Uuid freshId() { return id(++fresh_); }
    EditMindmapNotifier& notifier() { return session_.notifier(); }

    // The edit was computed beforehand, so the callback ignores the state it is given. This holds
    // as long as nothing changes the session between computing and applying.
    void apply(const StructureEdit& edit) {
        notifier().applyStructureEdit([&](const EditMindmapState&) { return std::optional(edit); });
    }

    void upsert(const EditMindmapState& state) {
        const auto& node = pick(state.snapshot().nodes().vector());
        // Adding a mark to the title makes the node differ from its former self without touching
        // its children.
        notifier().upsertNode(node->copyWith({.title = node->title() + QStringLiteral("'")}), std::nullopt);
    }

    void insertRoot(const EditMindmapState& state) {
        const int roots = static_cast<int>(state.snapshot().rootNodeOrder().size());
        // The position runs from -2 to three past the number of roots. With 4 roots that is -2 to
        // 7, so positions before the start and past the end occur too.
        notifier().insertRootAt(nodeWithChildren(++fresh_, {}), *rc::gen::inRange(-2, roots + 4));
    }

    void insertChild(const EditMindmapState& state) {
        const auto& parent = pick(state.snapshot().nodes().vector());
        const int width = static_cast<int>(parent->childrenIds().size());
        // Any node can be the parent, also a staged or trashed one, and the position again reaches
        // past both ends of its children.
        notifier().insertChildAt(*rc::gen::inRange(-2, width + 4), nodeWithChildren(++fresh_, {}), parent);
    }

    void addParent(const EditMindmapState& state) {
        const auto& roots = state.mindMapIndex().roots();
        // Every root may have been removed by earlier steps, and there is nothing to pick from an
        // empty list.
        if (roots.empty()) return;
        const auto entry = pick(roots);
        apply(addParentAboveEdit(state, notifier().detachedNodeIds(), nodeWithChildren(++fresh_, {}),
                                 *state.findNode(entry.childId), entry));
    }

    void placeStaged(const EditMindmapState& state) {
        auto& staged = *session_.hooks->staged;
        if (staged.empty()) return;
        // Copied, not referenced: the id is erased from this very list further down and is still
        // needed after that.
        const Uuid stagedId = pick(staged);
        // The library outlives undo: it may name a node the history took back.
        const NodePtr node = state.findNode(stagedId);
        if (!node) return;
        // About three times in ten there is no parent. Otherwise any node may be drawn, including
        // one below the staged node, which is why the placement has to be validated.
        const NodePtr parent = chance(30) ? nullptr : pick(state.snapshot().nodes().vector());
        const auto check = validateNodePlacement(*node, state.mindMapIndex(), parent.get());
        if (!check.allowed) return;  // a refusal changes nothing
        // Taken out of the library only once the placement is allowed, since a refused node would
        // otherwise be in no place at all.
        std::erase(staged, stagedId);
        detachedOnPurpose_.insert(stagedId);  // undoing the placement detaches it
        apply(placeExistingNodeEdit(state, notifier().detachedNodeIds(), parent.get(), node, *rc::gen::inRange(-2, 6)));
    }

    // The deletion flow's edit, under one of the option pairs the sheet allows.
    void removeBranch(const EditMindmapState& state) {
        const auto& snapshot = state.snapshot();
        auto& staged = *session_.hooks->staged;
        // Only a node that is shown can be deleted, so staged and trashed ids go into the
        // computation of what is visible.
        const auto visible =
            collectVisibleNodeIds(snapshot.nodes(), IdSet::of(staged), IdSet::of(snapshot.removedNodes().vector()),
                                  snapshot.rootNodeOrder().vector());
        if (visible.empty()) return;
        const auto& index = state.mindMapIndex();
        const NodePtr node = state.findNode(pick(visible.ids()));
        // A shared node is removed from one of its parents, drawn at random. Without any parent it
        // is a root, and the null parent stands for the root list.
        const auto& parents = index.parents(node->id());
        const NodePtr parent = parents.empty() ? nullptr : pick(parents);
        // 0 keeps the branch in staging, 1 sends it to the trash and 2 does neither, so both
        // options are never on together.
        const int options = *rc::gen::inRange(0, 3);
        RC_LOG() << "  remove " << node->id().toUtf8() << " from " << (parent ? parent->id().toUtf8() : "roots")
                 << " options " << options << "\n";
        const bool toStaging = options == 0;
        const bool toTrash = options == 1;
        // Has to be known before the edit, as it decides whether the trash grows and whether the
        // library gets the id at the end.
        const bool inStaging = std::find(staged.begin(), staged.end(), node->id()) != staged.end();
        const IdSet detached = notifier().detachedNodeIds();

        // With one parent or none the last link goes, so the plan has to deal with the whole
        // branch. With two or more the node stays in the tree through its other parents.
        if (parents.size() < 2) {
            const auto plan = buildBranchRemovalPlan(state, detached, node, parent);
            // No plan means that the branch cannot be removed as asked. Leaving here keeps the
            // library and the session unchanged.
            if (!plan) return;
            std::optional<SharedList<Uuid>> removed;
            // The new trash is the old one with every removable node added, not just the top of
            // the branch. A node that is in staging stays there and the trash is left as it is.
            if (toTrash && !inStaging) {
                std::vector<Uuid> ids = snapshot.removedNodes().vector();
                for (const auto& n : plan->removable) ids.push_back(n->id());
                removed = SharedList<Uuid>(ids);
            }
            // With neither option the nodes remain in the list but nothing leads to them. They are
            // noted here, or the check that every node is covered would fail.
            if (!toTrash && !toStaging)
                for (const auto& n : plan->removable) detachedOnPurpose_.insert(n->id());
            apply(StructureEdit::fromRemovalPlan(*plan, removed));
        } else {
            // Only this link goes.
            NodeList nodes = snapshot.nodes();
            SharedList<Uuid> order = currentRootOrder(snapshot, nodes, detached);
            StructureEdit edit;
            if (!parent) {
                order = removeIdFrom(order, node->id());
                edit.rootNodeOrder = order;
            } else {
                // Remembers which parent the node was taken from, as a map from the node to that
                // parent.
                edit.detachedParentIds = IdMap::of({{node->id(), parent->id()}});
                nodes = removeChildIdFromNode(nodes, parent->id(), node->id());
            }
            edit.nodes = nodesForIds(nodes, order.vector());
            apply(edit);
        }
        // Follows the edit because the library is not part of it. Undoing the edit therefore
        // leaves the id in staging.
        if (toStaging && !inStaging) staged.push_back(node->id());
    }

    void restoreBranch(const EditMindmapState& state) {
        // Any snapshot seen in this run may be the source, including one that an edit after undo
        // has cut from the history.
        const auto& earlier = *pick(seen_);
        if (earlier.nodes().empty()) return;
        const Uuid target = pick(earlier.nodes().vector())->id();
        // Two sources for the restore: first the earlier snapshot's nodes and root order, then
        // those of the spectrum the session holds as its baseline.
        const SnapshotLayers layers{earlier.nodes().vector(), earlier.rootNodeOrder().vector(),
                                    state.spectrum()->nodes(), state.spectrum()->rootNodeOrder()};
        const auto result = restoreBranchEdit(state, layers, notifier().detachedNodeIds(), target);
        // The result can also hold something other than a restore, and then there is no edit to
        // apply.
        if (!std::holds_alternative<BranchRestore>(result)) return;
        const auto& restore = std::get<BranchRestore>(result);
        auto& staged = *session_.hooks->staged;
        // The restore takes its branch out of the staging library, which
        // lives outside the history: undoing it leaves the branch detached.
        for (const auto& branchId : restore.branchIds) {
            // The note must be taken before the id is erased, because it depends on the id still
            // being in the library.
            if (std::find(staged.begin(), staged.end(), branchId) != staged.end()) detachedOnPurpose_.insert(branchId);
            std::erase(staged, branchId);
        }
        apply(restore.edit);
    }

    void mergeFlows(const EditMindmapState& state) {
        const auto& node = pick(state.snapshot().nodes().vector());
        // A key that belongs to no problem. It stays when the node has no problems or its first
        // one has no saved id, so flows without an owner are merged as well.
        QString key = QStringLiteral("loose");
        if (!node->problems().empty() && node->problems().front()->contentId())
            key = node->problems().front()->contentId()->toString();
        // Between 0 and 3 segments and a small range of flow numbers, so empty flows occur and the
        // same flow can come back in a later step.
        notifier().mergeNodeSolutionFlows(
            {flow(SolutionFlowScopeKind::problem, key, *rc::gen::inRange(0, 4), *rc::gen::inRange(1, 50))}, node->id());
    }

    // Makes one move through the history. Moves are not held to the rules for an edit, since they
    // may shorten the history or bring back a snapshot with fewer nodes.
    void historyMove() {
        auto& n = notifier();
        switch (*rc::gen::inRange(0, 5)) {
            case 0:
                n.undo();
                break;
            case 1:
                n.redo();
                break;
            case 2:
                // Targets run from -5 to four past the last valid index plus one, so jumps outside
                // the history are part of the run and must leave a sound state.
                n.jumpTo(*rc::gen::inRange(-5, static_cast<int>(n.history()->snapshots().size()) + 5));
                break;
            case 3:
                // The history shrinks to the current snapshot alone, after which neither undo nor
                // redo is possible.
                n.resetHistory({session_.state().snapshotPtr()}, chance(50));
                break;
            default:
                if (session_.state().canUndo()) {
                    const auto current = session_.state().snapshotPtr();
                    n.undo();
                    n.redo();
                    // Undo followed by redo must return the same snapshot, not one rebuilt with
                    // equal contents.
                    RC_ASSERT(static_cast<bool>(session_.state().snapshotPtr() == current));
                }
        }
    }

    void checkEdit(const EditMindmapState& before, const EditMindmapState& after, int beforeIndex) {
        // No edit takes a node out of the list. Removal changes links, the trash and the root
        // order, and the node itself stays so it can be restored.
        for (const auto& node : before.snapshot().nodes()) RC_ASSERT(after.snapshot().nodes().contains(node->id()));
        if (before.snapshot().hasRootOrder()) RC_ASSERT(after.snapshot().hasRootOrder());
        // An edit after undo drops the redo steps.
        RC_ASSERT(!after.canRedo());
        // The entries up to the old index are kept and one is added. At index 3 there are four
        // such entries, so the new length is 5, whatever redo steps stood behind them.
        RC_ASSERT(after.historyLength() == beforeIndex + 2);
    }

    // Checks what must hold after every step, edit or history move: the state mirrors the history,
    // ids are unique and resolve, every node can be accounted for, there is no cycle, and the
    // validation reports nothing unexpected.
    void checkState(const EditMindmapState& state) {
        const auto& snapshot = state.snapshot();
        const auto& history = *notifier().history();
        // The state and the history must share one snapshot at the current index. If they drifted
        // apart, the next undo would start from something the user does not see.
        RC_ASSERT(
            static_cast<bool>(state.snapshotPtr() == history.snapshots()[static_cast<std::size_t>(history.index())]));
        RC_ASSERT(state.canUndo() == (history.index() > 0));
        RC_ASSERT(state.canRedo() == (history.index() + 1 < static_cast<int>(history.snapshots().size())));
        RC_ASSERT(state.historyLength() == static_cast<int>(history.snapshots().size()));

        std::unordered_set<Uuid> nodeIds;
        // Inserting reports false for an id already there, so a duplicate fails at once. The
        // finished set then answers whether children, roots and trashed ids exist.
        for (const auto& node : snapshot.nodes()) RC_ASSERT(nodeIds.insert(node->id()).second);
        for (const auto& node : snapshot.nodes()) {
            std::unordered_set<Uuid> seenChildren;
            for (const auto& child : node->childrenIds()) {
                RC_ASSERT(nodeIds.contains(child));
                RC_ASSERT(seenChildren.insert(child).second);
            }
        }
        const IdSet removed = IdSet::of(snapshot.removedNodes().vector());
        std::unordered_set<Uuid> order;
        for (const auto& rootId : snapshot.rootNodeOrder()) {
            RC_ASSERT(nodeIds.contains(rootId));
            RC_ASSERT(order.insert(rootId).second);
            // A node cannot be a root and in the trash at the same time, or it would be shown and
            // deleted at once.
            RC_ASSERT(!removed.contains(rootId));
        }
        for (const auto& removedId : snapshot.removedNodes()) RC_ASSERT(nodeIds.contains(removedId));

        const auto& index = state.mindMapIndex();
        if (snapshot.hasRootOrder()) {
            std::vector<Uuid> expected;
            // An id in the order may have gained a parent. It is then shown below that parent and
            // not as a root, so the index must leave it out and keep the order of the rest.
            for (const auto& rootId : snapshot.rootNodeOrder())
                if (index.parents(rootId).empty()) expected.push_back(rootId);
            std::vector<Uuid> roots;
            for (const auto& edge : index.roots()) roots.push_back(edge.childId);
            RC_ASSERT(roots == expected);
        }

        // Every node is in the tree, the trash, the staging library, or was
        // detached on purpose.
        std::unordered_set<Uuid> covered;
        const auto cover = [&](const Uuid& start) {
            // The library and the set of detached nodes live outside the history, so after an undo
            // they may name nodes that do not exist in this snapshot. The walk would dereference a
            // null node for them.
            if (!nodeIds.contains(start)) return;
            walkBreadthFirst(
                start, [&](const Uuid& i) -> const std::vector<Uuid>& { return snapshot.findNode(i)->childrenIds(); },
                [&](const Uuid& i) {
                    covered.insert(i);
                    return true;
                });
        };
        for (const auto& edge : index.roots()) cover(edge.childId);
        for (const auto& removedId : snapshot.removedNodes()) cover(removedId);
        for (const auto& stagedId : *session_.hooks->staged) cover(stagedId);
        for (const auto& detachedId : detachedOnPurpose_) cover(detachedId);
        for (const auto& node : snapshot.nodes()) {
            // Logged ahead of the assertion, which ends the run and would not say which node was
            // left over.
            if (!covered.contains(node->id())) RC_LOG() << "uncovered " << node->id().toUtf8() << "\n";
            RC_ASSERT(covered.contains(node->id()));
        }

        // No cycle: a depth-first colouring over the child graph.
        enum class Mark { none, open, done };
        // Looking up an id for the first time creates a zero entry, which is the first value,
        // none. That value has to stay first in the enumeration.
        std::unordered_map<Uuid, Mark> marks;
        for (const auto& node : snapshot.nodes()) {
            if (marks[node->id()] != Mark::none) continue;
            // Each entry holds a node and the position of its next child. An explicit stack keeps
            // the depth of the graph off the call stack.
            std::vector<std::pair<Uuid, std::size_t>> stack{{node->id(), 0}};
            marks[node->id()] = Mark::open;
            while (!stack.empty()) {
                auto& [current, next] = stack.back();
                const auto& kids = snapshot.findNode(current)->childrenIds();
                if (next == kids.size()) {
                    // Marked before the pop, since the id is a reference into the entry that the
                    // pop destroys.
                    marks[current] = Mark::done;
                    stack.pop_back();
                    continue;
                }
                // The child is copied and the position advanced before the push below, because
                // growing the stack can move its entries and leave both references dangling.
                const Uuid child = kids[next++];
                // An open node is still on the current path, so reaching it again closes a cycle.
                // A node that is done was merely reached through another parent, which is allowed.
                RC_ASSERT(marks[child] != Mark::open);
                if (marks[child] == Mark::none) {
                    marks[child] = Mark::open;
                    stack.emplace_back(child, 0);
                }
            }
        }

        // The staged ids come from the library and not from the snapshot, as the library is what
        // the steps keep up to date.
        const auto issues = validateSpectrumStructure(
            snapshot.nodes().vector(), IdSet::of(*session_.hooks->staged), snapshot.problemContentNodeRefs().vector(),
            {}, removed, snapshot.rootNodeOrder().vector(), snapshot.solutionFlows().vector());
        // Random steps can reach these three findings, for instance an empty root order once the
        // last root is removed. Any other code means that the structure itself is broken.
        for (const auto& issue : issues)
            RC_ASSERT(issue->code() == QStringLiteral("emptyRootOrder") ||
                      issue->code() == QStringLiteral("dirtyProblemNodeRef") ||
                      issue->code() == QStringLiteral("dirtyFlowRef"));
    }

    EditSession session_;
    // Every snapshot after every step, also those that history moves return to. It only grows and
    // keeps snapshots the history has dropped.
    std::vector<SnapshotPtr> seen_;
    // Ids are added and never taken out, even if the node later returns to the tree. For such a
    // node the coverage check is weaker, but it cannot fail wrongly.
    std::unordered_set<Uuid> detachedOnPurpose_;
    // Counted up before use, so the first new node gets 50001 and no id is handed out twice, even
    // after an undo.
    int fresh_ = 50000;
};

RC_GTEST_PROP(EditSequenceProperty, EveryStepKeepsTheStructureSound, ()) {
    EditRun run(randomSpectrum());
    // Between 1 and 39 steps. All choices are drawn through the generator, so a failing run can be
    // reproduced and reduced by the library.
    const int steps = *rc::gen::inRange(1, 40);
    for (int i = 0; i < steps; ++i) run.step();
}

}  // namespace
}  // namespace editor
