#pragma once

#include "spectrum_editor/session/common/id_map.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

struct InitialStateInputs {
    // The loaded spectrum in edit; its spectrum must be present.
    EditSpectrumPtr loaded;
    // The remote baseline the local cache restored with it; none: the
    // loaded record is its own baseline.
    EditSpectrumPtr remoteBaseline;
    // The pending node ids the cache restored.
    IdSet pendingNodeIds;
    // The previous build's detachedParentIds, which survive a rebuild.
    IdMap previousDetachedParentIds;
};

// The first state of the spectrum in edit: the loaded nodes and structure
// in the snapshot (changed ids against the baseline when the loaded record
// differs from it), the baseline's nodes, root order and flows in the
// state's spectrum. A platform::StateError when the record has no spectrum.
[[nodiscard]] EditMindmapState buildInitialEditMindmapState(const InitialStateInputs& inputs);

}  // namespace editor
