#pragma once

#include "spectrum_editor/session/restore/snapshot_content_source.h"

namespace node_editor {

// A node's three layers for the snapshot view and the restores: the
// contents its problems name (current and previous ids) fetched in one
// call from the owned spectrum, then each layer's problems filled from
// them; a problem that names no content gets a blank one of the spectrum's
// owner. An id the answer lacks fails the load.
class SnapshotHydration final : public editor::SnapshotContentSource {
public:
    QCoro::Task<editor::SnapshotContent> load(platform::state::Container& container,
                                              editor::SnapshotRequest request) override;
};

}  // namespace node_editor
