#pragma once

#include "library/ai/ai_draft_merge.h"

namespace platform::state {
class Container;
}
namespace editor {
class EditMindmapNotifier;
}

// The AI draft entering the spectrum in edit, and what the validator then
// finds in it.
namespace library::ai {

// Merges the draft and commits the result as one history step over the
// current one: [current, merged] at index 1, so an undo gives the structure
// before the draft back.
void injectAiDraft(editor::EditMindmapNotifier& notifier, const editor::EditMindmapState& state,
                   const protocol::models::AiGenerationDraftPayload& draft,
                   const FreshUuidSource& freshUuid = randomUuidSource());

// The warnings of every node of the current snapshot (hints do not count),
// each node validated with its children as its open node edit session sees
// them. `container` is the one of the spectrum in edit.
[[nodiscard]] int countAiFixHints(platform::state::Container& container, const editor::EditMindmapState& state);

}  // namespace library::ai
