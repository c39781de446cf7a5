#pragma once

#include "protocol/wire_enum.h"

namespace editor {

// The version of a node a restore takes its content from: the previous
// structure the rollback view shows, the server's copy, or the spectrum in
// edit.
LORVAN_ENUM(SnapshotLayer, previous, synced, current)

// The snapshot page's tabs in order ("回溯快照", "同步快照", "当前编辑"): tab 0
// is the previous layer, tab 1 the synced one, any other the current one.
[[nodiscard]] constexpr SnapshotLayer snapshotLayerForTab(int tab) {
    if (tab == 0) return SnapshotLayer::previous;
    if (tab == 1) return SnapshotLayer::synced;
    return SnapshotLayer::current;
}

}  // namespace editor
