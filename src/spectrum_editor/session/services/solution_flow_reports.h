#pragma once

#include "protocol/wire_enum.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

// What the solution-flow checks report. The editing session's save check
// and the solution-flow model read and write these very records; they live
// here because the session is built before the model and cannot see it.
namespace editor {

// What a flow may point at: the direct children of the node that owns it
// (none: the direct-child test is skipped), and whether a match claim may
// name its target by a node token instead of a node id.
struct FlowValidationOptions {
    std::optional<std::unordered_set<Uuid>> childNodeIds;
    bool allowTokenTargets = false;
};

LORVAN_ENUM(IssueSource, solutionFlow, dirtyRef, serverModeration)
LORVAN_ENUM(IssueSeverity, warning, hint)

// Where an issue points. The flow checks fill the scope from the flow, the
// field path always, the segment and step key where they name one; the node
// and the problem are the node validation's to fill.
struct IssueLocator {
    std::optional<Uuid> nodeId;
    std::optional<QString> problem;
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    std::optional<Uuid> segmentId;
    std::optional<QString> stepKey;
    QString fieldPath;
    friend bool operator==(const IssueLocator&, const IssueLocator&) = default;
};

// One warning of the checks; never blocks a save.
struct ValidationIssue {
    QString message;
    IssueSource source = IssueSource::solutionFlow;
    IssueSeverity severity = IssueSeverity::warning;
    IssueLocator locator;
    friend bool operator==(const ValidationIssue&, const ValidationIssue&) = default;
};

struct SolutionFlowIssueReport {
    std::vector<ValidationIssue> issues;
};

// Where a clue reference sits (the holder of a reference) and in which field.
LORVAN_ENUM(PropositionRefSourceType, linkMeta, conditionRef, segmentEmbedRef, ledgerEmbedRef, premiseEmbedRef)
LORVAN_ENUM(PropositionRefFieldKind, linkMeta, matchClaim, derivation, output, narrative, currentConditions,
            ledgerContent, premiseDelta)

// One must-fix finding: a segment uses a ledger clue it did not introduce.
// The stage path and evidence index are those of the offending reference.
struct PropositionReferenceIssue {
    Uuid segmentId;
    Uuid propositionId;
    PropositionRefSourceType source = PropositionRefSourceType::conditionRef;
    PropositionRefFieldKind field = PropositionRefFieldKind::matchClaim;
    QString message;
    std::optional<std::vector<int>> stagePath;
    std::optional<int> evidenceIndex;
    friend bool operator==(const PropositionReferenceIssue&, const PropositionReferenceIssue&) = default;
};

struct SolutionFlowCheckReport {
    SolutionFlowIssueReport issueReport;
    std::vector<PropositionReferenceIssue> mustFix;
    // Absent from validateSolutionFlow; the save check fills it.
    std::optional<std::vector<QString>> messages;
};

}  // namespace editor
