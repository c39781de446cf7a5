#pragma once

#include "solution_flow/model/flow_records.h"
#include "spectrum_editor/session/services/solution_flow_logic.h"

namespace solution_flow::model {

// The flow as the read-only views show it: only the placed clues stay in the
// ledger, and segments stop listing the others (a segment left with no id
// lists none). Nothing to drop gives back the very flow; an empty kept list
// leaves the flow without a ledger. None gives none.
[[nodiscard]] editor::FlowLedgerView normalizeFlowPropositionLedger(const FlowPtr& flow);

}  // namespace solution_flow::model
