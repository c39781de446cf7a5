#pragma once

#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"
#include "protocol/uuid.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>
#include <vector>

// The records the solution-flow model works on, under short names, and the
// id rules every operation shares. Records are immutable shared objects: an
// operation that changes nothing hands back the very record it was given,
// and callers may test that by pointer.
namespace solution_flow::model {

using platform::json::Json;
using protocol::Uuid;
namespace models = protocol::models;

// The editing session's names for the records both share.
using editor::EdgePtr;
using editor::FlowPtr;
using editor::SegmentPtr;
using PropositionPtr = models::Ptr<models::SolutionProposition>;
using ClaimPtr = models::Ptr<models::SolutionMatchClaim>;
using StagePtr = models::Ptr<models::SolutionEvidenceStage>;
using EvidencePtr = models::Ptr<models::SolutionEvidenceItem>;

using Segments = std::vector<SegmentPtr>;
using Edges = std::vector<EdgePtr>;
using Ledger = std::vector<PropositionPtr>;
using Claims = std::vector<ClaimPtr>;
using Stages = std::vector<StagePtr>;

// The ledger, empty when absent.
[[nodiscard]] const Ledger& ledgerOf(const models::SolutionFlow& flow);
// A segment's clue ids, empty when absent.
[[nodiscard]] const std::vector<Uuid>& propositionIdsOf(const models::SolutionSegment& segment);
// A stage's child stages, empty when absent.
[[nodiscard]] const Stages& childStagesOf(const models::SolutionEvidenceStage& stage);

// The id of a trimmed text, or none when it is no UUID. Never throws.
[[nodiscard]] std::optional<Uuid> parseUuidOrNone(const QString& text);

// Distinct ids in the order of their canonical lower-case text. The bytes of
// a UUID compare as its hexadecimal text does, so no text is built.
[[nodiscard]] std::vector<Uuid> sortedUniqueIds(std::vector<Uuid> ids);
[[nodiscard]] bool isSortedUnique(const std::vector<Uuid>& ids);
[[nodiscard]] bool containsId(const std::vector<Uuid>& ids, const Uuid& id);

// A copy-patch member from an optional value: set it, or clear the field.
template <class T>
[[nodiscard]] models::Replace<T> replaceWith(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return *value;
}

// The ledger ordered by clue id (stable for equal ids).
[[nodiscard]] Ledger sortedLedger(Ledger ledger);

// The flow with new parts; a part left out is kept. A ledger emptied by
// removing clues is stored as absent (`dropEmptyLedger`); other callers keep
// an empty list as given.
struct FlowParts {
    std::optional<Segments> segments;
    std::optional<Edges> edges;
    std::optional<Ledger> ledger;
    bool dropEmptyLedger = false;
};
[[nodiscard]] FlowPtr withParts(const FlowPtr& flow, FlowParts parts);

}  // namespace solution_flow::model
