/*
 * Holds the decisions of loading a draft and does no loading itself. One function settles the
 * session id, one looks for flow shapes that call for the server's copy, and one weighs versions,
 * a hint and unsynchronised work against each other.
 */
#include "spectrum_editor/session/helpers/draft_load.h"

#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <algorithm>

namespace editor {

QString resolveEditorSessionId(const std::optional<QString>& routeEditorSessionId) {
    if (routeEditorSessionId) {
        const QString trimmed = routeEditorSessionId->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    // Each call without a route id gives a different value, so the caller must keep the result to
    // stay in one session.
    return Uuid::v4().toString();
}

std::optional<QString> cachedDraftFlowHint(const models::EditSpectrum& draft) {
    if (!draft.spectrum() || !draft.spectrum()->solutionFlows()) return std::nullopt;
    for (const auto& flow : *draft.spectrum()->solutionFlows()) {
        if (flow->scopeKind() == models::SolutionFlowScopeKind::problem) {
            if (flow->segments().empty()) continue;
            const auto head = solutionFlowHeadOrder(*flow);
            const auto headSegment =
                std::find_if(flow->segments().begin(), flow->segments().end(),
                             [&](const SegmentPtr& segment) { return head && segment->id() == *head; });
            // The order of the tests matters: the end check must come before the iterator is
            // dereferenced. The head is passed on so that it is not counted again.
            if (!head || headSegment == flow->segments().end() || !isStemAnalysisSegment(*flow, **headSegment, head))
                return QStringLiteral("problem-flow-missing-stem-head:") + flow->id().toString();
        }
        // A problem flow with two segments and no edges has two heads and has already returned
        // above, so this reason serves flows of other scopes.
        if (flow->segments().size() > 1 && flow->edges().empty())
            return QStringLiteral("legacy-topology-no-edges:") + flow->id().toString();
    }
    return std::nullopt;
}

DraftLoadOutcome decideDraftLoad(const DraftLoadFacts& facts) {
    if (!facts.entryPresent) return DraftLoadOutcome::fetch;
    // With equal versions only a hint forces a fetch. With entry version 5 and cloud version 7 the
    // hint is not consulted: unsynchronised work raises a conflict, and without such work the
    // server copy is fetched.
    if (facts.entryVersion && *facts.entryVersion == facts.cloudVersion) {
        if (!facts.hintPresent) return DraftLoadOutcome::useCachedDraft;
        return facts.entryHasUnsyncedChanges ? DraftLoadOutcome::fetchReplacingUnsyncedWork : DraftLoadOutcome::fetch;
    }
    return facts.entryHasUnsyncedChanges ? DraftLoadOutcome::raiseConflictThenUseCachedDraft : DraftLoadOutcome::fetch;
}

}  // namespace editor
