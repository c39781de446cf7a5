/*
 * Generates a spectrum of a chosen size whose shape, ids and texts all follow from one seed.
 * buildEditSpectrum draws every node id first and lays out the tree by index arithmetic; then it
 * goes through the nodes in index order, and the Builder fills each with problems and a flow, or
 * with an intro text and its media. Violation markers and the spectrum's own texts come last. One
 * random generator serves it all, so the order of the draws is part of the result: one more, one
 * fewer or one moved changes what is drawn after it.
 */
#include "edit_spectrum_builder.h"
#include "record_shapes.h"

#include "platform/json/json.h"
#include "platform/json/json_text.h"
#include "protocol/models/moderation.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"

#include <array>
#include <random>
#include <vector>

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// Words are picked by remainder of the list's length, and their UTF-8 length decides how many ops
// delta makes, so adding or changing a word can alter every id drawn later.
constexpr std::array kWords = {
    "函数", "导数", "极值", "单调性", "参数", "不等式", "数列", "通项", "求和", "圆锥曲线", "离心率", "向量",
    "概率", "期望", "三角恒等变换", "解三角形", "立体几何", "二面角", "复数", "集合",
};

class Builder {
public:
    explicit Builder(std::uint32_t seed) : random_(seed) {}

    Uuid uuid() { return records::seededUuid(random_); }

