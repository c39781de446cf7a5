/*
 * Builds a physics spectrum in edit from fixed topics, together with its previous version and the
 * diff between the two. kBranches gives directories and sections; numbered problems, some with
 * variants, fill the sections, each problem with its content and flow. Two Builders run side by
 * side, one for the main tree and one for the variants, so that neither shifts the other's ids.
 * Once all nodes stand in their list, the previous version is derived from it by leaving out the
 * last problem and giving the first an earlier stem. File names of pictures are gathered in the
 * result's mediaNames on the way.
 */
#include "physics_spectrum_builder.h"
#include "record_shapes.h"
#include "support/solution_flow/seeded_flow_builder.h"
#include "support/solution_flow/showcase_flow_builder.h"
#include "seed_delta.h"
#include "seeded_tables.h"

#include "content/format/media_rewrites.h"
#include "content/format/node_reference_embed.h"
#include "platform/json/json.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"

#include <algorithm>
#include <array>
#include <random>

namespace testing_support {

namespace {

using namespace protocol::models;
using namespace records;
using platform::json::Json;
using protocol::Uuid;

struct Topic {
    const char* section;
    // Exactly three, as problemContent picks one by number % 3; the first also serves the answers
    // and the generated main flows.
    std::array<const char*, 3> formulas;
};

struct Branch {
    const char* directory;
    std::array<Topic, 4> topics;
};

// Four sections per branch and eleven problem nodes per section: 3 + 12 + 132
// nodes; the problem nodes hold 159 problems (problemCountOf).
constexpr std::array<Branch, 3> kBranches = {{
    {"力学",
     {{{"牛顿运动定律", {"F=ma", "f=\\mu N", "a=\\frac{F-f}{m}"}},
       {"圆周运动", {"a=\\frac{v^2}{r}", "F=m\\omega^2 r", "T=\\frac{2\\pi r}{v}"}},
       {"机械能守恒", {"E_k=\\frac{1}{2}mv^2", "E_p=mgh", "\\frac{1}{2}mv_0^2=mgh"}},
       {"动量守恒", {"p=mv", "m_1v_1+m_2v_2=m_1v_1'+m_2v_2'", "I=F\\Delta t"}}}}},
    {"电磁学",
     {{{"电场", {"E=\\frac{F}{q}", "E=k\\frac{Q}{r^2}", "U=Ed"}},
       {"恒定电流", {"I=\\frac{U}{R}", "P=UI", "E=I(R+r)"}},
       {"磁场", {"F=BIL", "F=qvB", "r=\\frac{mv}{qB}"}},
       {"电磁感应", {"E=BLv", "E=n\\frac{\\Delta\\Phi}{\\Delta t}", "Q=I^2Rt"}}}}},
    {"热学",
     {{{"分子动理论", {"N=nN_A", "\\bar{E}_k\\propto T", "pV=nRT"}},
       {"气体实验定律", {"p_1V_1=p_2V_2", "\\frac{V_1}{T_1}=\\frac{V_2}{T_2}", "\\frac{p_1}{T_1}=\\frac{p_2}{T_2}"}},
       {"热力学第一定律", {"\\Delta U=W+Q", "W=p\\Delta V", "\\eta=\\frac{W}{Q_1}"}},
       {"物态变化", {"Q=cm\\Delta t", "Q=\\lambda m", "Q=Lm"}}}}},
}};

// The showcases take the first three problems of a section, and problemCountOf gives extras to 6,
// 7 and 8; a smaller count would drop those cases.
constexpr int kProblemsPerSection = 11;

// How many problems a problem node holds: every section's 例6 two, and in
// the first section of each branch 例7 three and 例8 four; one elsewhere.
int problemCountOf(std::size_t topicIndex, int number) {
    // Adds up to 12 problems in an ordinary section (11 nodes and one extra) and 17 in the first
    // of a branch (1 + 2 + 3 extras). A branch has 3 × 12 + 17 = 53, all three 159, of which 27
    // are variants.
    if (number == 6) return 2;
    if (topicIndex == 0 && number == 7) return 3;
    if (topicIndex == 0 && number == 8) return 4;
    return 1;
}

// The variants' ids come from a stream of their own, so that every id drawn
// before they were added stays what it was.
constexpr std::uint32_t kVariantStream = 104'729;

class Builder {
public:
    // The seed follows from the spectrum's id, cut to 32 bits: id 1 gives 7919 + 17 = 7936.
    // `stream` is added to it, so two Builders with the same inputs and different streams draw
    // different sequences.
    explicit Builder(const PhysicsSpectrumInputs& inputs, std::uint32_t stream = 0)
        : inputs_(inputs), random_(static_cast<std::uint32_t>(inputs.spectrumId * 7919 + 17) + stream) {}

