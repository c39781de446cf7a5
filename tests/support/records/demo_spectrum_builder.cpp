/*
 * Turns hand-written lesson specs into a complete spectrum in edit: a directory, its problems with
 * nested cases and lectures, and a solution flow for each problem. buildDemoSpectrum looks up the
 * key in demoSpecs, seeds one Builder from the spec and walks the spec tree depth first,
 * collecting nodes and flows in two shared lists. The ids of nodes, formulas and tables all come
 * from the Builder's one generator, so they depend on the order of the calls: a draw added,
 * dropped or moved renews the ids after it. The directory's id is drawn first, but its node is
 * added last, once its children are known.
 */
#include "demo_spectrum_builder.h"

#include "record_shapes.h"
#include "seed_delta.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include "protocol/models/solution_flow.h"

#include <array>
#include <random>

namespace testing_support {

namespace {

using namespace protocol::models;
using namespace records;
using platform::json::Json;
using protocol::Uuid;

// Texts are written with their formulas between "$": "方程 $x^2=1$ 的根".
// A lecture (精讲) is a leaf: its body teaches, nothing hangs below it.
struct LectureSpec {
    const char* title;
    const char* body;
    // Empty for a lecture without a table; appendTable then returns before it reads the caption,
    // which is why such specs give nullptr for it.
    std::vector<std::vector<QString>> table;
    const char* tableCaption;
};

// Holds a vector of its own type, so a case can have cases and lectures of its own; the recursion
// in Builder::problem ends at a spec whose cases are empty. demoSpecs fills the fields by
// position, so their order here is the order of the values there.
struct ProblemSpec {
    const char* title;
    const char* stem;
    std::vector<std::vector<QString>> table;
    const char* tableCaption;
    // What the flow's second step does, with its formula.
    const char* method;
    // Used three times: as the stored answer of the content, and as both the text and the output
    // of the flow's last step.
    const char* answer;
    // The clues the stem analysis finds; the second step cites each.
    std::vector<const char*> clues;
    // Below the problem, each one a hit of the flow's second step: the
    // cases of a parameter discussion, then the lectures it drills into.
    std::vector<ProblemSpec> cases;
    std::vector<LectureSpec> lectures;
};

// One directory (导学) with its intro: the problems, then the lectures
// kept for review.
struct DemoSpec {
    DemoSpectrumFixture fixture;
    std::uint32_t seed;
    const char* directory;
    const char* directoryIntro;
    std::vector<ProblemSpec> problems;
    std::vector<LectureSpec> reviews;
};

std::vector<std::vector<QString>> rows(std::initializer_list<std::initializer_list<const char*>> cells) {
    std::vector<std::vector<QString>> table;
    for (const auto& row : cells) {
        std::vector<QString> line;
        for (const auto* cell : row) line.push_back(QString::fromUtf8(cell));
        table.push_back(std::move(line));
    }
    return table;
}

// Built once, on first use, and const from then on, so buildDemoSpectrum can hold a pointer to an
// entry. The first entry yields 9 nodes (directory, four problems, two cases, two lectures) and 6
// flows; the second 8 nodes (directory, four problems, one lecture, two reviews) and 4 flows.
const std::vector<DemoSpec>& demoSpecs() {
    static const std::vector<DemoSpec> specs = {
        {{"quadratic-discriminant-demo", "初中数学·一元二次方程根的判别式", "用判别式判断根的情况，并解决含参问题。"},
         20261013,
         "一元二次方程根的判别式",
         "先用判别式判断根的情况，再对二次项系数含参的方程分两重分支讨论：降次为一次方程，或用判别式。",
         {{"例1 不解方程判断根的情况",
           "不解方程，判断方程 $2x^2-3x+1=0$ 根的情况。",
           {},
           nullptr,
           "代入判别式：$\\Delta=(-3)^2-4\\times 2\\times 1=1$",
           "$\\Delta=1>0$，方程有两个不相等的实数根。",
           {"a=2，b=-3，c=1", "Δ>0 时有两个不相等的实数根"},
           {},
           {{"精讲：判别式与根的情况",
             "对一元二次方程 $ax^2+bx+c=0\\ (a\\neq 0)$，判别式 $\\Delta=b^2-4ac$ 的符号决定根的情况。",
             rows({{"Δ 的符号", "根的情况"},
                   {"Δ > 0", "两个不相等的实数根"},
                   {"Δ = 0", "两个相等的实数根"},
                   {"Δ < 0", "没有实数根"}}),
             "判别式与根的情况"}}},
          {"例2 由根的情况求字母的值",
           "关于 x 的方程 $x^2-4x+m=0$ 有两个相等的实数根，求 m 的值。",
           {},
           nullptr,
           "两个相等的实数根即 $\\Delta=16-4m=0$",
           "$m=4$，此时方程的根为 $x_1=x_2=2$。",
           {"两个相等的实数根", "Δ=0"},
           {},
           {}},
          {"例3 含参方程有实数根（两重分支）",
           "已知关于 x 的方程 $(m-1)x^2+2mx+(m+2)=0$。求使方程有实数根的 m 的取值范围；若有等根，求出该根。",
           {},
           nullptr,
           "按 $m-1=0$（降次为一次方程）与 $m-1\\neq 0$（用判别式）分两支讨论",
           "两支合并得 $m\\leq 2$；$m=2$ 时有等根 $x_1=x_2=-2$。",
           {"二次项系数 m-1 可能为零", "有实数根：一个或两个都可以"},
           {{"分支一：m=1，降次为一次方程",
             "当 $m=1$ 时，方程化为 $2x+3=0$。",
             {},
             nullptr,
             "一次方程直接求解：$x=-\\frac{3}{2}$",
             "方程有实数根，$m=1$ 符合题意。",
             {"m=1 时二次项消失"},
             {},
             {}},
            {"分支二：m≠1，用判别式",
             "当 $m\\neq 1$ 时，方程是一元二次方程，用判别式求 m 的范围。",
             {},
             nullptr,
             "有实数根即 $\\Delta=(2m)^2-4(m-1)(m+2)=8-4m\\geq 0$",
             "$m\\leq 2$ 且 $m\\neq 1$；$m=2$ 时 $\\Delta=0$，等根 $x_1=x_2=-\\frac{2m}{2(m-1)}=-2$。",
             {"一元二次方程有实数根即 Δ≥0"},
             {},
             {}}},
           {{"精讲：含参方程的分类讨论",
             "二次项系数含参数时，先讨论它是否为零：为零时是一次方程，不为零时才能用判别式 $\\Delta=b^2-4ac$。",
             {},
             nullptr}}},
          {"例4 证明方程总有两个不相等的实数根",
           "求证：无论 m 取何值，关于 x 的方程 $x^2-(m+2)x+m=0$ 总有两个不相等的实数根。",
           {},
           nullptr,
           "计算并配方：$\\Delta=(m+2)^2-4m=m^2+4$",
           "$\\Delta=m^2+4>0$，方程总有两个不相等的实数根。",
           {"a=1，b=-(m+2)，c=m", "平方数非负"},
           {},
           {}}},
         {}},
        {{"linear-relation-demo", "初中数学·一次函数与线性关系", "从图像、表格和解析式三个角度理解一次函数。"},
         20261604,
         "一次函数与线性关系",
         "从初始值和变化率建立一次函数 $y=kx+b$，再在表格与图像中读出它们；最后两节精讲供复习补学。",
         {{"例1 小车何时到达 17 米处",
           "小车从距起点 5 米处出发，以每秒 3 米的速度匀速前进。小车什么时候到达 17 米处？",
           {},
           nullptr,
           "初始值 5、变化率 3：$s=3t+5$，令 $3t+5=17$",
           "$t=4$，4 秒后小车到达 17 米处。",
           {"距起点 5 米是初始值", "每秒 3 米是变化率"},
           {},
           {{"精讲：初始值与变化率",
             "一次函数 $y=kx+b$ 中，$b$ 是 $x=0$ 时的初始值，$k$ 是 $x$ 每增加 1 时 $y$ 的变化量，即变化率。",
             {},
             nullptr}}},
          {"例2 水箱注水",
           "水箱中原有水 20 L，每分钟注入 5 L。写出水量 y（L）与时间 x（min）的关系式，并求 8 分钟后的水量。",
           {},
           nullptr,
           "初始值 20、变化率 5：$y=5x+20$",
           "$y=5\\times 8+20=60$，8 分钟后水量为 60 L。",
           {"原有水 20 L 是初始值", "每分钟 5 L 是变化率"},
           {},
           {}},
          {"例3 由表格求解析式",
           "下表给出一次函数的几组对应值，求它的解析式。",
           rows({{"x", "0", "1", "2", "3"}, {"y", "3", "5", "7", "9"}}),
           "对应值表",
           "变化率 $k=\\frac{5-3}{1-0}=2$，初始值 $b=3$",
           "$y=2x+3$。",
           {"x=0 时 y=3", "x 每增加 1，y 增加 2"},
           {},
           {}},
          {"例4 由图像上的两点求解析式",
           "一次函数的图像经过点 $(0,-1)$ 与 $(2,3)$，求它的解析式，并说明 k、b 的意义。",
           {},
           nullptr,
           "$k=\\frac{3-(-1)}{2-0}=2$，$b=-1$",
           "$y=2x-1$：初始值为 -1，x 每增加 1，y 增加 2。",
           {"(0,-1) 在 y 轴上", "两点确定变化率"},
           {},
           {}}},
         {{"复习：概念与表示",
           "一次函数的定义 $y=kx+b\\ (k\\neq 0)$；表格中 x 每增加 1 时 y 的增量是 k，图像与 y 轴交点的纵坐标是 b。",
           {},
           nullptr},
          {"复习：实际问题中的一次函数",
           "从实际问题中找出初始值与变化率，注意自变量的取值范围，如出租车计费 $y=2(x-3)+10\\ (x>3)$。",
           {},
           nullptr}}},
    };
    return specs;
}

// A node below a problem that its flow's second step hits.
struct Hit {
    Uuid id;
    QString title;
    ServerNodeKind kind;
};

class Builder {
public:
    Builder(std::uint32_t seed, Uuid owner) : random_(seed), owner_(std::move(owner)) {}

