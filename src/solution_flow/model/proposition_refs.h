#pragma once

#include "solution_flow/model/flow_records.h"

#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <QString>

#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Where a flow refers to its clues (线索): introductions, evidence conditions
// and clue embeds in segment texts, evidence premises and other clues'
// contents, collected into one list of references.
namespace solution_flow::model {

class DeltaTextCache;

// Declared with the session's report records, whose must-fix issues name them.
using editor::PropositionRefFieldKind;
using editor::PropositionRefSourceType;

// One reference to a clue.
struct PropositionRef {
    Uuid propId;
    // segmentStepKey of the holding segment; for ledger content the host
    // clue's ledgerPropositionOwnerKey.
    QString stepKey;
    // None for references inside ledger content.
    std::optional<Uuid> segId;
    PropositionRefFieldKind field = PropositionRefFieldKind::linkMeta;
    PropositionRefSourceType source = PropositionRefSourceType::linkMeta;
    // Conditions and premises: the stage indexes from the claim's top stage
    // down to the holding stage, and the item's index in that stage.
    std::optional<std::vector<int>> stagePath;
    std::optional<int> evidenceIndex;
    // Ledger references: the clue whose content holds the embed.
    std::optional<Uuid> hostPropId;
    // Embed references: the embed's place among the clue embeds of its text.
    std::optional<int> deltaOcc;

    // "PropositionRef(propId=…, stepKey=…, segId=…, hostPropId=…, field=…,
    // source=…, deltaOcc=…)", null for what is absent.
    [[nodiscard]] QString toString() const;

    friend bool operator==(const PropositionRef&, const PropositionRef&) = default;
};

struct PropositionRefCounts {
    int embedRefs = 0;      // segment, ledger and premise embeds
    int conditionRefs = 0;  // evidence conditions
    friend bool operator==(const PropositionRefCounts&, const PropositionRefCounts&) = default;
};

[[nodiscard]] bool isEmbedSource(PropositionRefSourceType source);

// The trimmed stepKey, or the id text when that is empty. Parallel segments
// of one step share it.
[[nodiscard]] QString segmentStepKey(const models::SolutionSegment& segment);
// The step key of the clue's origin segment, else of its first linked
// segment in the flow, else of the flow's first segment, else "".
[[nodiscard]] QString ledgerPropositionOwnerKey(const models::SolutionFlow& flow,
                                                const models::SolutionProposition& clue);

// "propositionIds", "matchClaims.stages.evidences.propositionId", …
[[nodiscard]] QString propositionRefFieldPath(PropositionRefFieldKind field);

// Every reference: segments by step (steps in the order of their first
// segment, segments of one step together), each with its introductions, its
// claims' conditions and premise embeds stage by stage, and the embeds of its
// derivation, output, narrative and current-conditions texts; then the
// embeds inside each ledger clue's content, a clue's own embeds left out.
[[nodiscard]] std::vector<PropositionRef> collectPropositionRefs(const models::SolutionFlow& flow);
[[nodiscard]] std::vector<PropositionRef> collectPropositionRefs(const models::SolutionFlow& flow,
                                                                 DeltaTextCache& texts);
// The building steps, appending to `out`.
void collectSegmentPropositionRefs(const models::SolutionSegment& segment, std::vector<PropositionRef>& out);
void collectSegmentPropositionRefs(const models::SolutionSegment& segment, std::vector<PropositionRef>& out,
                                   DeltaTextCache& texts);
void collectStagePropositionRefs(const models::SolutionEvidenceStage& stage, std::vector<PropositionRef>& out,
                                 const std::vector<int>& stagePath, const Uuid& segmentId, const QString& stepKey,
                                 DeltaTextCache& texts);
void collectLedgerPropositionRefs(const models::SolutionFlow& flow, const models::SolutionProposition& clue,
                                  std::vector<PropositionRef>& out);

// collectPropositionRefs for flows that share their segment records (a flow
// and its collapsed form): each segment's references are collected once.
// The flows must outlive the collector.
class SegmentRefsCollector {
public:
    explicit SegmentRefsCollector(DeltaTextCache& texts) : texts_(texts) {}
    [[nodiscard]] std::vector<PropositionRef> collect(const models::SolutionFlow& flow);
    // The same for the collector's last flow: the references move out.
    [[nodiscard]] std::vector<PropositionRef> take(const models::SolutionFlow& flow);

private:
    [[nodiscard]] std::vector<PropositionRef> gather(const models::SolutionFlow& flow, bool move);

    DeltaTextCache& texts_;
    // The per-segment lists live in one arena freed with the collector (see
    // DeltaTextCache).
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<const models::SolutionSegment*, std::vector<PropositionRef>> bySegment_{&arena_};
};

// The references of one clue, in collection order.
[[nodiscard]] std::vector<PropositionRef> findPropositionRefs(const models::SolutionFlow& flow, const Uuid& clueId);
[[nodiscard]] bool hasPropositionRefs(const models::SolutionFlow& flow, const Uuid& clueId);
[[nodiscard]] PropositionRefCounts countPropositionRefs(const models::SolutionFlow& flow, const Uuid& clueId);
[[nodiscard]] bool isPropositionPlaced(const models::SolutionFlow& flow, const models::SolutionProposition& clue);

// A flow's references collected once and found by clue id, for the
// operations that ask about many clues of one flow.
class PropositionRefIndex {
public:
    explicit PropositionRefIndex(const models::SolutionFlow& flow);
    PropositionRefIndex(const models::SolutionFlow& flow, DeltaTextCache& texts);
    PropositionRefIndex(const models::SolutionFlow& flow, std::vector<PropositionRef> refs);

    [[nodiscard]] const std::vector<PropositionRef>& all() const { return refs_; }
    [[nodiscard]] std::vector<PropositionRef> refsOf(const Uuid& clueId) const;
    [[nodiscard]] const std::vector<std::size_t>& positionsOf(const Uuid& clueId) const;
    [[nodiscard]] bool hasRefs(const Uuid& clueId) const { return !positionsOf(clueId).empty(); }
    [[nodiscard]] PropositionRefCounts counts(const Uuid& clueId) const;
    [[nodiscard]] bool isPlaced(const models::SolutionProposition& clue) const;

private:
    void index(const models::SolutionFlow& flow);

    std::vector<PropositionRef> refs_;
    std::unordered_set<Uuid> segmentIds_;
    std::unordered_map<Uuid, std::vector<std::size_t>> byClue_;
};

// The clue's content as canonical Delta JSON when it shows text, else its
// trimmed text when not empty, else none.
[[nodiscard]] std::optional<QString> propositionDisplayText(const models::SolutionProposition& clue);
// The display text is there and not empty.
[[nodiscard]] bool propositionHasText(const models::SolutionProposition& clue);
[[nodiscard]] bool propositionHasText(const models::SolutionProposition& clue, DeltaTextCache& texts);

// The value as a map with text keys, else none.
[[nodiscard]] std::optional<Json> asJsonMapOrNull(const Json& value);

}  // namespace solution_flow::model
