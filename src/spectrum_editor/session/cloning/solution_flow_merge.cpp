#include "spectrum_editor/session/cloning/solution_flow_merge.h"

#include <QHash>

#include <unordered_map>

namespace editor {

namespace {

// The extra flow in the held flow's place: under the held id, or the held
// flow itself when the extra one has fewer segments.
FlowPtr mergedFlow(const FlowPtr& held, const FlowPtr& extra) {
    if (extra->segments().size() < held->segments().size()) return held;
    if (extra->id() == held->id()) return extra;
    return extra->copyWith({.id = held->id()});
}

// The literal rule, for base lists that hold a key twice: every base flow
// into an ordered map, then the extra flows.
FlowMergeOutcome mergeThroughOrderedMap(const FlowList& base, const std::vector<FlowPtr>& extra) {
    std::vector<FlowPtr> values;
    QHash<QString, qsizetype> positions;
    const auto put = [&](const FlowPtr& flow, bool merge) {
        const QString key = flowKey(*flow);
        if (const auto at = positions.constFind(key); at != positions.constEnd()) {
            auto& held = values[static_cast<std::size_t>(*at)];
            held = merge ? mergedFlow(held, flow) : flow;
        } else {
            positions.insert(key, static_cast<qsizetype>(values.size()));
            values.push_back(flow);
        }
    };
    for (const auto& flow : base) put(flow, false);
    for (const auto& flow : extra) put(flow, true);
    return {FlowList(std::move(values)), true};
}

}  // namespace

FlowMergeOutcome mergeSolutionFlowsInto(const FlowList& base, const std::vector<FlowPtr>& extra) {
    if (extra.empty()) return {base, false};
    if (base.hasDuplicateKeys()) return mergeThroughOrderedMap(base, extra);

    std::unordered_map<std::size_t, FlowPtr> replaced;
    std::vector<FlowPtr> appended;
    QHash<QString, qsizetype> appendedAt;
    for (const auto& flow : extra) {
        const QString key = flowKey(*flow);
        if (const auto at = base.indexOf(key)) {
            const auto current = replaced.find(*at);
            const FlowPtr& held = current == replaced.end() ? base[*at] : current->second;
            replaced[*at] = mergedFlow(held, flow);
        } else if (const auto later = appendedAt.constFind(key); later != appendedAt.constEnd()) {
            auto& held = appended[static_cast<std::size_t>(*later)];
            held = mergedFlow(held, flow);
        } else {
            appendedAt.insert(key, static_cast<qsizetype>(appended.size()));
            appended.push_back(flow);
        }
    }

    // Flows under different keys always differ in text, so the merge
    // changed nothing exactly when it appended nothing and every flow it
    // replaced has its old text.
    std::vector<std::pair<std::size_t, FlowPtr>> replacements;
    for (const auto& [at, flow] : replaced)
        if (flow != base[at] && flow->toString() != base[at]->toString()) replacements.emplace_back(at, flow);
    if (appended.empty()) {
        if (replacements.empty()) return {base, false};
        return {base.replacedSameKeys(replacements), true};
    }
    std::vector<FlowPtr> values = base.vector();
    for (const auto& [at, flow] : replacements) values[at] = flow;
    values.insert(values.end(), appended.begin(), appended.end());
    return {FlowList(std::move(values)), true};
}

std::vector<FlowPtr> mergeSolutionFlows(const std::vector<FlowPtr>& base, const std::vector<FlowPtr>& extra) {
    return mergeSolutionFlowsInto(FlowList(base), extra).flows.vector();
}

FlowPtr findFlowByScope(const std::vector<FlowPtr>& flows, models::SolutionFlowScopeKind kind, const QString& key) {
    const QString wanted = key.trimmed();
    for (const auto& flow : flows)
        if (flow->scopeKind() == kind && flow->scopeRefId().trimmed() == wanted) return flow;
    return nullptr;
}

}  // namespace editor