    // Advances the generator, so each call shifts every id drawn later.
    Uuid uuid() { return seededUuid(random_); }

    // The text's runs and its "$…$" formulas, without a line break.
    void appendRuns(Json& ops, const char* text) {
        // Splitting at "$" puts plain text at even indexes and formulas at odd ones: "方程 $x^2=1$
        // 的根" gives "方程 ", "x^2=1", " 的根". The marks must pair up, for after a lone one the rest
        // would count as a formula, and a literal dollar sign cannot be written.
        const QStringList parts = QString::fromUtf8(text).split(u'$');
        for (int i = 0; i < parts.size(); ++i) {
            // A text that opens with a formula has an empty part 0, and one that ends with a
            // formula an empty last part. They add no op but still count, so that the parity
            // holds.
            if (parts[i].isEmpty()) continue;
            // Only a formula draws an id; plain text leaves the generator alone.
            ops.push_back(i % 2 == 0 ? textOp(parts[i]) : formulaOp(parts[i], uuid()));
        }
    }

    Json paragraph(const char* text) {
        Json ops = Json::array();
        appendRuns(ops, text);
        // A Delta document ends with a line break, which appendRuns leaves to its callers so that
        // they can go on in the same line.
        ops.push_back(textOp(QStringLiteral("\n")));
        return ops;
    }

