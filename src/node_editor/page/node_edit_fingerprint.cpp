/*
 * Reduces a node's texts, flows and seed to strings that compare with plain equality. Documents
 * become canonical delta JSON, flows become their scope plus normalised JSON, and the seed becomes
 * two sorted lists. problemFingerprintOf joins a problem's key, name and matching flow with its
 * two texts. Nothing here keeps state, so the result depends on the arguments alone.
 */
#include "node_editor/page/node_edit_fingerprint.h"

#include "content/format/canonical_delta.h"
#include "content/format/scope_references.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/richtext/delta.h"
#include "spectrum_editor/session/flows/solution_flow_normalization.h"

#include <algorithm>

namespace node_editor {

namespace models = protocol::models;

QString normalizedDeltaJson(const platform::richtext::Delta& document) {
    return content::format::canonicalDeltaJsonOfOps(document.toJson(), content::format::MissingTemplateId::keepNull);
}

QString flowKeyOf(const FlowPtr& flow) {
    // The scope in the key is read from the flow as given; only the JSON part comes from the
    // normalised result.
    const auto normalized = editor::normalizeSolutionFlow(flow, false);
    return models::toString(flow->scopeKind()) + u':' + flow->scopeRefId() + u':' +
           QString::fromStdString(normalized->toJsonText());
}

QString problemFingerprintKeyOf(const ProblemPtr& problem) { return problemKeyOf(problem); }

SeedFingerprint seedFingerprintOf(const NodeEditSeed& seed) {
    SeedFingerprint fingerprint;
    for (const auto& id : seed.pendingChildLinks) fingerprint.childLinkIds.push_back(id.toString());
    for (const auto& flow : seed.solutionFlows) fingerprint.flowKeys.push_back(flowKeyOf(flow));
    // Sorting takes the order out of the comparison: links added as B, A equal links added as A,
    // B. Duplicates stay, so a repeated link still makes a difference.
    std::sort(fingerprint.childLinkIds.begin(), fingerprint.childLinkIds.end());
    std::sort(fingerprint.flowKeys.begin(), fingerprint.flowKeys.end());
    return fingerprint;
}

namespace {

// The problem's slot id: content id, else its content's id, else its temporary id.
std::optional<QString> slotContentIdOf(const ProblemPtr& problem) {
    // Unlike the fingerprint key this has no fallback to the name. A problem without any id, or
    // with an empty temporary one, has no slot and so gets no flow key.
    if (problem->contentId()) return problem->contentId()->toString();
    if (const auto& content = problem->content()) {
        if (content->id()) return content->id()->toString();
        if (content->tempId() && !content->tempId()->isEmpty()) return content->tempId();
    }
    return std::nullopt;
}

std::optional<QString> flowKeyForProblem(const ProblemPtr& problem, const std::vector<FlowPtr>& flows) {
    const auto slot = slotContentIdOf(problem);
    if (!slot) return std::nullopt;
    const FlowPtr* any = nullptr;
    for (const auto& flow : flows) {
        if (flow->scopeRefId().trimmed() != *slot) continue;
        // A flow of problem scope wins wherever it stands in the list. Otherwise the first flow of
        // another scope with the same id is taken, so the list's order matters only among those.
        if (flow->scopeKind() == models::SolutionFlowScopeKind::problem) return flowKeyOf(flow);
        if (!any) any = &flow;
    }
    if (any) return flowKeyOf(*any);
    return std::nullopt;
}

}  // namespace

ProblemEditFingerprint problemFingerprintOf(const ProblemPtr& problem, const std::vector<FlowPtr>& flows,
                                            const std::optional<LiveProblemTexts>& live) {
    ProblemEditFingerprint fingerprint{.key = problemFingerprintKeyOf(problem),
                                       .name = problem->name(),
                                       .flowKey = flowKeyForProblem(problem, flows)};
    // Live texts replace both stored texts together, not one by one. With neither live texts nor
    // content, both stay null strings.
    if (live) {
        fingerprint.contentJson = live->contentJson;
        fingerprint.answerJson = live->answerJson;
    } else if (const auto& content = problem->content()) {
        fingerprint.contentJson = content::format::normalizeDeltaJsonText(content->content());
        fingerprint.answerJson = content::format::canonicalDeltaJson(content->answer());
    }
    return fingerprint;
}

}  // namespace node_editor
