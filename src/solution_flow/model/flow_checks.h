#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/solution_steps.h"

#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

namespace editor {
class EditMindmapState;
class MindMapIndex;
}  // namespace editor

// The checks of a solution flow: warnings (graph faults, unplaced clues,
// used clues without content, segments lacking a required part), which never
// block, and must-fix issues (a segment that uses a ledger clue it did not
// introduce), which block saving a node.
namespace solution_flow::model {

// The report records are the editing session's, which reads them in its save
// check.
using editor::FlowValidationOptions;
using editor::IssueLocator;
using editor::IssueSeverity;
using editor::IssueSource;
using editor::PropositionReferenceIssue;
using editor::SolutionFlowCheckReport;
using editor::SolutionFlowIssueReport;
using editor::ValidationIssue;

// The warnings of the collapsed flow and the must-fix issues of the flow as
// given.
[[nodiscard]] SolutionFlowCheckReport validateSolutionFlow(const FlowPtr& flow,
                                                           const std::optional<std::unordered_set<Uuid>>& childNodeIds,
                                                           bool allowTokenTargets = false);
[[nodiscard]] SolutionFlowCheckReport validateSolutionFlow(const FlowPtr& flow, const FlowValidationOptions& options);

[[nodiscard]] SolutionFlowIssueReport checkSolutionFlow(const FlowPtr& flow, bool allowTokenTargets,
                                                        const std::optional<std::unordered_set<Uuid>>& childNodeIds);
// The single checks, each appending to `issues`; their flow is a collapsed
// one.
void checkFlowStructure(const models::SolutionFlow& flow, std::vector<ValidationIssue>& issues);
void checkUnplacedPropositions(const models::SolutionFlow& flow, std::vector<ValidationIssue>& issues);
// The warning of a clue no segment places, and its field path (which names
// no clue: the message tells which).
[[nodiscard]] QString unplacedPropositionMessage(const models::SolutionProposition& clue);
inline const QString kUnplacedPropositionFieldPath = QStringLiteral("propositionLedger.isUnplacedDraft");
void checkEmptyPropositions(const models::SolutionFlow& flow, std::vector<ValidationIssue>& issues);
void checkSegmentRequirements(const models::SolutionFlow& flow, const models::SolutionSegment& segment,
                              const QString& label, const FlowValidationOptions& options,
                              std::vector<ValidationIssue>& issues);
[[nodiscard]] std::vector<PropositionReferenceIssue> checkPropositionReferences(const FlowPtr& flow);

[[nodiscard]] ValidationIssue flowWarning(const models::SolutionFlow& flow, const QString& message,
                                          const QString& fieldPath, const std::optional<Uuid>& segmentId = {},
                                          const std::optional<QString>& stepKey = {});
[[nodiscard]] QString stripTrailingFullWidthColon(const QString& text);

// The options of a problem node in the structure editor: its direct
// children in the spectrum in edit and no token targets; while the spectrum
// is loading (no state) no child test at all. Pending child links of open
// node edit sessions are never created, so they add nothing.
[[nodiscard]] FlowValidationOptions buildFlowValidationOptions(const editor::EditMindmapState* state,
                                                               const models::ServerNode& node);

// The node's children in the index (an empty list for none), and their ids.
[[nodiscard]] const std::vector<models::Ptr<models::ServerNode>>& childrenOf(const editor::MindMapIndex& index,
                                                                            const models::ServerNode& node);
[[nodiscard]] std::vector<models::Ptr<models::ServerNode>> childNodesIncludingPending(
    const editor::MindMapIndex& index, const models::ServerNode& node);
[[nodiscard]] std::unordered_set<Uuid> childNodeIdsIncludingPending(const editor::MindMapIndex& index,
                                                                    const models::ServerNode& node);
[[nodiscard]] std::unordered_set<Uuid> directChildIdsForValidation(const editor::MindMapIndex& index,
                                                                   const models::ServerNode& node);

}  // namespace solution_flow::model