    Uuid uuid() { return records::seededUuid(random_); }

    static Json text(const QString& run, bool bold = false) { return textOp(run, bold); }

    Json formula(const QString& latex) { return formulaOp(latex, uuid()); }

    // Takes its id from the caller and draws nothing, unlike formula, which draws one on each
    // call.
    static Json table(const Uuid& id, const std::vector<std::vector<QString>>& cells, const QString& caption) {
        return tableOp(id, cells, caption);
    }

    static QString deltaText(Json ops) { return records::deltaText(std::move(ops)); }

    // A section's body; the first section's holds a 2 × 2 table and the
    // formula table too.
    static QString sectionBody(const Topic& topic) {
        Json ops = Json::array({text(QStringLiteral("本节梳理%1的核心规律与典型题。\n").arg(QString::fromUtf8(topic.section)))});
        // Compares pointers, not letters; it holds because the topics passed in are those of
        // kBranches itself.
        if (topic.section == kBranches[0].topics[0].section)
            for (const auto* name : {"2x2", "formulas"}) {
                ops.push_back(Json::object({{"insert", seededTableInsert(QString::fromLatin1(name))}}));
                ops.push_back(text(QStringLiteral("\n")));
            }
        return deltaText(std::move(ops));
    }

    // A problem's stem: text with its formulas, every third problem a data
    // table, every fourth an image. A variant (1, 2, …) of a node's problem
    // varies its numbers the same way, and ends with its node references.
    ContentPtr problemContent(const Topic& topic, int problemNumber, std::vector<QString>& mediaNames, int variant = 0,
                              const std::vector<content::format::NodeReferenceEmbed>& references = {}) {
        const Uuid contentId = uuid();
        const QString section = QString::fromUtf8(topic.section);
        // Shifts a variant's values while its heading keeps the node's number. 例8 itself has
        // number 8: 4 kg, the third formula, second 2, neither table nor image. Its first variant
        // has 9: 5 kg, the first formula, second 3, a data table (9 % 3 == 0) and an image (9 % 4
        // == 1).
        const int number = problemNumber + variant;
        Json ops = Json::array();
        ops.push_back(text(variant == 0 ? QStringLiteral("【%1·第%2题】").arg(section).arg(number)
                                        : QStringLiteral("【%1·第%2题·变式%3】").arg(section).arg(problemNumber).arg(variant),
                           true));
        ops.push_back(text(QStringLiteral("一质量为 %1 kg 的物体，在题设条件下运动。已知：").arg(1 + number % 5)));
        ops.push_back(formula(QString::fromUtf8(topic.formulas[static_cast<std::size_t>(number % 3)])));
        ops.push_back(text(QStringLiteral("，求物体在第 %1 s 末的状态，并说明理由。\n").arg(2 + number % 4)));
        std::vector<CosIndexPtr> indexes;
        // The first problem of the first section carries every seeded table shape.
        if (problemNumber == 1 && variant == 0 && topic.section == kBranches[0].topics[0].section) {
            // Reported by name alone: no CosIndex is made for it.
            mediaNames.push_back(QStringLiteral("seed.png"));
            for (const auto& seeded : seededTables()) {
                ops.push_back(Json::object({{"insert", seeded.insert}}));
                ops.push_back(text(QStringLiteral("\n")));
            }
            // Stored as the client stores it: a "data:" picture in a cell is
            // replaced before any save, and one kept on the server would be
            // replaced at every opening, which the editor takes for an edit.
            if (auto stored = content::format::replaceDataUriImages(ops)) ops = std::move(*stored);
        }
        // The measured row scales with the number: for 3 it reads 4.5, 7.5, 10.5.
        if (number % 3 == 0)
            ops.push_back(table(uuid(),
                                {{QStringLiteral("时刻 t/s"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                 {QStringLiteral("测量值"), QString::number(1.5 * number), QString::number(2.5 * number),
                                  QString::number(3.5 * number)}},
                                QStringLiteral("实验数据")));
        // Numbers 1, 5 and 9 get the image, so the very first problem carries both the seeded
        // tables and an image.
        if (number % 4 == 1) {
            // One picture goes by two names: the file name, which goes to mediaNames and into the
            // URL, and the key (content id, slash, media id), which the embed and the CosIndex
            // share. The two must hold the same key to match.
            const Uuid media = uuid();
            const QString name = QStringLiteral("%1.png").arg(media.toString());
            const QString key = contentId.toString() + u'/' + media.toString();
            mediaNames.push_back(name);
            ops.push_back(Json::object({{"insert", Json::object({{"image", ("cos://" + key).toStdString()}})}}));
            ops.push_back(text(QStringLiteral("\n")));
            indexes.push_back(CosIndex::create({.stringUuidKey = key,
                                                .stringUrl = inputs_.mediaBaseUrl + name,
                                                .contentType = QStringLiteral("image/png"),
                                                .fileSize = 2048,
                                                .uploadFee = 0}));
        }
        // Only the first variant of a node passes references; elsewhere the whole line is left
        // out.
        if (!references.empty()) {
            ops.push_back(text(QStringLiteral("相关节点：")));
            for (const auto& reference : references) {
                ops.push_back(Json::object({{"insert", reference.toEmbedValue()}}));
                ops.push_back(text(QStringLiteral(" ")));
            }
            ops.push_back(text(QStringLiteral("\n")));
        }
        Json answer = Json::array();
        answer.push_back(text(QStringLiteral("由")));
        answer.push_back(formula(QString::fromUtf8(topic.formulas[0])));
        answer.push_back(text(QStringLiteral("可得结果，注意单位换算。\n")));
        return ProblemContent::create({.id = contentId,
                                       .content = deltaText(std::move(ops)),
                                       .answer = deltaText(std::move(answer)),
                                       .cosIndexes = std::move(indexes),
                                       .authUserId = inputs_.ownerId});
    }

    // A flow whose head is the logical stem analysis, then one or two
    // derivation steps, a clue ledger and a reference to a sibling problem.
    FlowPtr flow(const Uuid& ownerNode, const Uuid& contentId, const std::optional<Uuid>& referenced,
                 const QString& formulaLatex) {
        const Uuid flowId = uuid();
        // Each call draws a new formula id, so the same formula in two deltas is still two
        // formulas.
        const auto stepDelta = [&](const QString& words) {
            return deltaText(Json::array({text(words), formula(formulaLatex), text(QStringLiteral("\n"))}));
        };
        std::vector<Ptr<SolutionProposition>> ledger{
            SolutionProposition::create({.id = uuid(),
                                         .text = QStringLiteral("已知量与所求量"),
                                         .linkedSegmentIds = std::vector<Uuid>{},
                                         .contentDelta = stepDelta(QStringLiteral("题设给出："))}),
            SolutionProposition::create({.id = uuid(),
                                         .text = QStringLiteral("适用的物理规律"),
                                         .linkedSegmentIds = std::vector<Uuid>{},
                                         .contentDelta = stepDelta(QStringLiteral("规律："))})};
        std::vector<Ptr<SolutionSegment>> segments;
        std::vector<Ptr<SolutionFlowNodeRef>> refs;
        const std::array<const char*, 3> steps = {"审题：分析已知条件", "选规律：列出方程", "求解并检验"};
        // Three segments: the head and two more. The remainder by 2 shares out the clues, the
        // first one to steps 0 and 2, the second to step 1.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Uuid segmentId = uuid();
            segments.push_back(SolutionSegment::create(
                {.id = segmentId,
                 .role = i == 0 ? SolutionSegmentRole::main : SolutionSegmentRole::branch,
                 .type = SolutionSegmentType::logical,
                 .currentConditionsDelta = stepDelta(QString::fromUtf8(steps[i])),
                 .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{},
                 .derivationDelta = stepDelta(QStringLiteral("推导：")),
                 .outputDelta = stepDelta(QStringLiteral("结论：")),
                 .todoCount = 0,
                 .propositionIds = std::vector{ledger[i % ledger.size()]->id()},
                 .stepKey = i == 0 ? std::optional(QStringLiteral("stem-analysis:") + contentId.toString())
                                   : std::optional(QStringLiteral("step:%1").arg(i))}));
        }
        // Hangs on the second segment, and reads its id before the segments are moved away. The
        // first problem of a section has no sibling and so gets no reference.
        if (referenced)
            refs.push_back(SolutionFlowNodeRef::create({.id = uuid(),
                                                        .flowId = flowId,
                                                        .ownerNodeId = ownerNode,
                                                        .refParentSegmentId = segments[1]->id(),
                                                        .refedNodeId = *referenced}));
        return records::problemFlow(flowId, contentId, std::move(segments), std::move(refs), std::move(ledger));
    }

    NodePtr node(const Uuid& id, ServerNodeKind kind, const QString& title, std::vector<Uuid> children,
                 std::vector<ProblemPtr> problems, std::optional<QString> intro = std::nullopt) {
        return ServerNode::create({.id = id,
                                   .childrenIds = std::move(children),
                                   .title = title,
                                   .kind = kind,
                                   .introBody = std::move(intro),
                                   .tags = std::vector<QString>{QStringLiteral("物理")},
                                   .problems = std::move(problems)});
    }

private:
    // A reference, so the inputs must outlive the Builder; both Builders live inside the call that
    // received them.
    const PhysicsSpectrumInputs& inputs_;
    std::mt19937 random_;
};

}  // namespace

namespace {

// The first three problems of the first section show the canvas's cases:
// the 15-segment showcase (its claim linked to the second problem), a flow
// with a warning, and (when asked for) the 300-segment seeded flow.
std::optional<Ptr<SolutionFlow>> showcaseFlowFor(int problemIndex, const Uuid& contentId,
                                                 const std::vector<Uuid>& problemIds, bool largeFlow) {
    const QString content = contentId.toString();
    switch (problemIndex) {
        // `at` needs a second problem in the section, whose id the showcase's claim takes.
        case 0: return buildShowcaseFlow({.contentId = content, .childProblemId = problemIds.at(1)}).flow;
        case 1: return buildWarningFlow(content);
        case 2:
            if (!largeFlow) return std::nullopt;
            // The seeded flow is made without the content's id, so its scope is pointed at the
            // content afterwards.
            return buildSeededFlow({.segments = 300})->copyWith({.scopeRefId = content});
        default: return std::nullopt;
    }
}

}  // namespace

PhysicsSpectrum buildPhysicsSpectrum(const PhysicsSpectrumInputs& inputs) {
    Builder build(inputs);
    PhysicsSpectrum result;
    // Draws only for variants. Giving a node more or fewer of them leaves the ids of the main tree
    // as they are.
    Builder variants(inputs, kVariantStream);
    std::vector<NodePtr> nodes;
    std::vector<FlowPtr> flows;
    // Kept apart until the end, so that the size of `flows` counts the main problems done so far,
    // and the main flows stay together in node order ahead of the variants' flows.
    std::vector<FlowPtr> variantFlows;
    std::vector<Uuid> roots;
    for (const auto& branch : kBranches) {
        const Uuid directoryId = build.uuid();
        roots.push_back(directoryId);
        std::vector<Uuid> sectionIds;
        for (std::size_t topicIndex = 0; topicIndex < branch.topics.size(); ++topicIndex) {
            const auto& topic = branch.topics[topicIndex];
            const Uuid sectionId = build.uuid();
            sectionIds.push_back(sectionId);
            std::vector<Uuid> problemIds;
            // Drawn ahead of the contents, since the first showcase names a problem that is filled
            // only after it.
            for (int n = 1; n <= kProblemsPerSection; ++n) problemIds.push_back(build.uuid());
            for (int n = 1; n <= kProblemsPerSection; ++n) {
                const auto content = build.problemContent(topic, n, result.mediaNames);
                const auto nodeId = problemIds[static_cast<std::size_t>(n - 1)];
                const std::optional<Uuid> sibling =
                    n > 1 ? std::optional(problemIds[static_cast<std::size_t>(n - 2)]) : std::nullopt;
                // value_or takes its argument already built, so build.flow runs, and draws its
                // ids, even where a showcase replaces its result. That keeps every later id the
                // same whether largeFlow is set or not. The index is the count of flows so far, 0
                // to 2 for the first three problems and -1 after them.
                flows.push_back(showcaseFlowFor(flows.size() < 3 ? static_cast<int>(flows.size()) : -1,
                                                *content->id(), problemIds, inputs.largeFlow)
                                    .value_or(build.flow(nodeId, *content->id(), sibling,
                                                         QString::fromUtf8(topic.formulas[0]))));
                std::vector<ProblemPtr> problems{Problem::create({.name = QStringLiteral("第%1题").arg(n),
                                                                  .content = content,
                                                                  .contentId = content->id(),
                                                                  .needUpdate = false})};
                // Starts at 1, as variant 0 is the problem made above; a node with a count of 1
                // skips the loop. 例8 of a first section gets variants 1, 2 and 3.
                for (int variant = 1; variant < problemCountOf(topicIndex, n); ++variant) {
                    // The first variant refers to its section (its lecture), the
                    // problem before and its directory, which a reader cannot enter.
                    std::vector<content::format::NodeReferenceEmbed> references;
                    // n - 2 cannot go below zero here: variants exist for problems 6 to 8 only.
                    if (variant == 1)
                        references = {{.id = sectionId.toString(), .title = QString::fromUtf8(topic.section)},
                                      {.id = problemIds[static_cast<std::size_t>(n - 2)].toString(),
                                       .title = QStringLiteral("%1 例%2").arg(QString::fromUtf8(topic.section)).arg(n - 1)},
                                      {.id = directoryId.toString(), .title = QString::fromUtf8(branch.directory)}};
                    const auto variantContent = variants.problemContent(topic, n, result.mediaNames, variant, references);
                    // Attached to the same node and sibling as the main flow, with formula index
                    // 1, 2, then 0 for variants 1 to 3.
                    variantFlows.push_back(variants.flow(nodeId, *variantContent->id(), sibling,
                                                         QString::fromUtf8(topic.formulas[static_cast<std::size_t>(variant % 3)])));
                    problems.push_back(Problem::create({.name = QStringLiteral("第%1题·变式%2").arg(n).arg(variant),
                                                        .content = variantContent,
                                                        .contentId = variantContent->id(),
                                                        .needUpdate = false}));
                }
                // Nodes go in after their children: eleven problems, their section, and after four
                // sections the directory. Finding the last problem below relies on it.
                nodes.push_back(build.node(nodeId, ServerNodeKind::problem,
                                           QStringLiteral("%1 例%2").arg(QString::fromUtf8(topic.section)).arg(n), {},
                                           std::move(problems)));
            }
            nodes.push_back(build.node(sectionId, ServerNodeKind::section, QString::fromUtf8(topic.section),
                                       problemIds, {},
                                       build.sectionBody(topic)));
        }
        nodes.push_back(build.node(directoryId, ServerNodeKind::directory, QString::fromUtf8(branch.directory),
                                   sectionIds, {}));
    }
    flows.insert(flows.end(), variantFlows.begin(), variantFlows.end());
    // The version before: the same structure without the last problem of the
    // last section, which the third version added.
    std::vector<NodePtr> previousNodes;
    // The list ends with the last problem, its section and its directory, so the third from the
    // end, index 144 of 147, is the problem left out of the previous version.
    const Uuid lastProblem = nodes[nodes.size() - 3]->id();
    for (const auto& node : nodes) {
        if (node->id() == lastProblem) continue;
        // The link to the problem has to go along with its node; just the last section's list gets
        // shorter, the others are copied whole.
        std::vector<Uuid> children;
        for (const auto& child : node->childrenIds())
            if (child != lastProblem) children.push_back(child);
        previousNodes.push_back(node->copyWith({.childrenIds = std::move(children)}));
    }
    // The first problem's stem had an earlier version: its problem names it
    // as previous content, and the version before holds it, so that a
    // restore from the rollback view has a real earlier layer.
    const auto firstProblem = std::find_if(nodes.begin(), nodes.end(), [](const NodePtr& node) {
        // Matches the very first entry, 例1 of the first section, as problems are added before
        // their section.
        return node->kind() == ServerNodeKind::problem && !node->problems().empty();
    });
    if (firstProblem != nodes.end()) {
        // Drawn after the whole main tree, so it shifts no other id.
        const Uuid earlierId = build.uuid();
        const auto& problem = (*firstProblem)->problems().front();
        // Starts from the current content and replaces just the id and the stem, so the answer and
        // the media are those of today.
        const auto earlier = problem->content()->copyWith(
            {.id = earlierId,
             .content = Builder::deltaText(Json::array({Builder::text(QStringLiteral("（上一版题干）") +
                                                                     (*firstProblem)->title() + QStringLiteral("\n"))}))});
        // Both replacements put in a list of one problem, which fits as 例1 holds just one; for a
        // node with variants it would drop the rest. previousNodes has to be filled already, as
        // its node is looked up by id here, while the current node is replaced in `nodes` itself.
        for (auto& node : previousNodes)
            if (node->id() == (*firstProblem)->id())
                node = node->copyWith(
                    {.problems = std::vector{problem->copyWith({.content = earlier, .contentId = earlierId})}});
        *firstProblem = (*firstProblem)->copyWith(
            {.problems = std::vector{problem->copyWith({.previousContentId = earlierId})}});
    }
    std::vector<FlowPtr> previousFlows(flows.begin(), flows.end());
    // Nodes are copied in here, so the change to the first problem has to come before.
    const auto spectrum = Spectrum::create({.id = inputs.spectrumId,
                                            .spectrumName = QStringLiteral("高中物理·力电热综合"),
                                            .description = QStringLiteral("覆盖力学、电磁学与热学的典型题与解题思路"),
                                            .nodes = nodes,
                                            .rootNodeOrder = roots,
                                            .spectrumVersion = inputs.spectrumVersion,
                                            .solutionFlows = flows});
    auto draft = records::freshDraft(inputs.editSpectrumId, inputs.spectrumId, spectrum, inputs.ownerId);
    draft.previousNodes = std::move(previousNodes);
    // The same roots serve both versions, as the node left out is a leaf and no directory.
    draft.previousRootOrder = roots;
    draft.previousSolutionFlows = std::move(previousFlows);
    // Built from the same lastProblem that previousNodes leaves out, so the diff and the two trees
    // agree on the added node.
    draft.syncDiff = SyncDiffSummary::create({.addedNodeIds = std::vector{lastProblem},
                                              .removedNodeIds = std::vector<Uuid>{},
                                              .editedNodeIds = std::vector<Uuid>{}});
    result.editSpectrum = EditSpectrum::create(std::move(draft));
    return result;
}

}  // namespace testing_support
