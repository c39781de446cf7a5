/*
 * Validates each flow twice, before and after normalisation, and merges the messages into one
 * result for the whole list. Must-fix messages come from both passes, warnings from the second
 * alone. The normalised flow is kept even when it has must-fix messages, so callers must ask
 * isBlocking() before they use the flows.
 */
#include "spectrum_editor/session/flows/solution_flow_save_check.h"

#include "spectrum_editor/session/flows/solution_flow_normalization.h"

#include <algorithm>

namespace editor {

namespace {

void addOnce(std::vector<QString>& list, const QString& text) {
    // The linear search keeps the list in first-seen order, which a set would lose.
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

const SolutionFlowSaveCheck& SolutionFlowSaveCheck::empty() {
    static const SolutionFlowSaveCheck value;
    return value;
}

SolutionFlowSaveCheck SolutionFlowSaveCheck::build(const FlowValidationOptions& options,
                                                   const std::vector<FlowPtr>& flows, const LabelOf& labelOf) {
    if (flows.empty()) return empty();
    const SolutionFlowLogic& logic = solutionFlowLogic();
    SolutionFlowSaveCheck check;
    for (const auto& flow : flows) {
        // This pass runs on the untouched flow, since normalisation may remove the very thing a
        // message is about.
        const auto before = logic.validateSolutionFlow(options.childNodeIds, flow, false);
        const FlowPtr normalised = normalizeSolutionFlow(flow, true);
        const auto after = logic.validateSolutionFlow(options.childNodeIds, normalised, false);

        std::vector<QString> mustFix;
        for (const auto& item : before.mustFix) addOnce(mustFix, item.message);
        for (const auto& item : after.mustFix) addOnce(mustFix, item.message);
        check.flows.push_back(normalised);
        if (!mustFix.empty()) {
            std::optional<QString> label = labelOf ? labelOf(*flow) : std::nullopt;
            check.fixRecords.push_back({label ? *label : flow->scopeRefId(), mustFix});
        }
        // A text shared by two flows stands in both of their fix records but only once in this
        // combined list.
        for (const auto& message : mustFix) addOnce(check.mustFix, message);
        for (const auto& warning : after.issueReport.issues) addOnce(check.warnings, warning.message);
    }
    return check;
}

}  // namespace editor
