/*
 * Adds a fixed lecture to an author's draft spectrum: a section with a long intro, a problem node
 * with three problems and their flows, and a child problem, hung under the first root directory.
 * Ids come from small fixed numbers through seedId, so a run gives the same ids as the one before
 * and presentationSeedIds can name the nodes without the spectrum. The small builders make
 * rich-text operations, delta turns them into stored text, and withPresentationSeed puts the
 * pieces into a copy of the draft.
 */
#include "support/server/presentation_seed.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include "content/format/math_embed_data.h"
#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"

#include <algorithm>
#include <array>

namespace testing_support {
namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// Pads n to twelve decimal digits, so seedId(20) ends in 000000000020. The numbers form one space:
// 1 to 3 are nodes, 10 to 12 and 20 problem contents, 900 and up formula embeds. A new item needs
// a number not yet taken.
Uuid seedId(int n) { return Uuid::parse(QStringLiteral("9e5e0000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// A plain run carries no attributes key at all, rather than bold set to false.
Json text(const QString& run, bool bold = false) {
    Json op = Json::object({{"insert", run.toStdString()}});
    if (bold) op["attributes"] = Json::object({{"bold", true}});
    return op;
}

// n becomes part of the embed's id, so each formula needs its own: the lecture uses 0 to 11, stem
// 50 and up for contents and 60 and up for answers.
Json formula(const QString& latex, int n) {
    return Json::object(
        {{"insert", content::format::buildMathCustomEmbedValue(latex, std::nullopt, std::nullopt, seedId(900 + n).toString())}});
}

QString delta(Json ops) { return QString::fromStdString(platform::json::encode(Json::object({{"ops", std::move(ops)}}))); }

// A lecture of twelve parts, each a heading, two paragraphs and a formula:
// taller than any window.
QString longLecture() {
    static constexpr std::array<const char*, 12> parts = {
        "明确研究对象", "隔离与整体", "重力与弹力", "摩擦力的方向", "正交分解", "斜面上的物体",
        "连接体",       "临界状态",   "圆周运动的向心力", "竖直面内的圆周", "功与能的转化", "小结与易错点"};
    // Fewer laws than parts, so they repeat in turn: parts 1, 5 and 9 get the first one.
    static constexpr std::array<const char*, 4> laws = {"F = ma", "f = \\mu N", "F_n = m\\frac{v^2}{r}", "mgh = \\frac{1}{2}mv^2"};
    Json ops = Json::array({text(QStringLiteral("本专题把受力分析与运动过程放在一起讲：先画力，再列式，最后检验。\n"))});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The number counts from 1 while i counts from 0. The heading is a bold run that ends its
        // own line.
        ops.push_back(text(QStringLiteral("%1. %2\n").arg(i + 1).arg(QString::fromUtf8(parts[i])), true));
        ops.push_back(text(QStringLiteral("先确定研究对象和所处的运动状态，再按重力、弹力、摩擦力的顺序逐一画出，"
                                          "不漏力、不添力；每个力都要能说出施力物体。\n")));
        // This run has no line break, so the formula and the run after it stay in the same
        // paragraph, which that last run closes.
        ops.push_back(text(QStringLiteral("列式时沿运动方向与垂直方向分解，常用关系：")));
        ops.push_back(formula(QString::fromLatin1(laws[i % laws.size()]), static_cast<int>(i)));
        ops.push_back(text(QStringLiteral("。代入数据前先检查单位与正方向。\n")));
    }
    return delta(std::move(ops));
}

QString guideText() {
    return delta(Json::array({text(QStringLiteral("力学部分按「受力 → 运动 → 能量」的顺序讲授。"
                                                  "每一节先复习规律，再用例题演示分析过程，最后留一道变式给学生。\n"))}));
}

// The answer is the formula alone. n must stay below 10: from there on the ids of the contents (50
// + n) would run into those of the answers (60 + n).
Ptr<ProblemContent> stem(const Uuid& id, const QString& words, const QString& latex, int n, const std::optional<Uuid>& owner) {
    return ProblemContent::create(
        {.id = id,
         .content = delta(Json::array({text(words), formula(latex, 50 + n), text(QStringLiteral("\n"))})),
         .answer = delta(Json::array({formula(latex, 60 + n), text(QStringLiteral("\n"))})),
         .cosIndexes = std::vector<Ptr<CosIndex>>{},
         .authUserId = owner});
}

// Keeps the order and appends only an id not yet there: a, b with c gives a, b, c, while with b it
// stays a, b.
std::vector<Uuid> with(std::vector<Uuid> ids, const Uuid& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

}  // namespace

PresentationSeedIds presentationSeedIds() { return {.section = seedId(1), .problemNode = seedId(2), .childNode = seedId(3)}; }

Ptr<EditSpectrum> withPresentationSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto& spectrum = editSpectrum->spectrum();
    const auto ids = presentationSeedIds();
    // A copy of the list, so replacing an entry below leaves the given spectrum's own list as it
    // was.
    std::vector<Ptr<ServerNode>> nodes = spectrum->nodes();
    const auto& roots = spectrum->rootNodeOrder();
    // The emptiness check must come before roots.front(), which is undefined on an empty list.
    const auto directory = std::find_if(nodes.begin(), nodes.end(), [&](const Ptr<ServerNode>& node) {
        return node->kind() == ServerNodeKind::directory && !roots.empty() && node->id() == roots.front();
    });
    // Without a directory as first root there is no place to hang the lecture, and the draft goes
    // back unchanged. The found entry is replaced before the push_back calls further down, since
    // these may move the list's storage and invalidate the iterator.
    if (directory == nodes.end()) return editSpectrum;
    std::optional<Uuid> owner;
    // The new contents get the author of the contents already there. The loop does not stop at a
    // match, so the last problem node with a content decides; with none, owner stays empty.
    for (const auto& node : nodes)
        if (node->kind() == ServerNodeKind::problem && !node->problems().empty() && node->problems().front()->content())
            owner = node->problems().front()->content()->authUserId();
    *directory = (*directory)->copyWith({.childrenIds = with((*directory)->childrenIds(), ids.section), .introBody = guideText()});

    // Flows the spectrum has already stay in front; an absent list counts as empty.
    std::vector<Ptr<SolutionFlow>> flows = spectrum->solutionFlows().value_or(std::vector<Ptr<SolutionFlow>>{});
    // names, stems and latex are read with the same index, so they must keep the same length and
    // order, and the loop bound must follow them.
    static constexpr std::array<const char*, 3> names = {"斜面", "圆周", "能量"};
    static constexpr std::array<const char*, 3> stems = {
        "质量为 m 的物块沿倾角 θ 的光滑斜面由静止下滑，求加速度：",
        "小球在竖直面内做半径为 r 的圆周运动，求最高点的最小速度：",
        "物块从高 h 处由静止滑下，求到达底端的速度："};
    static constexpr std::array<const char*, 3> latex = {"a = g\\sin\\theta", "v_{min} = \\sqrt{gr}", "v = \\sqrt{2gh}"};
    std::vector<Ptr<Problem>> problems;
    for (int i = 0; i < 3; ++i) {
        // The one id ties three things together: the content's own id, the problem's contentId and
        // the content the flow is built for.
        const Uuid contentId = seedId(10 + i);
        problems.push_back(Problem::create({.name = QString::fromUtf8(names[static_cast<std::size_t>(i)]),
                                            .content = stem(contentId, QString::fromUtf8(stems[static_cast<std::size_t>(i)]),
                                                            QString::fromLatin1(latex[static_cast<std::size_t>(i)]), i, owner),
                                            .contentId = contentId,
                                            .needUpdate = false}));
        flows.push_back(buildShowcaseFlow({.contentId = contentId.toString(),
                                           .childProblemId = ids.childNode,
                                           .seed = 20261301u + static_cast<std::uint32_t>(i)})
                            .flow);
    }
    // The 3 passed to stem below follows the 0 to 2 of the loop, which keeps the formula ids apart
    // (953 and 963).
    const Uuid childContent = seedId(20);
    // The tree hangs together by childrenIds alone: directory, section, problem node, child node.
    nodes.push_back(ServerNode::create({.id = ids.section,
                                        .childrenIds = std::vector{ids.problemNode},
                                        .title = QStringLiteral("专题：受力分析与运动过程"),
                                        .kind = ServerNodeKind::section,
                                        .introBody = longLecture(),
                                        .tags = std::vector<QString>{QStringLiteral("物理")},
                                        .problems = std::vector<Ptr<Problem>>{}}));
    nodes.push_back(ServerNode::create({.id = ids.problemNode,
                                        .childrenIds = std::vector{ids.childNode},
                                        .title = QStringLiteral("综合讲练：斜面、圆周与能量"),
                                        .kind = ServerNodeKind::problem,
                                        .tags = std::vector<QString>{QStringLiteral("物理")},
                                        .problems = std::move(problems)}));
    // The child problem is the target of the flows above and gets no flow of its own here.
    nodes.push_back(ServerNode::create(
        {.id = ids.childNode,
         .childrenIds = std::vector<Uuid>{},
         .title = QStringLiteral("拓展：粗糙斜面"),
         .kind = ServerNodeKind::problem,
         .tags = std::vector<QString>{QStringLiteral("物理")},
         .problems = std::vector{Problem::create(
             {.name = QStringLiteral("拓展"),
              .content = stem(childContent, QStringLiteral("斜面粗糙，动摩擦因数为 μ，求物块下滑的加速度："),
                              QStringLiteral("a = g(\\sin\\theta - \\mu\\cos\\theta)"), 3, owner),
              .contentId = childContent,
              .needUpdate = false})}}));
    return editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = std::move(nodes), .solutionFlows = std::move(flows)})});
}

}  // namespace testing_support
