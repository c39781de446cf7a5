/*
 * Builds flows whose wording and shape are written out by hand, while the seed decides only the
 * ids. Pieces draws those ids and makes the insert operations of a text; segment, edge and
 * proposition turn them into model objects. buildShowcaseFlow assembles fifteen segments and also
 * hands back the ids of some of them, and buildWarningFlow assembles two. introduceCitedClues
 * takes a finished flow and makes its segments introduce the clues they cite.
 */
#include "support/solution_flow/showcase_flow_builder.h"

#include "content/format/math_embed_data.h"
#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "content/format/table_embed_data.h"
#include "platform/json/json.h"

#include <vector>

namespace testing_support {

// The value under "proposition" is JSON text and not a nested object, so a reader has to decode it
// once more to reach the id. The words are not looked up by id: the caller has to pass the
// ledger's wording for the two to agree.
platform::json::Json clueEmbedInsert(const protocol::Uuid& id, const QString& words) {
    platform::json::Json data = platform::json::Json::object();
    data["id"] = id.toString().toStdString();
    data["plainText"] = words.toStdString();
    data["text"] = words.toStdString();
    data["contentDelta"] = nullptr;
    return platform::json::Json::object(
        {{"insert", platform::json::Json::object({{"proposition", content::format::encodeJsonText(data).toStdString()}})}});
}

namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// Makes the operations of a delta. The generator moves on in uuid(), formula() and table(), each
// of which takes one id; text(), clue() and delta() are static and draw nothing. Adding a formula
// thus changes the ids drawn after it.
class Pieces {
public:
    explicit Pieces(std::uint32_t seed) : random_(seed) {}

    Uuid uuid() {
        std::uniform_int_distribution<int> byte(0, 255);
        std::array<std::uint8_t, 16> bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random_));
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
        QString hex;
        // Pads to two digits, so a byte of 7 gives "07". Without the zero the text would have
        // fewer than 32 digits and the cuts below would fall in the wrong places.
        for (const auto b : bytes) hex += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
        return Uuid::parse(hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' +
                           hex.mid(20));
    }

    static Json text(const QString& run) { return Json::object({{"insert", run.toStdString()}}); }
    Json formula(const QString& latex) {
        return Json::object(
            {{"insert", content::format::buildMathCustomEmbedValue(latex, std::nullopt, std::nullopt, uuid().toString())}});
    }
    static Json clue(const Uuid& id, const QString& words) { return clueEmbedInsert(id, words); }
    Json table(const std::vector<std::vector<QString>>& cells) {
        content::format::TableEmbedData data;
        data.id = uuid().toString();
        for (const auto& row : cells) {
            content::format::TableRow tableRow;
            for (const auto& cell : row)
                tableRow.cells.push_back({.runs = {content::format::TableTextRun{.text = cell, .attributes = {}}}});
            data.rows.push_back(std::move(tableRow));
        }
        // The table is JSON text inside an object that is itself turned into text, so a reader
        // decodes "custom" first and "table" after it.
        const std::string payload = platform::json::encode(Json::object({{"table", data.encode().toStdString()}}));
        return Json::object({{"insert", Json::object({{"custom", payload}})}});
    }
    // Adds the closing newline as an operation of its own, so callers leave it out. An empty list
    // gives a delta with just that newline.
    static QString delta(std::vector<Json> ops) {
        Json list = Json::array();
        for (auto& op : ops) list.push_back(std::move(op));
        list.push_back(text(QStringLiteral("\n")));
        return QString::fromStdString(platform::json::encode(list));
    }

private:
    std::mt19937 random_;
};

// A text passed as nullopt stays unset, and an empty intros list likewise leaves propositionIds
// unset. The ids are random, so sorting them loses the order in which the caller listed the clues;
// repeats are kept.
Ptr<SolutionSegment> segment(const Uuid& id, SolutionSegmentType type, std::optional<QString> stepKey,
                             std::optional<QString> derivation, std::optional<QString> output,
                             std::optional<QString> narrative, std::vector<Uuid> intros = {},
                             std::vector<Ptr<SolutionMatchClaim>> claims = {},
                             SolutionSegmentRole role = SolutionSegmentRole::branch) {
    std::sort(intros.begin(), intros.end());
    return SolutionSegment::create({.id = id,
                                    .role = role,
                                    .type = type,
                                    .matchClaims = std::move(claims),
                                    .derivationDelta = std::move(derivation),
                                    .outputDelta = std::move(output),
                                    .narrativeDelta = std::move(narrative),
                                    .propositionIds = intros.empty() ? std::nullopt : std::optional(intros),
                                    .stepKey = std::move(stepKey)});
}

