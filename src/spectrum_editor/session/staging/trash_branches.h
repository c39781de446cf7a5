#pragma once

#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/records.h"

#include <optional>
#include <vector>

// The trash (垃圾箱): the ids the current snapshot marks as removed, shown as
// branches. Pure rules over the edit state, shared by the session's flows
// and the recycle-bin views.
namespace editor {

class EditMindmapNotifier;
class EditMindmapState;

// A removed node that no other removed node lists as a child, with its
// removed descendants (the top node first).
struct RecycledBranch {
    NodePtr top;
    std::vector<NodePtr> nodes;
};

// Every branch of the trash, in the order of the removed ids; removed nodes
// that only other removed nodes reach in a cycle each form a branch of
// their own.
[[nodiscard]] std::vector<RecycledBranch> trashBranches(const EditMindmapState& state);

// The nodes of the branch whose top is the node or that holds its id; else
// the node alone.
[[nodiscard]] std::vector<NodePtr> recycledBranchOf(const EditMindmapState& state, const NodePtr& node);

// The removed ids, in order, without those of the node's recycled branch.
struct RecycleRestorePlan {
    std::vector<Uuid> removedNodes;
};
[[nodiscard]] std::optional<RecycleRestorePlan> buildRestorePlan(const EditMindmapState& state, const NodePtr& node);

// Takes the node's recycled branch out of the trash in one undoable step;
// false, with no step, when none of its ids was in the trash.
bool restoreTrashBranch(EditMindmapNotifier& notifier, const EditMindmapState& state, const NodePtr& node);

// The node's id and every id reachable through children, breadth-first,
// each once; ids naming no node of the list are not followed.
[[nodiscard]] std::vector<Uuid> subtreeIdsOf(const NodeList& nodes, const Uuid& nodeId);

// Takes the node and its descendants out of the trash in one step; false,
// with no step, when none of them is there.
bool removeBranchFromTrash(EditMindmapNotifier& notifier, const NodePtr& node);

enum class TrashMoveOutcome { moved, referencedElsewhere, nothingRemovable };
inline constexpr char16_t kReferencedElsewhereText[] = u"节点仍被其他分支引用，无法直接删除";
inline constexpr char16_t kNothingRemovableText[] = u"没有可回收的节点";

// Cuts the node from `parent` (none: the roots) and puts the branch's
// unreferenced nodes into the trash in one step. Refused for a node with
// several parents, and when nothing of the branch would be unreferenced.
TrashMoveOutcome moveBranchToTrash(EditMindmapNotifier& notifier, const NodePtr& node, const NodePtr& parent);

// A staged node that exists nowhere else: no parent, not a root and not in
// the trash. Deleting it from the staging library deletes it for good.
[[nodiscard]] bool isOnlyInPasteBoard(const EditMindmapState& state, const Uuid& nodeId);

// Resets the history to one synchronised snapshot of the server's answer
// (nodes copied, structure, trash, content references and flows, the
// current former-parent records) and takes the answer's spectrum whole,
// its version included. False, and nothing changes, for an answer without
// a spectrum.
bool applyReturnedEditSpectrum(EditMindmapNotifier& notifier, const EditSpectrumPtr& answer);

}  // namespace editor
