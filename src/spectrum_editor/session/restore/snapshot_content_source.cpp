/*
 * Holds the one registered source of snapshot contents for the whole process and picks a node's
 * copy by layer.
 */
#include "spectrum_editor/session/restore/snapshot_content_source.h"

#include "platform/core/failure.h"

namespace editor {

namespace {

std::shared_ptr<SnapshotContentSource>& registered() {
    static std::shared_ptr<SnapshotContentSource> source;
    return source;
}

}  // namespace

// Returns a reference into this object, so the SnapshotContent must outlive its use. The pointer
// may be null.
const NodePtr& SnapshotContent::layer(SnapshotLayer which) const {
    switch (which) {
    case SnapshotLayer::previous: return previous;
    case SnapshotLayer::synced: return synced;
    case SnapshotLayer::current: break;
    }
    return current;
}

// A later registration replaces the earlier one, and passing null leaves none registered.
void registerSnapshotContentSource(std::shared_ptr<SnapshotContentSource> source) { registered() = std::move(source); }

SnapshotContentSource& requireSnapshotContentSource() {
    if (!registered()) throw platform::StateError(QStringLiteral("SnapshotContentSource is not registered"));
    return *registered();
}

}  // namespace editor
