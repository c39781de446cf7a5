/*
 * Supplies two fixed capability sets and picks one by the route's mode. Each set is a
 * function-local static, built on its first call and then handed out by reference, so callers may
 * keep the reference.
 */
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

namespace editor {

const MindmapEditorCapabilities& MindmapEditorCapabilities::editable() {
    // A bool added to the struct but not named here would start as false.
    static const MindmapEditorCapabilities value{.mode = app::MindmapEditorMode::editable,
                                                 .canEditStructure = true,
                                                 .canEditProblemList = true,
                                                 .canUseStagingLibrary = true,
                                                 .canUseWorkflowFlags = true,
                                                 .canSaveAndSync = true,
                                                 .canGenerateAiDraft = true,
                                                 .canPresent = true,
                                                 .canPublish = true,
                                                 .isErrata = false};
    return value;
}

const MindmapEditorCapabilities& MindmapEditorCapabilities::errata() {
    // Every flag is the opposite of the one in editable(). MindmapSaveService::sync() reads
    // canSaveAndSync and refuses on this set.
    static const MindmapEditorCapabilities value{.mode = app::MindmapEditorMode::errata,
                                                 .canEditStructure = false,
                                                 .canEditProblemList = false,
                                                 .canUseStagingLibrary = false,
                                                 .canUseWorkflowFlags = false,
                                                 .canSaveAndSync = false,
                                                 .canGenerateAiDraft = false,
                                                 .canPresent = false,
                                                 .canPublish = false,
                                                 .isErrata = true};
    return value;
}

const MindmapEditorCapabilities& MindmapEditorCapabilities::forMode(app::MindmapEditorMode mode) {
    // Only errata is tested for, so any mode added to the enum later would get the full rights of
    // editable().
    return mode == app::MindmapEditorMode::errata ? errata() : editable();
}

}  // namespace editor
