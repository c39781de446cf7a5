/*
 * Builds a whole solution flow from one std::mt19937, so what each draw yields depends on the
 * draws made before it. Clue ids and the ledger come first, then the split into layers, the
 * segment ids, the segments, the edges and last the flow's own ids. Segments are tracked by index
 * into one list of ids, and indexes grow from layer to layer. Adding, removing or moving a draw
 * changes what follows it for the same seed, so a new draw disturbs least near the end.
 */
#include "support/solution_flow/seeded_flow_builder.h"

#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <QString>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// Each of these characters is one QChar and three bytes in UTF-8. chineseText indexes by QChar and
// divides byte counts by three, so anything added here has to keep to that.
const QString kHanzi = QStringLiteral("已知条件求证由此可得因为所以函数图像交点坐标方程组解集合区间单调递增递减导数极值最值面积体积概率");

// Ids from the generator, so that the same seed gives the same flow.
Uuid seededId(std::mt19937& random) {
    Uuid::Bytes bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random() & 0xff);
    // Sets the version 4 and variant bits of a random UUID and leaves the other bits as drawn:
    // 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    return Uuid(bytes);
}

QString chineseText(std::mt19937& random, int minBytes, int maxBytes) {
    // minBytes must not exceed maxBytes, as the distribution requires. The division below rounds
    // down, so 100 bytes give 33 characters, and fewer than 3 bytes give an empty text.
    const int bytes = std::uniform_int_distribution<int>(minBytes, maxBytes)(random);
    QString text;
    for (int i = 0; i < bytes / 3; ++i) text += kHanzi.at(static_cast<qsizetype>(random() % kHanzi.size()));
    return text;
}

Json clueEmbed(const Uuid& clue) {
    Json data = Json::object();
    data["id"] = clue.toUtf8();
    data["plainText"] = "线索";
    data["text"] = "线索";
    data["contentDelta"] = nullptr;
    return Json{{"proposition", platform::json::encode(data)}};
}

// Chinese text of minBytes to maxBytes with up to `embeds` clue embeds
// between its pieces.
QString richText(std::mt19937& random, const std::vector<Uuid>& clues, int embeds, std::vector<Uuid>* cited,
                 int minBytes = 100, int maxBytes = 400) {
    Json ops = Json::array();
    // With no clues the count is 0, which also keeps the modulo by clues.size() from dividing by
    // zero.
    const int count = clues.empty() ? 0 : std::uniform_int_distribution<int>(0, embeds)(random);
    // The drawn size is shared by count + 1 pieces and leaves the embeds out: 300 bytes with 2
    // embeds make three pieces of 100 bytes, or 33 characters each.
    const int pieceBytes = std::uniform_int_distribution<int>(minBytes, maxBytes)(random) / (count + 1);
    for (int i = 0; i < count; ++i) {
        ops.push_back(Json{{"insert", chineseText(random, pieceBytes, pieceBytes)}});
        // Picks are independent, so one text can cite a clue twice and cited can hold duplicates,
        // which buildSeededFlow removes.
        const Uuid& clue = clues[random() % clues.size()];
        ops.push_back(Json{{"insert", clueEmbed(clue)}});
        if (cited) cited->push_back(clue);
    }
    ops.push_back(Json{{"insert", chineseText(random, pieceBytes, pieceBytes) + QLatin1Char('\n')}});
    return QString::fromStdString(platform::json::encode(ops));
}

// Appends to cited both the clue an item names in propositionId and those embedded in the
// premises, so that the segment can introduce them all. The child stage is built first and so
// draws first.
Ptr<SolutionMatchClaim> firstClaim(std::mt19937& random, const std::vector<Uuid>& clues, std::vector<Uuid>& cited) {
    const auto item = [&](bool namesClue) {
        std::optional<Uuid> clue;
        if (namesClue && !clues.empty()) {
            clue = clues[random() % clues.size()];
            cited.push_back(*clue);
        }
        return SolutionEvidenceItem::create({.premiseSource = SolutionEvidencePremiseSource::currentConditions,
                                             .premiseText = chineseText(random, 30, 60),
                                             .ruleOrActionText = QString(),
                                             .intermediateConclusionText = QString(),
                                             // Premises are short condition phrases.
                                             .premiseDelta = richText(random, clues, 1, &cited, 30, 90),
                                             .propositionId = clue});
    };
    auto child = SolutionEvidenceStage::create({.relation = SolutionEvidenceRelation::any, .evidences = {item(false)}});
    auto top = SolutionEvidenceStage::create({.relation = SolutionEvidenceRelation::all,
                                              .evidences = {item(true), item(false)},
                                              .childStages = std::vector{child}});
    return SolutionMatchClaim::create({.targetSubtypeNodeId = seededId(random), .stages = {top}});
}

}  // namespace

