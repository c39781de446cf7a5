#pragma once

#include "protocol/wire_enum.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The solution-flow logic the editing session calls. The solution-flow model
// implements it and the program registers that implementation at start-up;
// the edit model sits earlier in the build and cannot link it.
namespace editor {

// Where the flow to show came from.
LORVAN_ENUM(SolutionFlowDraftSourceKind, sessionDrafts, fallbackDrafts, previewFlowSource, globalFlows, none)

struct SolutionFlowChoice {
    SolutionFlowDraftSourceKind source = SolutionFlowDraftSourceKind::none;
    FlowPtr flow;
};

// The flow lists of one scope, looked through in the order session drafts,
// fallback drafts, preview flows, global flows. An absent list finds nothing.
struct SolutionFlowSources {
    std::optional<std::vector<FlowPtr>> fallbackFlows;
    std::optional<std::vector<FlowPtr>> globalFlows;
    std::optional<std::vector<FlowPtr>> previewFlows;
    ProblemIdMapping contentIdMapping;
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    std::optional<std::vector<FlowPtr>> sessionFlows;
};

// A flow as a read-only view shows it: the clues no longer placed in it
// dropped from the ledger and from the segments, with the clues that remain.
struct FlowLedgerView {
    FlowPtr flow;
    std::vector<models::Ptr<models::SolutionProposition>> clues;
};

class SolutionFlowLogic {
public:
    virtual ~SolutionFlowLogic();

    [[nodiscard]] virtual SolutionFlowCheckReport validateSolutionFlow(
        const std::optional<std::unordered_set<Uuid>>& childNodeIds, const FlowPtr& flow,
        bool allowTokenTargets) const = 0;
    // The flow without its empty merge segments.
    [[nodiscard]] virtual FlowPtr collapseEmptyMergeSegments(const FlowPtr& flow) const = 0;
    // Drops ledger clues that are not unplaced drafts and that nothing
    // references, and their ids from the segments.
    [[nodiscard]] virtual FlowPtr pruneUnreferencedPropositions(const FlowPtr& flow) const = 0;
    // The prune, then the clue links reconciled.
    [[nodiscard]] virtual FlowPtr normalizePropositionLedger(const FlowPtr& flow) const = 0;
    // Every rich text through the clue-embed normaliser; only changed parts
    // are copied.
    [[nodiscard]] virtual FlowPtr normalizeFlowPropositionEmbeds(const FlowPtr& flow) const = 0;
    // The very flow when every clue is placed and the segments list only
    // ledger clues.
    [[nodiscard]] virtual FlowLedgerView normalizeFlowPropositionLedger(const FlowPtr& flow) const = 0;
    // Segment id to step label.
    [[nodiscard]] virtual std::unordered_map<Uuid, QString> solutionStepLabels(const FlowPtr& flow) const = 0;
    [[nodiscard]] virtual SolutionFlowChoice resolveSolutionFlowSource(const SolutionFlowSources& sources) const = 0;
};

// Installs the implementation the edit model calls (none uninstalls it) and
// gives back the one installed before.
std::shared_ptr<const SolutionFlowLogic> registerSolutionFlowLogic(std::shared_ptr<const SolutionFlowLogic> logic);

// The installed implementation; a platform::StateError naming the service
// while none is installed.
[[nodiscard]] const SolutionFlowLogic& solutionFlowLogic();

}  // namespace editor