Ptr<SolutionSegmentEdge> edge(const Uuid& from, const Uuid& to,
                              SolutionSegmentEdgeType type = SolutionSegmentEdgeType::next) {
    return SolutionSegmentEdge::create({.fromSegmentId = from, .toSegmentId = to, .edgeType = type});
}

// Callers may list the linked segments in any order, but have to keep them in step with the intros
// of those segments, as nothing here compares the two.
Ptr<SolutionProposition> proposition(const Uuid& id, const QString& text, std::vector<Uuid> linked,
                                     std::optional<Uuid> origin, std::optional<QString> content = std::nullopt) {
    std::sort(linked.begin(), linked.end());
    return SolutionProposition::create({.id = id,
                                        .text = text,
                                        .linkedSegmentIds = std::move(linked),
                                        .originSegmentId = origin,
                                        .contentDelta = std::move(content)});
}

}  // namespace

ShowcaseFlow buildShowcaseFlow(const ShowcaseFlowInputs& inputs) {
    Pieces p(inputs.seed);
    ShowcaseFlow out;
    std::vector<Uuid> ids;
    // All segment and clue ids are drawn before any text. A formula or table added further down
    // therefore leaves them alone for a given seed and changes only embed ids and the flow's id.
    for (int i = 0; i < 15; ++i) ids.push_back(p.uuid());
    const Uuid c1 = p.uuid(), c2 = p.uuid(), c3 = p.uuid(), c4 = p.uuid(), c5 = p.uuid();
    // These positions follow the order of the segments below. A segment inserted in between means
    // new numbers here, in the edges and in the ledger.
    out.stemSegment = ids[0];
    out.parallelA = ids[2];
    out.parallelB = ids[3];
    out.emptyMerge = ids[5];
    out.linkedClaimSegment = ids[6];
    out.tokenClaimSegment = ids[7];
    out.citedClue = c1;
    out.hostClue = c4;
    const QString w1 = QStringLiteral("小球从静止释放，光滑轨道");
    const QString w2 = QStringLiteral("轨道最低点速度为 v");
    const QString w3 = QStringLiteral("求小球对轨道的压力");

    std::vector<Ptr<SolutionSegment>> segments;
    // The stem has its words in the narrative text although its type is logical. It introduces c1,
    // c2 and c3 but cites only c2.
    segments.push_back(segment(
        ids[0], SolutionSegmentType::logical, QStringLiteral("stem-analysis:") + inputs.contentId, std::nullopt,
        std::nullopt,
        Pieces::delta({Pieces::text(QStringLiteral("题干给出三条关键信息：释放条件、最低点速度与所求压力。")),
                       Pieces::clue(c2, w2)}),
        {c1, c2, c3}, {}, SolutionSegmentRole::main));
    segments.push_back(segment(
        ids[1], SolutionSegmentType::logical, QStringLiteral("step:1"),
        Pieces::delta({Pieces::text(QStringLiteral("由")), Pieces::clue(c1, w1),
                       Pieces::text(QStringLiteral("，只有重力做功，机械能守恒：")),
                       p.formula(QStringLiteral("mgh=\\frac{1}{2}mv^2"))}),
        Pieces::delta({Pieces::text(QStringLiteral("最低点速度 ")), p.formula(QStringLiteral("v=\\sqrt{2gh}"))}),
        std::nullopt, {c1}));
    segments.push_back(segment(
        ids[2], SolutionSegmentType::logical, QStringLiteral("step:2"),
        Pieces::delta({Pieces::text(QStringLiteral("在最低点，")), Pieces::clue(c1, w1),
                       Pieces::text(QStringLiteral("，向心力由支持力与重力的合力提供：")),
                       p.formula(QStringLiteral("N-mg=m\\frac{v^2}{R}"))}),
        Pieces::delta({p.formula(QStringLiteral("N=mg+\\frac{mv^2}{R}"))}), std::nullopt, {c1}));
    segments.push_back(segment(
        ids[3], SolutionSegmentType::logical, QStringLiteral("step:2"),
        Pieces::delta({Pieces::text(QStringLiteral("列出已知量：")),
                       p.table({{QStringLiteral("量"), QStringLiteral("数值")},
                                {QStringLiteral("h"), QStringLiteral("0.8 m")},
                                {QStringLiteral("R"), QStringLiteral("0.4 m")}})}),
        Pieces::delta({Pieces::text(QStringLiteral("代入得 v = 4 m/s"))}), std::nullopt));
    segments.push_back(segment(ids[4], SolutionSegmentType::narrative, QStringLiteral("step:3"), std::nullopt,
                               std::nullopt,
                               Pieces::delta({Pieces::text(QStringLiteral(
                                   "小结：先用能量求速度，再用牛顿第二定律求力，是这类题的常规顺序。"))})));
    // Has no texts, clues or claims, only a role and a step key. The merge edges end at ids[4];
    // this segment follows it by a plain next edge.
    segments.push_back(segment(ids[5], SolutionSegmentType::logical, QStringLiteral("step:4"), std::nullopt,
                               std::nullopt, std::nullopt, {}, {}, SolutionSegmentRole::merge));
    // The two claims name their targets in different ways: this one by node id, tokenClaim by
    // token, title and kind with no node id. Both have an empty list of stages.
    const auto linkedClaim = SolutionMatchClaim::create(
        {.targetSubtypeNodeId = inputs.childProblemId, .stages = std::vector<Ptr<SolutionEvidenceStage>>{}});
    // Introduces c4 as well, which no segment's text cites. The ledger gives c4 a content delta
    // that cites c1, so it is a clue with a clue inside.
    segments.push_back(segment(
        ids[6], SolutionSegmentType::logical, QStringLiteral("step:5"),
        Pieces::delta({Pieces::text(QStringLiteral("由牛顿第三定律，")), Pieces::clue(c3, w3),
                       Pieces::text(QStringLiteral("与支持力等大反向。"))}),
        Pieces::delta({p.formula(QStringLiteral("N'=N=3mg"))}), std::nullopt, {c3, c4}, {linkedClaim}));
    const auto tokenClaim = SolutionMatchClaim::create({.targetNodeToken = QStringLiteral("tok-energy-circle"),
                                                        .targetNodeTitle = QStringLiteral("竖直圆周运动的临界问题"),
                                                        .targetNodeKind = ServerNodeKind::problem,
                                                        .stages = std::vector<Ptr<SolutionEvidenceStage>>{}});
    segments.push_back(segment(ids[7], SolutionSegmentType::logical, QStringLiteral("step:6"),
                               Pieces::delta({Pieces::text(QStringLiteral("若轨道不光滑，需加入摩擦力做功：")),
                                              p.formula(QStringLiteral("mgh-W_f=\\frac{1}{2}mv^2"))}),
                               std::nullopt, std::nullopt, {c5}, {tokenClaim}));
    segments.push_back(segment(ids[8], SolutionSegmentType::narrative, QStringLiteral("step:7"), std::nullopt,
                               std::nullopt,
                               Pieces::delta({Pieces::text(QStringLiteral("拓展：把圆轨道换成斜面，方法仍然适用。"))})));
    segments.push_back(segment(
        ids[9], SolutionSegmentType::logical, QStringLiteral("step:8"),
        Pieces::delta({Pieces::text(QStringLiteral("回到")), Pieces::clue(c1, w1),
                       Pieces::text(QStringLiteral("，检验能量是否守恒："))}),
        Pieces::delta({p.formula(QStringLiteral("E_k+E_p=\\text{const}"))}), std::nullopt, {c1}));
    // Plain steps that carry the numbering on: i = 10 gives the key step:9 and the words for step
    // 1, i = 14 gives step:13 and step 5. Only the last one has an output, the final answer.
    for (int i = 10; i < 15; ++i)
        segments.push_back(segment(ids[static_cast<std::size_t>(i)], SolutionSegmentType::logical,
                                   QStringLiteral("step:%1").arg(i - 1),
                                   Pieces::delta({Pieces::text(QStringLiteral("第 %1 步：整理单位并检验结果的合理性。").arg(i - 9))}),
                                   i == 14 ? std::optional(Pieces::delta({Pieces::text(QStringLiteral("答：压力为 3mg，方向竖直向下。"))}))
                                           : std::nullopt,
                                   std::nullopt));

    // The flow forks after ids[1] and joins again at ids[4]; the rest is a single line. Every
    // segment except ids[0] has an incoming edge, so the stem is the only head.
    std::vector<Ptr<SolutionSegmentEdge>> edges{edge(ids[0], ids[1]),
                                                edge(ids[1], ids[2], SolutionSegmentEdgeType::branch),
                                                edge(ids[1], ids[3], SolutionSegmentEdgeType::branch),
                                                edge(ids[2], ids[4], SolutionSegmentEdgeType::merge),
                                                edge(ids[3], ids[4], SolutionSegmentEdgeType::merge),
                                                edge(ids[4], ids[5]),
                                                edge(ids[5], ids[6])};
    for (std::size_t i = 6; i + 1 < ids.size(); ++i) edges.push_back(edge(ids[i], ids[i + 1]));

    // The linked segments of a clue are exactly those whose intros name it, and the origin is the
    // first of them: ids[0] and ids[6] introduce c3, so both are listed and ids[0] is its origin.
    // A change to intros above needs the same change here.
    std::vector<Ptr<SolutionProposition>> ledger{
        proposition(c1, w1, {ids[0], ids[1], ids[2], ids[9]}, ids[0]),
        proposition(c2, w2, {ids[0]}, ids[0]),
        proposition(c3, w3, {ids[0], ids[6]}, ids[0]),
        proposition(c4, QStringLiteral("系统机械能守恒"), {ids[6]}, ids[6],
                    Pieces::delta({Pieces::text(QStringLiteral("因为")), Pieces::clue(c1, w1),
                                   Pieces::text(QStringLiteral("，系统机械能守恒"))})),
        proposition(c5, QStringLiteral("摩擦力做负功"), {ids[7]}, ids[7]),
    };
    out.flow = SolutionFlow::create({.id = p.uuid(),
                                     .scopeKind = SolutionFlowScopeKind::problem,
                                     .scopeRefId = inputs.contentId,
                                     .segments = std::move(segments),
                                     .edges = std::move(edges),
                                     .refs = std::vector<Ptr<SolutionFlowNodeRef>>{},
                                     .propositionLedger = std::move(ledger)});
    return out;
}