    void appendTable(Json& ops, const std::vector<std::vector<QString>>& table, const char* caption) {
        // Returns before uuid(), so a spec without a table draws no id for one.
        if (table.empty()) return;
        ops.push_back(tableOp(uuid(), table, QString::fromUtf8(caption)));
        ops.push_back(textOp(QStringLiteral("\n")));
    }

    // Three steps: the stem analysis brings in the clues, the method cites
    // them, the answer closes; every clue names both steps it stands in.
    // With nodes below, the method hits each of them (a claim per child);
    // else the steps after the analysis are narratives. The analysis holds
    // the stem as stored (`stem`), as the editor keeps it.
    FlowPtr flow(const Uuid& contentId, const Json& stem, const ProblemSpec& spec, const std::vector<Hit>& hits) {
        const Uuid flowId = uuid();
        // Drawn before the clues and steps exist because the two name each other: a clue lists the
        // ids of its steps, a step the ids of its clues.
        const std::array<Uuid, 3> stepIds{uuid(), uuid(), uuid()};
        std::vector<Ptr<SolutionProposition>> clues;
        std::vector<Uuid> clueIds;
        for (const auto* words : spec.clues) {
            clues.push_back(SolutionProposition::create({.id = uuid(),
                                                         .text = QString::fromUtf8(words),
                                                         .linkedSegmentIds = std::vector{stepIds[0], stepIds[1]},
                                                         .originSegmentId = stepIds[0],
                                                         .contentDelta = deltaText(paragraph(words))}));
            clueIds.push_back(clues.back()->id());
        }
        // `lead`, the clue cards, then `text` with its formulas.
        const auto citing = [&](const QString& lead, const char* text) {
            // Reads `clues` by reference, so it has to run before they are moved into the flow at
            // the end.
            Json ops = Json::array({textOp(lead)});
            for (const auto& clue : clues) {
                ops.push_back(clueEmbedInsert(clue->id(), clue->text()));
                ops.push_back(textOp(QStringLiteral(" ")));
            }
            // With an empty text, as the stem analysis passes, split gives a single empty part and
            // nothing is added.
            appendRuns(ops, text);
            ops.push_back(textOp(QStringLiteral("\n")));
            return ops;
        };
        const auto line = [](const QString& text) { return Json::array({textOp(text + u'\n')}); };
        // Builds the step at index `at` (0 to 2) with its id from stepIds. The text given as
        // `derivation` lands in derivationDelta for a logical step and in narrativeDelta for a
        // narrative one, never in both.
        const auto step = [&](int at, Json conditions, Json derivation, Json output, std::vector<Uuid> propositions) {
            std::vector<Ptr<SolutionMatchClaim>> claims;
            // Claims belong to the second step alone. For 例3 of the first demo it gets three: the
            // two branches, then the lecture.
            if (at == 1)
                for (const auto& hit : hits)
                    claims.push_back(SolutionMatchClaim::create({.targetSubtypeNodeId = hit.id,
                                                                 .targetNodeTitle = hit.title,
                                                                 .targetNodeKind = hit.kind,
                                                                 .stages = std::vector<Ptr<SolutionEvidenceStage>>{}}));
            // The analysis stays logical without claims. In 例1 of the first demo the lecture makes
            // step 1 logical; 例2 has nothing below it, so steps 1 and 2 are both narratives.
            const bool narrative = at > 0 && claims.empty();
            return SolutionSegment::create(
                {.id = stepIds[static_cast<std::size_t>(at)],
                 .role = at == 0 ? SolutionSegmentRole::main : SolutionSegmentRole::branch,
                 .type = narrative ? SolutionSegmentType::narrative : SolutionSegmentType::logical,
                 .currentConditionsDelta = deltaText(std::move(conditions)),
                 .matchClaims = std::move(claims),
                 .derivationDelta = narrative ? std::nullopt : std::optional(deltaText(derivation)),
                 .outputDelta = deltaText(std::move(output)),
                 .narrativeDelta = narrative ? std::optional(deltaText(derivation)) : std::nullopt,
                 .todoCount = 0,
                 .propositionIds = std::move(propositions),
                 .stepKey = at == 0 ? QStringLiteral("stem-analysis:") + contentId.toString()
                                    : QStringLiteral("step:%1").arg(at)});
        };
        // The braced list is evaluated in order, so the formula ids follow the order of the steps.
        // The answer step cites no clue, in keeping with the clues, which link the first two steps
        // only; its answer is rendered twice, so each copy's formulas get ids of their own.
        std::vector<Ptr<SolutionSegment>> segments{
            step(0, stem, citing(QStringLiteral("审题：题设给出 "), ""),
                 line(QStringLiteral("明确已知与所求")), clueIds),
            step(1, line(QStringLiteral("由审题所得条件")), citing(QStringLiteral("依据 "), spec.method),
                 line(QStringLiteral("得到所需的式子")), clueIds),
            step(2, line(QStringLiteral("代入求解并检验")), paragraph(spec.answer), paragraph(spec.answer), {})};
        return introduceCitedClues(problemFlow(flowId, contentId, std::move(segments), {}, std::move(clues)));
    }

