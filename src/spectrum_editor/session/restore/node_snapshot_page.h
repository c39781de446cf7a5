#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/edits/snapshot_layer.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::state {
class Container;
}

namespace editor {

class MindMapIndex;

// What the node's snapshot page is built from. Its inherit action hands the
// layer of the selected tab (snapshotLayerForTab) to `restoreNode`; the
// branch restore is offered only when `restoreBranch` is given.
struct NodeSnapshotPageRequest {
    std::shared_ptr<const MindMapIndex> index;
    // The rollback view's flag for the node (shown with local changes).
    bool viewFlag = false;
    NodePtr node;
    std::function<QCoro::Task<>(SnapshotLayer layer)> restoreNode;
    std::function<QCoro::Task<>()> restoreBranch;
    std::int64_t spectrumId = 0;
};

// Pushes the snapshot page of its slot over `context`, in the state
// container around it, and completes when the page is closed. A
// platform::StateError naming the slot when no page is registered.
QCoro::Task<> openNodeSnapshotPage(QWidget* context, NodeSnapshotPageRequest request);

// The snapshot page of a node the rollback view shows, wired to the two
// restores of the spectrum in edit; the branch restore only when the view
// marks the node as restorable. Nothing while the spectrum is loading.
QCoro::Task<> openNodeSnapshotPageFor(QWidget* context, platform::state::Container& container, NodePtr node,
                                      bool viewFlag, bool branchRestorable);

}  // namespace editor