Ptr<SolutionFlow> buildWarningFlow(const QString& contentId, std::uint32_t seed) {
    Pieces p(seed);
    const Uuid s0 = p.uuid(), s1 = p.uuid(), placed = p.uuid(), unplaced = p.uuid();
    std::vector<Ptr<SolutionSegment>> segments{
        segment(s0, SolutionSegmentType::logical, QStringLiteral("stem-analysis:") + contentId, std::nullopt,
                std::nullopt, std::nullopt, {placed}, {}, SolutionSegmentRole::main),
        segment(s1, SolutionSegmentType::logical, QStringLiteral("step:1"),
                Pieces::delta({Pieces::text(QStringLiteral("由")), Pieces::clue(placed, QStringLiteral("匀加速直线运动")),
                               Pieces::text(QStringLiteral("列式：")), p.formula(QStringLiteral("x=v_0t+\\frac12at^2"))}),
                std::nullopt, std::nullopt, {placed})};
    // proposition() has no parameter for isUnplacedDraft, so the second clue is created directly.
    // It has no linked segments and no origin, and neither segment introduces or cites it.
    std::vector<Ptr<SolutionProposition>> ledger{
        proposition(placed, QStringLiteral("匀加速直线运动"), {s0, s1}, s0),
        SolutionProposition::create({.id = unplaced,
                                     .text = QStringLiteral("初速度为零"),
                                     .linkedSegmentIds = std::vector<Uuid>{},
                                     .isUnplacedDraft = true})};
    return SolutionFlow::create({.id = p.uuid(),
                                 .scopeKind = SolutionFlowScopeKind::problem,
                                 .scopeRefId = contentId,
                                 .segments = std::move(segments),
                                 .edges = std::vector{edge(s0, s1)},
                                 .refs = std::vector<Ptr<SolutionFlowNodeRef>>{},
                                 .propositionLedger = std::move(ledger)});
}

