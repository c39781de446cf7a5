#pragma once

#include "solution_flow/model/flow_records.h"

#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"

// A clue embed put into a field at its selection, as a change for the
// editor to apply and the caret after it.
namespace solution_flow::model {

struct PropositionInsertEdit {
    platform::richtext::Delta change;
    qint64 caret = 0;
};

// The selected range (clamped so that the final line break stays) replaced
// by the clue's embed; without a selection the embed goes before the final
// line break. The caret lands right after the embed.
[[nodiscard]] PropositionInsertEdit insertPropositionAtSelection(const platform::richtext::Delta& document,
                                                                 const platform::richtext::Selection& selection,
                                                                 const models::SolutionProposition& clue);

}  // namespace solution_flow::model
