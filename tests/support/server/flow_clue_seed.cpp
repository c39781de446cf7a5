/*
 * Adds a fixed set of clue cases to a spectrum that already holds a showcase problem.
 * withFlowClueSeed finds the first problem with a content id, passes the flows scoped to that
 * content through withFourGroupClue, then appends a child problem with its own flow from
 * childFlow. The models are not edited in place: changes go into copied lists and copyWith
 * results, and a new EditSpectrum comes back. The helpers text, delta and with build the rich-text
 * strings and id lists, and the fixed ids of flowClueSeedIds tie nodes, contents, segments and
 * clues together.
 */
#include "support/server/flow_clue_seed.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"

#include <algorithm>

namespace testing_support {
namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// The number is padded with zeros to twelve decimal digits, so seedId(3) ends in 000000000003. The
// same number gives the same id in every run.
Uuid seedId(int n) { return Uuid::parse(QStringLiteral("f10c0000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

Json text(const QString& run) { return Json::object({{"insert", run.toStdString()}}); }

// Encodes the ops as a JSON array and closes it with a newline op, as a Quill document must end in
// one. One text op "a" becomes [{"insert":"a"},{"insert":"\n"}], so callers leave the final
// newline out.
QString delta(std::vector<Json> ops) {
    Json list = Json::array();
    for (auto& op : ops) list.push_back(std::move(op));
    list.push_back(text(QStringLiteral("\n")));
    return QString::fromStdString(platform::json::encode(list));
}

// Treats the list as a set: an id already present is not added twice, and the result is sorted in
// either case. With a < b < c, adding b to {c, a} gives {a, b, c}. The caller's order is therefore
// not kept.
std::vector<Uuid> with(std::vector<Uuid> ids, const Uuid& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The first problem with content, whose flow is the 15-segment showcase.
Ptr<ServerNode> firstProblem(const std::vector<Ptr<ServerNode>>& nodes) {
    const auto at = std::find_if(nodes.begin(), nodes.end(), [](const Ptr<ServerNode>& node) {
        // The empty check must come before front(). A match guarantees a first problem with a
        // content id, which withFlowClueSeed dereferences without checking again.
        return node->kind() == ServerNodeKind::problem && !node->problems().empty() &&
               node->problems().front()->contentId();
    });
    return at == nodes.end() ? nullptr : *at;
}

// The showcase's clue cited most (by cards and by another clue's content)
// gains a hit condition and a premise embed in the step whose claim links a
// problem, and the ledger an unplaced clue.
Ptr<SolutionFlow> withFourGroupClue(const Ptr<SolutionFlow>& flow, const FlowClueSeedIds& ids) {
    // value_or returns a temporary here, and binding it to a const reference keeps it alive to the
    // end of the function. A flow without a ledger reads as an empty one and is returned
    // unchanged.
    const auto& ledger = flow->propositionLedger().value_or(std::vector<Ptr<SolutionProposition>>{});
    if (ledger.empty()) return flow;
    // The clue is chosen by its position as first ledger entry; citations are not counted here.
    // Reordering the showcase's ledger would move the seed to another clue.
    const auto cited = ledger.front();
    std::vector<Ptr<SolutionSegment>> segments = flow->segments();
    const auto claimStep = std::find_if(segments.begin(), segments.end(), [](const Ptr<SolutionSegment>& segment) {
        // Just the first claim of a step is looked at, since that is the one rewritten below.
        // Without a step whose first claim has a target, the flow is returned as it came.
        return !segment->matchClaims().empty() && segment->matchClaims().front()->targetSubtypeNodeId();
    });
    if (claimStep == segments.end()) return flow;
    // This evidence names the clue by propositionId, while the next one carries it solely as an
    // embed within premiseDelta. The two cover separate ways of citing the same clue.
    const auto condition = SolutionEvidenceItem::create(
        {.premiseSource = SolutionEvidencePremiseSource::currentConditions,
         .premiseText = cited->text(),
         .ruleOrActionText = QStringLiteral("机械能守恒定律"),
         .intermediateConclusionText = QStringLiteral("最低点速度可求"),
         .propositionId = cited->id()});
    // premiseText repeats in plain words what premiseDelta says with the embed, so both must be
    // changed together.
    const auto premise = SolutionEvidenceItem::create(
        {.premiseSource = SolutionEvidencePremiseSource::manualInput,
         .premiseText = QStringLiteral("由") + cited->text() + QStringLiteral("，轨道对小球不做功"),
         .ruleOrActionText = QStringLiteral("牛顿第二定律"),
         .intermediateConclusionText = QStringLiteral("支持力与重力的合力提供向心力"),
         .premiseDelta = delta({text(QStringLiteral("由")), clueEmbedInsert(cited->id(), cited->text()),
                                text(QStringLiteral("，轨道对小球不做功"))})});
    // A copy of the claims, so the original segment keeps its own. The first claim receives a
    // stage list holding just the new stage, in which both evidences are required by the relation
    // `all`.
    auto claims = (*claimStep)->matchClaims();
    claims.front() = claims.front()->copyWith(
        {.stages = std::vector{SolutionEvidenceStage::create(
             {.relation = SolutionEvidenceRelation::all, .evidences = std::vector{condition, premise}})}});
    // The step introduces what its conditions cite, so the flow stays savable.
    *claimStep = (*claimStep)->copyWith(
        {.matchClaims = std::move(claims),
         .propositionIds = with((*claimStep)->propositionIds().value_or(std::vector<Uuid>{}), cited->id())});
    // The copy's front is still the entry behind `cited`, so the edited clue takes its old place
    // in the ledger.
    std::vector<Ptr<SolutionProposition>> clues = ledger;
    // The link is kept on both sides: the step lists the clue in propositionIds, and the clue
    // lists the step in linkedSegmentIds. with() leaves a link that exists already single.
    clues.front() = cited->copyWith({.linkedSegmentIds = with(cited->linkedSegmentIds(), (*claimStep)->id())});
    // What makes this clue unplaced is the empty segment list together with the draft flag; no
    // segment is given its id.
    clues.push_back(SolutionProposition::create({.id = ids.unplacedClue,
                                                 .text = QStringLiteral("轨道半径 R 未直接给出"),
                                                 .linkedSegmentIds = std::vector<Uuid>{},
                                                 .isUnplacedDraft = true}));
    return flow->copyWith({.segments = std::move(segments), .propositionLedger = std::move(clues)});
}

// The child's flow: the stem analysis introduces the clue, the next step
// cites it in its derivation without introducing it.
Ptr<SolutionFlow> childFlow(const FlowClueSeedIds& ids) {
    // Shared by the embed in the step and the ledger entry, so the quoted clue and its stored text
    // stay equal.
    const QString words = QStringLiteral("轨道粗糙，摩擦因数为 μ");
    // Listing the clue in propositionIds is what introduces it. The ledger entry below agrees by
    // naming this segment as its origin and single link.
    const auto stem = SolutionSegment::create(
        {.id = ids.childStem,
         .role = SolutionSegmentRole::main,
         .type = SolutionSegmentType::logical,
         .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{},
         .narrativeDelta = delta({text(QStringLiteral("与例1相比，轨道不再光滑。"))}),
         .propositionIds = std::vector{ids.childClue},
         .stepKey = QStringLiteral("stem-analysis:") + ids.childContent.toString()});
    // The derivation embeds the clue while propositionIds stays empty. That gap is the case being
    // seeded: filling the list would remove the finding.
    const auto step = SolutionSegment::create(
        {.id = ids.childStep,
         .role = SolutionSegmentRole::branch,
         .type = SolutionSegmentType::logical,
         .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{},
         .derivationDelta = delta({text(QStringLiteral("因为")), clueEmbedInsert(ids.childClue, words),
                                   text(QStringLiteral("，摩擦力做负功，动能定理：mgh - W_f = ½mv²"))}),
         .outputDelta = delta({text(QStringLiteral("最低点速度小于 √(2gh)"))}),
         .propositionIds = std::vector<Uuid>{},
         .stepKey = QStringLiteral("step:1")});
    // The scope is the child's content id as a string, which must equal the contentId given to the
    // child problem in withFlowClueSeed for the flow to belong to it.
    return SolutionFlow::create(
        {.id = ids.childFlow,
         .scopeKind = SolutionFlowScopeKind::problem,
         .scopeRefId = ids.childContent.toString(),
         .segments = std::vector{stem, step},
         .edges = std::vector{SolutionSegmentEdge::create(
             {.fromSegmentId = ids.childStem, .toSegmentId = ids.childStep, .edgeType = SolutionSegmentEdgeType::next})},
         .refs = std::vector<Ptr<SolutionFlowNodeRef>>{},
         .propositionLedger = std::vector{SolutionProposition::create({.id = ids.childClue,
                                                                        .text = words,
                                                                        .linkedSegmentIds = std::vector{ids.childStem},
                                                                        .originSegmentId = ids.childStem})}});
}

}  // namespace

FlowClueSeedIds flowClueSeedIds() {
    // Each number is used once, so the seven ids differ from one another. Repeated calls return
    // equal values, which lets a test look up the seeded parts without being handed them.
    return {.unplacedClue = seedId(1),
            .child = seedId(2),
            .childContent = seedId(3),
            .childFlow = seedId(4),
            .childStem = seedId(5),
            .childStep = seedId(6),
            .childClue = seedId(7)};
}

// Meant to be applied once to a spectrum: the child's id is added to its parent as to a set, but
// its node and flow are appended on each call. Without a suitable problem the same pointer is
// returned.
Ptr<EditSpectrum> withFlowClueSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto& spectrum = editSpectrum->spectrum();
    const auto ids = flowClueSeedIds();
    std::vector<Ptr<ServerNode>> nodes = spectrum->nodes();
    const auto holder = firstProblem(nodes);
    if (!holder) return editSpectrum;
    // Flows name their scope as a string, so the content id is converted once for the comparison
    // below.
    const QString holderContent = holder->problems().front()->contentId()->toString();
    std::vector<Ptr<SolutionFlow>> flows = spectrum->solutionFlows().value_or(std::vector<Ptr<SolutionFlow>>{});
    for (auto& flow : flows)
        if (flow->scopeRefId() == holderContent) flow = withFourGroupClue(flow, ids);
    // Appended after the loop, so the child's flow does not pass through the rewrite meant for the
    // parent's.
    flows.push_back(childFlow(ids));
    // The parent must list the id of the node appended further down; the two together place the
    // child in the tree.
    for (auto& node : nodes)
        if (node->id() == holder->id()) node = node->copyWith({.childrenIds = with(node->childrenIds(), ids.child)});
    // The child takes its author from the parent's content. A problem can have a contentId without
    // loaded content, hence the null check; the author is then left unset.
    const auto content = ProblemContent::create(
        {.id = ids.childContent,
         .content = delta({text(QStringLiteral("【变式】例1 的轨道改为粗糙轨道，摩擦因数为 μ，小球仍从高 h 处由静止释放，"
                                               "求小球在最低点对轨道的压力。"))}),
         .answer = delta({text(QStringLiteral("N = mg + m v²/R，其中 v 由动能定理求出。"))}),
         .cosIndexes = std::vector<Ptr<CosIndex>>{},
         .authUserId = holder->problems().front()->content() ? holder->problems().front()->content()->authUserId()
                                                             : std::nullopt});
    // The problem carries the content itself and its id, both from ids.childContent, so it looks
    // the same as a problem whose content was loaded.
    nodes.push_back(ServerNode::create({.id = ids.child,
                                        .childrenIds = std::vector<Uuid>{},
                                        .title = QStringLiteral("例1 变式：粗糙轨道"),
                                        .kind = ServerNodeKind::problem,
                                        .tags = std::vector<QString>{QStringLiteral("物理")},
                                        .problems = std::vector{Problem::create({.name = QStringLiteral("变式"),
                                                                                 .content = content,
                                                                                 .contentId = ids.childContent,
                                                                                 .needUpdate = false})}}));
    // Nodes and flows are replaced in one copy, so no spectrum exists that has the child without
    // its flow.
    return editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = std::move(nodes), .solutionFlows = std::move(flows)})});
}

}  // namespace testing_support