namespace {

// Walks the stages depth first and appends clue ids from two places, an item's own propositionId
// and the embeds in its premise. A clue can turn up more than once; introduceCitedClues removes
// the repeats.
void collectStage(const SolutionEvidenceStage& stage, std::vector<Uuid>& ids) {
    for (const auto& item : stage.evidences()) {
        if (item->propositionId()) ids.push_back(*item->propositionId());
        for (const auto& id : content::format::propositionIdsInDeltaJson(item->premiseDelta()))
            ids.push_back(Uuid::parse(id));
    }
    if (stage.childStages())
        for (const auto& child : *stage.childStages()) collectStage(*child, ids);
}

}  // namespace

// Only the segments are replaced in the copy; the linkedSegmentIds of the ledger are not
// recomputed here.
Ptr<SolutionFlow> introduceCitedClues(const Ptr<SolutionFlow>& flow) {
    std::vector<Ptr<SolutionSegment>> segments;
    for (const auto& segment : flow->segments()) {
        // Starts from what the segment already introduces, so a clue that is introduced but not
        // cited stays in.
        std::vector<Uuid> ids = segment->propositionIds().value_or(std::vector<Uuid>{});
        // A text field missing from this list is not searched, so a new one that can hold clue
        // embeds has to be added.
        for (const auto& field : {segment->derivationDelta(), segment->outputDelta(), segment->narrativeDelta(),
                                  segment->currentConditionsDelta()})
            for (const auto& id : content::format::propositionIdsInDeltaJson(field)) ids.push_back(Uuid::parse(id));
        for (const auto& claim : segment->matchClaims())
            for (const auto& stage : claim->stages()) collectStage(*stage, ids);
        // An existing a with b cited in two texts gives a, b, b, and after these two steps a, b.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // A segment without clues is reused as it is, so its propositionIds are not replaced by an
        // empty list.
        segments.push_back(ids.empty() ? segment : segment->copyWith({.propositionIds = ids}));
    }
    return flow->copyWith({.segments = segments});
}

}  // namespace testing_support