    // The problem node and its cases, depth first; their flows go to `flows`.
    Uuid problem(const ProblemSpec& spec, std::vector<NodePtr>& nodes, std::vector<FlowPtr>& flows) {
        // Both ids are drawn before the recursion, but the node is added after it: children stand
        // before their parent in `nodes`, and a case's flow before the flow of its problem.
        const Uuid nodeId = uuid();
        const Uuid contentId = uuid();
        // The title is repeated as a bold first line of the stem, besides being the node's title
        // and the problem's name.
        Json stem = Json::array({textOp(QString::fromUtf8(spec.title) + QStringLiteral("\n"), true)});
        appendRuns(stem, spec.stem);
        stem.push_back(textOp(QStringLiteral("\n")));
        appendTable(stem, spec.table, spec.tableCaption);
        const auto content = ProblemContent::create({.id = contentId,
                                                     .content = deltaText(stem),
                                                     .answer = deltaText(paragraph(spec.answer)),
                                                     .cosIndexes = std::vector<CosIndexPtr>{},
                                                     .authUserId = owner_});
        // The one source for the claims and for childrenIds, so the two cannot drift apart in
        // number or order.
        std::vector<Hit> hits;
        for (const auto& next : spec.cases)
            hits.push_back({problem(next, nodes, flows), QString::fromUtf8(next.title), ServerNodeKind::problem});
        for (const auto& next : spec.lectures)
            hits.push_back({lecture(next, nodes), QString::fromUtf8(next.title), ServerNodeKind::section});
        flows.push_back(flow(contentId, stem, spec, hits));
        std::vector<Uuid> children;
        for (const auto& hit : hits) children.push_back(hit.id);
        nodes.push_back(node(nodeId, ServerNodeKind::problem, spec.title, std::move(children),
                             {Problem::create({.name = QString::fromUtf8(spec.title),
                                               .content = content,
                                               .contentId = contentId,
                                               .needUpdate = false})}));
        return nodeId;
    }

