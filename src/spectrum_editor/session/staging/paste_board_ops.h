#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

// The staging library's operations (暂存库, pasteBoardProvider) and the moves
// between the tree, the staging library and the trash. Every change keeps the
// ids without duplicates and the spectrum id as it was.
namespace editor {

using platform::state::Container;

// The staged ids now; none while the spectrum in edit is not loaded.
[[nodiscard]] std::optional<std::vector<Uuid>> pasteBoardIdsOf(Container& container);
// Appends the node's id: false, and no change, when it is already staged.
bool addToPasteBoard(Container& container, const NodePtr& node);
// Drops every occurrence of the id; nothing when it is not staged.
void removeFromPasteBoard(Container& container, const Uuid& nodeId);
// The same, ignoring a staging library that cannot be read yet.
void removeFromPasteBoardIfPresent(Container& container, const Uuid& nodeId);
// A node created straight into the staging library: upserted into the
// spectrum in edit with its flows, then staged; nothing when already staged.
void addNewNodeToPasteBoard(Container& container, const NodePtr& node, const std::optional<std::vector<FlowPtr>>& flows);
// Stages a branch's top node unless it is already staged.
void addBranchRootToPasteBoard(Container& container, const NodePtr& node);

// Takes the node out of its place into the staging library, as a branch
// deletion does without the trash: a single-parent node takes its branch
// along, a node with several parents only loses the link from `parent`.
// From the trash (`fromTrash`), the node's subtree then leaves the trash.
// True when the node was already staged.
QCoro::Task<bool> referenceNodeIntoPasteBoard(Container& container, NodePtr node, NodePtr parent, bool fromTrash,
                                              QWidget* context);

// "将该节点引用至暂存库" of a branch sheet of the staging library and of the
// trash: the move, its toast and the sheet closed.
QCoro::Task<> moveNodeToPasteBoard(Container& container, NodePtr node, NodePtr parent, QWidget* sheetContext);
QCoro::Task<> moveTrashedNodeToPasteBoard(Container& container, NodePtr node, NodePtr parent, QWidget* sheetContext);

// "将此题型以及所在分支移至垃圾箱": the branch into the trash, or the refusal's
// toast; the sheet closes after a move.
void moveBranchToTrashFromSheet(Container& container, const NodePtr& node, const NodePtr& parent,
                                QWidget* sheetContext);

// The gate in front of the moves that touch the server's copy: runs `action`
// while the spectrum in edit is synchronised, else shows the sync-required
// dialog instead.
QCoro::Task<> runWhenSyncedElseAsk(Container& container, QWidget* context, std::function<QCoro::Task<>()> action);

// "恢复到暂存库，随后可自行贴回图谱": the node's trash branch back into the
// staging library (behind the gate).
QCoro::Task<> restoreTrashBranchAction(Container& container, NodePtr node, QWidget* context);
void restoreTrashBranchToPasteBoard(Container& container, const NodePtr& node);

}  // namespace editor
