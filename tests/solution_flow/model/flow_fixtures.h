#pragma once

#include "solution_flow/model/flow_records.h"
#include "support/qt_printers.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

// Small hand-made flows for the model's tests. Ids are small numbers:
// id(7) is 00000000-0000-4000-8000-000000000007, so id order is number order.
namespace solution_flow::model::testing {

using Role = models::SolutionSegmentRole;
using Type = models::SolutionSegmentType;
using EdgeType = models::SolutionSegmentEdgeType;
using Kind = models::SolutionFlowScopeKind;

[[nodiscard]] Uuid id(int n);
[[nodiscard]] QString idText(int n);
[[nodiscard]] std::vector<Uuid> ids(std::initializer_list<int> numbers);

// A stored text of the parts and a final line break: a QString part is a
// text insert, an int part a clue embed of that clue in the direct shape.
using DeltaPart = std::variant<QString, int>;
[[nodiscard]] QString delta(std::initializer_list<DeltaPart> parts);
// [{"insert": text + "\n"}]
[[nodiscard]] QString text(const QString& plain);
// The insert value of a clue embed in the direct shape, and wrapped in a
// custom payload (a map) with an optional further entry.
[[nodiscard]] Json directEmbed(int clue);
[[nodiscard]] Json customEmbed(int clue, const std::optional<std::pair<std::string, Json>>& extra = std::nullopt);
[[nodiscard]] QString opsText(const Json& ops);

struct SegmentSpec {
    int id = 0;
    Role role = Role::branch;
    Type type = Type::logical;
    std::optional<QString> stepKey;
    std::optional<QString> conditions;
    std::vector<ClaimPtr> claims;
    std::optional<QString> derivation;
    std::optional<QString> output;
    std::optional<QString> narrative;
    std::optional<std::vector<int>> intros;
};
[[nodiscard]] SegmentPtr segment(const SegmentSpec& spec);
[[nodiscard]] EdgePtr edge(int from, int to, EdgeType type = EdgeType::next);
[[nodiscard]] std::vector<EdgePtr> chain(std::initializer_list<int> segments);

struct ClueSpec {
    int id = 0;
    QString text;
    std::vector<int> linked;
    std::optional<int> origin;
    std::optional<bool> draft;
    std::optional<QString> content;
};
[[nodiscard]] PropositionPtr clue(const ClueSpec& spec);

[[nodiscard]] EvidencePtr evidence(std::optional<int> clueId, const QString& premiseText = {},
                                   const std::optional<QString>& premiseDelta = std::nullopt,
                                   const std::optional<QString>& qualifier = std::nullopt);
[[nodiscard]] StagePtr stage(std::vector<EvidencePtr> items, std::optional<std::vector<StagePtr>> children = std::nullopt,
                             models::SolutionEvidenceRelation relation = models::SolutionEvidenceRelation::all);
[[nodiscard]] ClaimPtr claim(std::vector<StagePtr> stages, std::optional<int> target = std::nullopt);
// A logical segment that passes every segment check: a claim with a target
// and a derivation.
[[nodiscard]] SegmentPtr completeSegment(int n, const std::optional<QString>& stepKey = std::nullopt);

struct FlowSpec {
    std::vector<SegmentPtr> segments;
    std::vector<EdgePtr> edges;
    std::optional<Ledger> ledger;
    Kind kind = Kind::problem;
    QString scopeRefId = QStringLiteral("p1");
};
[[nodiscard]] FlowPtr flow(FlowSpec spec);

// "stem-analysis:" + a fixed id, for a head segment that is the stem segment.
[[nodiscard]] QString stemKey();

// A flow from tests/solution_flow/model/fixtures/<name>.json.
[[nodiscard]] FlowPtr loadFlow(const QString& name);

[[nodiscard]] const models::SolutionSegment& segmentOf(const FlowPtr& flow, int n);
[[nodiscard]] const models::SolutionProposition* clueOf(const FlowPtr& flow, int n);
// Every edge as "from->to:type" with small numbers.
[[nodiscard]] std::vector<QString> edgeTexts(const FlowPtr& flow);
[[nodiscard]] std::vector<QString> edgeTexts(const std::vector<EdgePtr>& edges);
// The small number of an id made by id().
[[nodiscard]] int numberOf(const Uuid& id);

}  // namespace solution_flow::model::testing