    Uuid lecture(const LectureSpec& spec, std::vector<NodePtr>& nodes) {
        const Uuid lectureId = uuid();
        Json body = paragraph(spec.body);
        appendTable(body, spec.table, spec.tableCaption);
        nodes.push_back(node(lectureId, ServerNodeKind::section, spec.title, {}, {}, deltaText(std::move(body))));
        return lectureId;
    }

    // Static and without draws: buildDemoSpectrum uses it for the directory too. Problem nodes
    // leave `intro` out; sections and the directory have it and no problems.
    static NodePtr node(const Uuid& id, ServerNodeKind kind, const char* title, std::vector<Uuid> children,
                        std::vector<ProblemPtr> problems, std::optional<QString> intro = std::nullopt) {
        return ServerNode::create({.id = id,
                                   .childrenIds = std::move(children),
                                   .title = QString::fromUtf8(title),
                                   .kind = kind,
                                   .introBody = std::move(intro),
                                   .tags = std::vector<QString>{QStringLiteral("数学")},
                                   .problems = std::move(problems)});
    }

private:
    std::mt19937 random_;
    Uuid owner_;
};

}  // namespace

const std::vector<DemoSpectrumFixture>& demoSpectrumFixtures() {
    // Copies the pointers, which refer to string literals and so stay valid throughout; the order
    // is that of demoSpecs.
    static const std::vector<DemoSpectrumFixture> fixtures = [] {
        std::vector<DemoSpectrumFixture> list;
        for (const auto& spec : demoSpecs()) list.push_back(spec.fixture);
        return list;
    }();
    return fixtures;
}

std::optional<Ptr<EditSpectrum>> buildDemoSpectrum(const QString& key, std::int64_t spectrumId, std::int64_t editId,
                                                   const Uuid& ownerId) {
    const DemoSpec* found = nullptr;
    // The key is trimmed, then compared with case: " linear-relation-demo " matches,
    // "Linear-Relation-Demo" gives none. Keys must differ between specs, as the loop runs on and a
    // later match would win.
    for (const auto& spec : demoSpecs())
        if (key.trimmed() == QLatin1String(spec.fixture.key)) found = &spec;
    if (!found) return std::nullopt;
    // A fresh Builder per call starts at the spec's seed again, which is what makes the ids repeat
    // from call to call.
    Builder build(found->seed, ownerId);
    std::vector<NodePtr> nodes;
    std::vector<FlowPtr> flows;
    const Uuid directoryId = build.uuid();
    std::vector<Uuid> children;
    for (const auto& problem : found->problems) children.push_back(build.problem(problem, nodes, flows));
    for (const auto& review : found->reviews) children.push_back(build.lecture(review, nodes));
    nodes.push_back(Builder::node(directoryId, ServerNodeKind::directory, found->directory, std::move(children), {},
                                  deltaText(build.paragraph(found->directoryIntro))));
    // The description is stored as JSON text, a bare array with one text op, while the name stays
    // plain. The directory is the single root, and every other node is reached through
    // childrenIds.
    const auto spectrum = Spectrum::create(
        {.id = spectrumId,
         .spectrumName = QString::fromUtf8(found->fixture.name),
         .description = QString::fromStdString(platform::json::encode(
             Json::array({textOp(QString::fromUtf8(found->fixture.description) + u'\n')}))),
         .nodes = std::move(nodes),
         .rootNodeOrder = std::vector{directoryId},
         .spectrumVersion = 1,
         .solutionFlows = std::move(flows)});
    return EditSpectrum::create(freshDraft(editId, spectrumId, spectrum, ownerId));
}

}  // namespace testing_support
