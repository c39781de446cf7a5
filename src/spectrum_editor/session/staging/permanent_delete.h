#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

// Deleting nodes for good, on the server, and the staging and trash row
// actions that lead there. Only these remove data beyond recovery, so each
// runs on a spectrum in edit that matches the server.
namespace editor {

using platform::state::Container;

inline constexpr char16_t kSyncFirstText[] = u"在此操作之前，您必须先同步题谱";

// node.deleteNodeForever for one node, then the spectrum in edit and the
// staging library reset from the server's answer and the local cache written
// silently. Out of sync, a forced synchronisation runs first; when the state
// still does not match the server afterwards (a refused or stale sync),
// nothing is deleted. A server failure toasts "删除失败: " with the error,
// changes nothing and is rethrown.
QCoro::Task<> deleteNodeForever(Container& container, Uuid nodeId, QPointer<QWidget> context);

// The delete button of a staging row: behind the sync gate; a node that is
// only in the staging library is deleted for good after its confirmation,
// any other only leaves the staging library.
QCoro::Task<> removeFromPasteBoardAction(Container& container, Uuid nodeId, NodePtr node, bool onlyInPasteBoard,
                                         QPointer<QWidget> context);

// "永久删除此节点，不可恢复" of a trash branch: behind the sync gate, after its
// confirmation.
QCoro::Task<> confirmDeleteTrashBranch(Container& container, NodePtr node, QPointer<QWidget> context);

}  // namespace editor
