#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/edits/snapshot_layer.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace platform::state {
class Container;
}

namespace editor {

// The node as the spectrum in edit holds it, and whether the rollback view
// shows it with local changes.
struct SnapshotRequest {
    NodePtr node;
    std::int64_t spectrumId = 0;
    bool rollbackView = false;
};

// One node in its three layers, each with its problems' contents filled in;
// the copies differ only in their problems.
struct SnapshotContent {
    NodePtr previous;
    NodePtr synced;
    NodePtr current;

    [[nodiscard]] const NodePtr& layer(SnapshotLayer which) const;
};

// Where a node's layers come from: the node edit pages' snapshot hydration
// registers itself here at start-up. A fetch that fails fails the load.
class SnapshotContentSource {
public:
    virtual ~SnapshotContentSource() = default;
    virtual QCoro::Task<SnapshotContent> load(platform::state::Container& container, SnapshotRequest request) = 0;
};

void registerSnapshotContentSource(std::shared_ptr<SnapshotContentSource> source);
// The registered source; a platform::StateError naming it when there is none.
[[nodiscard]] SnapshotContentSource& requireSnapshotContentSource();

}  // namespace editor
