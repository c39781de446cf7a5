#pragma once

#include "app/router/mindmap_editor_mode.h"

namespace editor {

// What the route's mode allows. Two constants, chosen by the mode.
struct MindmapEditorCapabilities {
    app::MindmapEditorMode mode;
    bool canEditStructure;
    bool canEditProblemList;
    bool canUseStagingLibrary;
    bool canUseWorkflowFlags;
    // Local save, synchronisation, the edit lock and its probes.
    bool canSaveAndSync;
    bool canGenerateAiDraft;
    bool canPresent;
    bool canPublish;
    bool isErrata;

    [[nodiscard]] static const MindmapEditorCapabilities& editable();
    [[nodiscard]] static const MindmapEditorCapabilities& errata();
    // errata for the errata mode, editable otherwise.
    [[nodiscard]] static const MindmapEditorCapabilities& forMode(app::MindmapEditorMode mode);

    friend bool operator==(const MindmapEditorCapabilities&, const MindmapEditorCapabilities&) = default;
};

}  // namespace editor