    // Both ends are included, and `low` must not exceed `high`. The standard leaves the
    // distribution's algorithm open, so the same seed is sure to give the same values only within
    // one standard library.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    QString words(int count) {
        QString text;
        for (int i = 0; i < count; ++i) text += QString::fromUtf8(kWords[random_() % kWords.size()]);
        return text;
    }

    // A Delta document of about `bytes` bytes of JSON text: runs of Chinese
    // text with quotes, backslashes, tabs and line breaks, formulas and image
    // embeds pointing at `media`.
    QString delta(std::size_t bytes, const std::vector<QString>& media) {
        Json ops = Json::array();
        // An estimate in bytes of what has been added. The loop stops at the first op that reaches
        // `bytes`, so the text may run over by part of an op, and 0 gives an empty op list.
        std::size_t size = 0;
        std::size_t nextMedia = 0;
        while (size < bytes) {
            Json op = Json::object();
            // Of six outcomes one is an image, one a formula and four are text. Once the media are
            // used up, or when none are given, the image case falls through to the formula, which
            // then comes up two times in six.
            switch (random_() % 6) {
            case 0:
                if (nextMedia < media.size()) {
                    op["insert"] = Json::object({{"image", "cos://" + media[nextMedia++].toStdString()}});
                    break;
                }
                [[fallthrough]];
            case 1:
                op["insert"] = Json::object({{"formula", "\\frac{a}{b}+\\sqrt{x^2-1}"}});
                break;
            default: {
                // The run carries quotes, a backslash, a real tab and a line break, characters
                // that JSON has to escape, so the encoded text is longer than this string and
                // decoding has escapes to undo.
                const std::string run = platform::json::toStdString(
                    words(between(4, 30)) + QStringLiteral("，\"设\"\\t\t") + words(3) + QStringLiteral("。\n"));
                op["insert"] = run;
                if (random_() % 3 == 0) op["attributes"] = Json::object({{"bold", true}});
            }
            }
            // About the op's share of the text, without writing it twice.
            const Json& insert = op["insert"];
            // A string counts 24 plus its UTF-8 bytes, any other insert 64 in all. An answer of
            // 200 made only of formulas would take four: three give 192, still short.
            size += 24 + (insert.is_string() ? insert.get_ref<const std::string&>().size() : 40);
            ops.push_back(std::move(op));
        }
        return platform::json::toQString(platform::json::encode(Json::object({{"ops", std::move(ops)}})));
    }

    Ptr<CosIndex> media(const QString& key) {
        return CosIndex::create({.stringUuidKey = key,
                                 .stringUrl = QStringLiteral("https://cos.example.com/") + key +
                                              QStringLiteral("?q-sign-algorithm=sha1&q-signature=") +
                                              uuid().toString(),
                                 .contentType = "image/png",
                                 .fileSize = between(1000, 900000),
                                 .uploadFee = between(0, 3)});
    }

    Ptr<ProblemContent> content(const Uuid& owner) {
        std::vector<QString> keys;
        std::vector<Ptr<CosIndex>> indexes;
        // The count is drawn once, at the loop's start. Keys and indexes grow side by side, so
        // every image that delta embeds has its index; the answer gets no keys and therefore no
        // image.
        for (int i = between(2, 4); i > 0; --i) {
            keys.push_back(QStringLiteral("spectrum/") + uuid().toString() + QStringLiteral(".png"));
            indexes.push_back(media(keys.back()));
        }
        return ProblemContent::create({.id = uuid(),
                                       .content = delta(static_cast<std::size_t>(between(1024, 4096)), keys),
                                       .answer = delta(200, {}),
                                       .cosIndexes = std::move(indexes),
                                       .authUserId = owner});
    }

    // Recurses down to depth 1. flow asks for depth 3: the outer stage is `all`, the middle one
    // `any`, the innermost `all` again with no childStages. Every item of the three cites the same
    // clue.
    Ptr<SolutionEvidenceStage> stage(int depth, const Uuid& clue) {
        std::vector<Ptr<SolutionEvidenceItem>> items;
        for (int i = between(1, 2); i > 0; --i)
            items.push_back(SolutionEvidenceItem::create({.premiseSource = SolutionEvidencePremiseSource::previousOutput,
                                                          .premiseText = words(4),
                                                          .ruleOrActionText = words(2),
                                                          .intermediateConclusionText = words(3),
                                                          .propositionId = clue,
                                                          .qualifierText = words(1)}));
        std::optional<std::vector<Ptr<SolutionEvidenceStage>>> children;
        if (depth > 1) children = std::vector{stage(depth - 1, clue)};
        return SolutionEvidenceStage::create({.relation = depth % 2 ? SolutionEvidenceRelation::all
                                                                    : SolutionEvidenceRelation::any,
                                              .evidences = std::move(items),
                                              .childStages = std::move(children)});
    }

    Ptr<SolutionFlow> flow(const Uuid& ownerNode, const Uuid& contentId, const std::vector<Uuid>& children) {
        const Uuid flowId = uuid();
        std::vector<Ptr<SolutionProposition>> ledger;
        for (int i = between(2, 3); i > 0; --i)
            ledger.push_back(SolutionProposition::create(
                {.id = uuid(), .text = words(5), .linkedSegmentIds = std::vector<Uuid>{}, .contentDelta = delta(120, {})}));
        std::vector<Ptr<SolutionSegment>> segments;
        std::vector<Ptr<SolutionFlowNodeRef>> refs;
        for (int i = between(3, 5); i > 0; --i) {
            const Uuid segmentId = uuid();
            // A leaf's claim targets the node itself and takes no draw; otherwise a child is
            // picked at random, so two segments may hit the same one.
            const Uuid target = children.empty() ? ownerNode : children[random_() % children.size()];
            const Uuid clue = ledger[random_() % ledger.size()]->id();
            segments.push_back(SolutionSegment::create(
                {.id = segmentId,
                 .role = segments.empty() ? SolutionSegmentRole::main : SolutionSegmentRole::branch,
                 .currentConditionsDelta = delta(150, {}),
                 .matchClaims = {SolutionMatchClaim::create({.targetSubtypeNodeId = target,
                                                             .targetNodeTitle = words(2),
                                                             .targetNodeKind = ServerNodeKind::problem,
                                                             .stages = {stage(3, clue)}})},
                 .derivationDelta = delta(300, {}),
                 .outputDelta = delta(100, {}),
                 .todoCount = between(0, 2),
                 .propositionIds = std::vector{clue},
                 .stepKey = QStringLiteral("stem-analysis:") + uuid().toString()}));
            if (!children.empty())
                refs.push_back(SolutionFlowNodeRef::create({.id = uuid(),
                                                            .flowId = flowId,
                                                            .ownerNodeId = ownerNode,
                                                            .refParentSegmentId = segmentId,
                                                            .refedNodeId = target}));
        }
        return records::problemFlow(flowId, contentId, std::move(segments), std::move(refs), std::move(ledger));
    }

private:
    std::mt19937 random_;
};

}  // namespace

