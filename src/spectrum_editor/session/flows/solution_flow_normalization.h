#pragma once

#include "spectrum_editor/session/common/records.h"

namespace editor {

// A flow in normal form: clue embeds rewritten, the clue ledger pruned (and
// with `repair` its links reconciled), edges de-duplicated, kept only
// between segments of the flow and retyped, the start segment (the first
// without incoming edges, else the first) main and every other segment
// branch. A flow without segments becomes the default flow of its scope,
// under a new id. The flow itself comes back when nothing changes.
[[nodiscard]] FlowPtr normalizeSolutionFlow(const FlowPtr& flow, bool repair = true);

}  // namespace editor
