#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/services/solution_flow_logic.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace editor {

// The must-fix messages of one flow and the label they are shown under.
struct FlowFixRecord {
    QString label;
    std::vector<QString> messages;
};

// The combined check a node's flows pass before they are saved: each flow
// validated as it is and after normalisation. Must-fix items block the
// save; warnings may be confirmed.
struct SolutionFlowSaveCheck {
    // The normalised flows, one per input flow, in input order.
    std::vector<FlowPtr> flows;
    // Of all flows, each text once, in first-seen order.
    std::vector<QString> mustFix;
    std::vector<QString> warnings;
    // One per flow with must-fix messages.
    std::vector<FlowFixRecord> fixRecords;

    [[nodiscard]] bool isBlocking() const { return !mustFix.empty(); }
    [[nodiscard]] bool hasWarnings() const { return !warnings.empty(); }

    // The value of an empty flow list.
    [[nodiscard]] static const SolutionFlowSaveCheck& empty();

    // A flow's label for the fix records; none (or no function): its scope
    // reference.
    using LabelOf = std::function<std::optional<QString>(const models::SolutionFlow&)>;

    // Must-fix messages of a flow: those of the first validation, then the
    // new ones of the second; its warnings are the second validation's.
    // Match claims must name node ids (token targets off).
    [[nodiscard]] static SolutionFlowSaveCheck build(const FlowValidationOptions& options,
                                                     const std::vector<FlowPtr>& flows, const LabelOf& labelOf = {});
};

}  // namespace editor