Ptr<EditSpectrum> buildEditSpectrum(const EditSpectrumFixture& fixture) {
    Builder build(fixture.seed);
    const Uuid owner = build.uuid();
    // At least one node, as the root order and the markers both index into `ids`.
    const int count = std::max(1, fixture.nodes);

    std::vector<Uuid> ids(static_cast<std::size_t>(count));
    // All ids exist before any node is filled, because a flow's claims name children that come
    // later in the list.
    for (auto& id : ids) id = build.uuid();
    std::vector<std::vector<Uuid>> children(ids.size());
    // Node i hangs under node (i - 1) / 6, so node 0 has 1 to 6, node 1 has 7 to 12, and a parent
    // always stands before its children. With 5000 nodes the last parent is 4998 / 6 = 833, and
    // the tree has six levels.
    for (std::size_t i = 1; i < ids.size(); ++i) children[(i - 1) / 6].push_back(ids[i]);

    std::vector<Ptr<ServerNode>> nodes;
    std::vector<Ptr<SolutionFlow>> flows;
    nodes.reserve(ids.size());
    // The kind goes by index, not by depth: of each ten nodes 0 is a directory, 1 and 2 are
    // sections, 3 to 9 problems. So 5000 nodes make 500, 1000 and 3500, and directory 20 hangs
    // under problem 3.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Directories near the root, sections and problems below.
        const ServerNodeKind kind = i % 10 == 0 ? ServerNodeKind::directory
                                    : i % 10 < 3 ? ServerNodeKind::section
                                                 : ServerNodeKind::problem;
        std::vector<Ptr<Problem>> problems;
        std::optional<QString> intro;
        std::optional<std::vector<Ptr<CosIndex>>> introMedia;
        if (kind == ServerNodeKind::problem) {
            // Counts down, so p == 1 is the last problem of the node and is always reached: every
            // problem node gets exactly one flow, whether it holds one problem or two.
            for (int p = build.between(1, 2); p > 0; --p) {
                const auto content = build.content(owner);
                problems.push_back(Problem::create(
                    {.name = build.words(2), .content = content, .contentId = content->id(), .needUpdate = false}));
                if (p == 1) flows.push_back(build.flow(ids[i], *content->id(), children[i]));
            }
        } else {
            const QString key = QStringLiteral("section/") + build.uuid().toString() + QStringLiteral(".png");
            intro = build.delta(kind == ServerNodeKind::section ? 1500 : 300, {key});
            introMedia = std::vector{build.media(key)};
        }
        QString title = build.words(3);
        auto ps = i % 7 == 0 ? std::optional(build.words(4)) : std::nullopt;
        // The node's bodies hold no to-do, so it counts none (an editor that
        // opened it would see a change otherwise); the draw that gave the
        // count once stays, so that every later word and id stays too.
        [[maybe_unused]] const int formerTodoDraw = build.between(0, 3);
        auto tags = std::vector{build.words(1), build.words(1)};
        nodes.push_back(ServerNode::create({.id = ids[i],
                                            .childrenIds = children[i],
                                            .title = std::move(title),
                                            .ps = std::move(ps),
                                            .kind = kind,
                                            .introBody = std::move(intro),
                                            .introBodyCosIndexes = std::move(introMedia),
                                            .todoCount = 0,
                                            .tags = std::move(tags),
                                            .problems = std::move(problems)}));
    }

    // The step of 37 spreads the markers: in a large tree they land on nodes 0, 37, 74 and so on
    // up to 703; in a small one the remainder wraps round and a node may get several.
    std::vector<Ptr<ViolationMarker>> markers;
    for (int i = 0; i < 20; ++i)
        markers.push_back(ViolationMarker::create({.nodeId = ids[static_cast<std::size_t>(i * 37) % ids.size()],
                                                   .field = "content",
                                                   .label = build.words(1),
                                                   .keywords = std::vector{build.words(1)},
                                                   .quote = build.words(2)}));

    const auto spectrum = Spectrum::create({.id = 40,
                                            .spectrumName = build.words(2) + QStringLiteral("题谱"),
                                            .description = build.words(12),
                                            .nodes = std::move(nodes),
                                            .rootNodeOrder = {ids[0]},
                                            .spectrumVersion = 17,
                                            .solutionFlows = std::move(flows)});
    auto draft = records::freshDraft(140, 40, spectrum, owner);
    draft.violationMarkers = std::move(markers);
    return EditSpectrum::create(std::move(draft));
}

}  // namespace testing_support
