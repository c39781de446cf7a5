/*
 * Stores openAiDraftDialog in the editor's shared view slots; repeated calls assign the same
 * function again.
 */
#include "library/ai/install_ai_drafts.h"

#include "library/ai/ai_draft_dialog.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

namespace library::ai {

void installAiDrafts() { editor::workspaceViewSlots().aiDraftDialog = openAiDraftDialog; }

}  // namespace library::ai