Ptr<SolutionFlow> buildSeededFlow(const SeededFlowSpec& spec) {
    std::mt19937 random(spec.seed);
    // Zero or a negative count gives a flow of one stem segment, with no clues and no edges.
    const int n = std::max(1, spec.segments);

    std::vector<Uuid> clueIds;
    for (int i = 0; i < n / 2; ++i) clueIds.push_back(seededId(random));
    std::vector<Ptr<SolutionProposition>> ledger;
    for (std::size_t i = 0; i < clueIds.size(); ++i) {
        // Some clues cite earlier ones in their content.
        const bool cites = i > 0 && random() % 4 == 0;
        // Only clues before this one can be cited, so citations in the ledger never form a cycle.
        // A clue chosen to cite still gets 0 or 1 embeds, so about one in eight ends up with one.
        const std::vector<Uuid> earlier(clueIds.begin(), clueIds.begin() + static_cast<std::ptrdiff_t>(i));
        ledger.push_back(SolutionProposition::create(
            {.id = clueIds[i],
             .text = chineseText(random, 12, 45),
             .linkedSegmentIds = std::vector<Uuid>{},
             .contentDelta = cites ? richText(random, earlier, 1, nullptr) : richText(random, {}, 0, nullptr)}));
    }

    // Layers of one to three segments; the first is the stem head.
    std::vector<std::vector<int>> layers;
    // The inner loop advances placed, so a layer holds consecutive indexes, and std::min cuts the
    // last layer to fit. With n = 5 and draws of 3 and 2 the layers are {0}, {1, 2, 3} and {4}.
    for (int placed = 0; placed < n;) {
        const int size = placed == 0 ? 1 : std::min(n - placed, std::uniform_int_distribution<int>(1, 3)(random));
        layers.emplace_back();
        for (int i = 0; i < size; ++i) layers.back().push_back(placed++);
    }
    std::vector<Uuid> ids;
    for (int i = 0; i < n; ++i) ids.push_back(seededId(random));

    std::vector<Ptr<SolutionSegment>> segments;
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        const QString stepKey = layer == 0 ? QStringLiteral("stem-analysis:") + seededId(random).toString()
                                           : seededId(random).toString();
        for (const int index : layers[layer]) {
            const Uuid& id = ids[static_cast<std::size_t>(index)];
            // The stem draws nothing here, and the layer tests below keep it out of the merge
            // case. Elsewhere 0 gives a merge segment, 1 and 2 a narrative one, and 3 to 19 one
            // with a claim, a derivation and an output.
            const int kind = layer == 0 ? 0 : static_cast<int>(random() % 20);
            if (kind == 0 && layer > 0) {
                // An empty merge segment.
                segments.push_back(SolutionSegment::create({.id = id,
                                                            .role = SolutionSegmentRole::merge,
                                                            .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{},
                                                            .stepKey = stepKey}));
                continue;
            }
            std::vector<Uuid> cited;
            if (kind <= 2 && layer > 0) {
                segments.push_back(SolutionSegment::create({.id = id,
                                                            .role = SolutionSegmentRole::branch,
                                                            .type = SolutionSegmentType::narrative,
                                                            .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{},
                                                            .narrativeDelta = richText(random, clueIds, 3, &cited),
                                                            .stepKey = stepKey}));
                continue;
            }
            std::vector<Ptr<SolutionMatchClaim>> claims;
            if (layer > 0) claims.push_back(firstClaim(random, clueIds, cited));
            // Both texts are built ahead of the fields, because cited must be complete when
            // introduced is taken from it.
            const QString derivation = richText(random, clueIds, 3, &cited);
            const QString output = richText(random, clueIds, 3, &cited);
            // Most segments introduce what they cite; the rest leave must-fix
            // references for the checks to find.
            std::vector<Uuid> introduced;
            if (random() % 5 != 0) introduced = cited;
            // std::unique drops only adjacent repeats, hence the sort: b, a, b becomes a, b.
            std::sort(introduced.begin(), introduced.end());
            introduced.erase(std::unique(introduced.begin(), introduced.end()), introduced.end());
            SolutionSegment::Fields fields{.id = id,
                                           .role = layer == 0 ? SolutionSegmentRole::main : SolutionSegmentRole::branch,
                                           .matchClaims = claims,
                                           .derivationDelta = derivation,
                                           .outputDelta = output,
                                           .stepKey = stepKey};
            // With nothing to introduce the field stays unset and does not become an empty list.
            if (!introduced.empty()) fields.propositionIds = introduced;
            segments.push_back(SolutionSegment::create(std::move(fields)));
        }
    }

    std::vector<Ptr<SolutionSegmentEdge>> edges;
    for (std::size_t layer = 0; layer + 1 < layers.size(); ++layer) {
        // Edges reach at most two layers ahead, cut off at the end: of layers 0 to 3, layer 2 can
        // only reach layer 3. As each edge goes to a later layer, no cycle can form.
        const std::size_t last = std::min(layers.size() - 1, layer + 2);
        std::vector<int> later;
        for (std::size_t next = layer + 1; next <= last; ++next)
            later.insert(later.end(), layers[next].begin(), layers[next].end());
        // With edgesPerSegment at 0 this adds nothing, and the pass further down links the layers
        // on its own.
        for (const int from : layers[layer])
            for (int k = 0; k < spec.edgesPerSegment; ++k) {
                // The first edge always goes to the next layer, so that every
                // layer is reached; duplicates are left in.
                const int to = k == 0 ? layers[layer + 1][random() % layers[layer + 1].size()]
                                      : later[random() % later.size()];
                edges.push_back(SolutionSegmentEdge::create({.fromSegmentId = ids[static_cast<std::size_t>(from)],
                                                             .toSegmentId = ids[static_cast<std::size_t>(to)],
                                                             .edgeType = SolutionSegmentEdgeType::next}));
            }
    }
    // A segment that no random edge reached would be a second head, and a
    // flow with two heads reads as the legacy shape that a cached draft is
    // fetched again for. Each one gets an edge from the layer before; no
    // random number is drawn, so the texts and other edges stay as they were.
    std::vector<bool> reached(static_cast<std::size_t>(n), false);
    std::unordered_map<Uuid, int> indexOf;
    for (int i = 0; i < n; ++i) indexOf.emplace(ids[static_cast<std::size_t>(i)], i);
    for (const auto& edge : edges) reached[static_cast<std::size_t>(indexOf.at(edge->toSegmentId()))] = true;
    // Starting at layer 1 leaves the stem without an incoming edge.
    for (std::size_t layer = 1; layer < layers.size(); ++layer)
        for (const int to : layers[layer]) {
            if (reached[static_cast<std::size_t>(to)]) continue;
            const auto& before = layers[layer - 1];
            // Spreads the sources over the layer before: with {2, 3, 4} there, unreached segments
            // 5, 6 and 7 get edges from 4, 2 and 3.
            const int from = before[static_cast<std::size_t>(to) % before.size()];
            edges.push_back(SolutionSegmentEdge::create({.fromSegmentId = ids[static_cast<std::size_t>(from)],
                                                         .toSegmentId = ids[static_cast<std::size_t>(to)],
                                                         .edgeType = SolutionSegmentEdgeType::next}));
        }
    // These two ids are the last draws, after the random edges, so edgesPerSegment changes them
    // but not the texts.
    return SolutionFlow::create({.id = seededId(random),
                                 .scopeKind = SolutionFlowScopeKind::problem,
                                 .scopeRefId = seededId(random).toString(),
                                 .segments = std::move(segments),
                                 .edges = std::move(edges),
                                 .refs = std::vector<Ptr<SolutionFlowNodeRef>>{},
                                 .propositionLedger = std::move(ledger)});
}

}  // namespace testing_support
