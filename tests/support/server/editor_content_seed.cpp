/*
 * Fills one known problem node of a spectrum with content that exercises the editor: nested, grid,
 * enlarged and incomplete formulas, to-dos, a missing name and a long one. withEditorContentSeed
 * finds the node and swaps in changed copies of its first three problems, and seededStem writes
 * the first one's text. Small helpers build the visual element tree, which formula joins with its
 * LaTeX in a Delta insert. Titles, names and formula ids come from the one record
 * editorContentSeed returns, so a caller reading it sees the values that were inserted.
 */
#include "support/server/editor_content_seed.h"

#include "content/format/math_embed_data.h"
#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"

#include <algorithm>

namespace testing_support {
namespace {

using namespace protocol::models;
using platform::json::Json;

// Fixed element ids in the visual editor's form ("tmpl_<n>_<µs>").
QString elementId(const char* prefix, int n) { return QStringLiteral("%1_%2_1767000000000000").arg(QLatin1String(prefix)).arg(n); }

Json textElement(const char* text) { return Json::object({{"type", "text"}, {"text", text}}); }

// A slot is one place to fill in a template or grid; its elements stand side by side, so a
// fraction and a text can share it.
Json slot(std::vector<Json> elements) {
    Json list = Json::array();
    for (auto& element : elements) list.push_back(std::move(element));
    return Json::object({{"elements", std::move(list)}});
}

Json slotsOf(std::vector<Json> parts) {
    Json list = Json::array();
    for (auto& entry : parts) list.push_back(std::move(entry));
    return list;
}

// The position of a part gives its role: a "fraction" takes the numerator first and the
// denominator second. The number n must differ between templates of one formula, as the element id
// is made from it.
Json templateElement(int n, const char* kind, std::vector<Json> parts) {
    return Json::object({{"type", "template"},
                         {"id", elementId("tmpl", n).toStdString()},
                         {"kind", kind},
                         {"slots", slotsOf(std::move(parts))}});
}

// A grid whose cells hold one text each, row by row.
Json gridElement(int n, const char* kind, int rows, int cols, const std::vector<const char*>& cells) {
    // The cells come as one flat list that must hold rows times cols texts. In a grid with 3
    // columns, index 4 is the middle cell of the second row (1 * 3 + 1).
    std::vector<Json> parts;
    for (const auto* cell : cells) parts.push_back(slot({textElement(cell)}));
    return Json::object({{"type", "grid"},
                         {"id", elementId("grid", n).toStdString()},
                         {"kind", kind},
                         {"rows", rows},
                         {"cols", cols},
                         {"slots", slotsOf(std::move(parts))}});
}

Json text(const QString& run) { return Json::object({{"insert", run.toStdString()}}); }

// The LaTeX and the visual tree are handed over separately and nothing here derives one from the
// other, so a change to a seeded formula must be made in both. Without a tree the formula is built
// from its LaTeX alone.
Json formula(const QString& latex, std::optional<double> fontSize, std::optional<Json> visual, const QString& id) {
    return Json::object({{"insert", content::format::buildMathCustomEmbedValue(latex, fontSize, visual, id)}});
}

// {"custom": JSON text of {"author_todo": JSON text of the payload}}, the
// payload's keys in the to-do embed's order.
Json todo(const char* id, std::int64_t type, const char* words, bool resolved, std::int64_t author) {
    const Json payload = Json::object({{"id", id},
                                       {"type_id", type},
                                       {"content", words},
                                       {"is_resolved", resolved},
                                       {"author_id", author},
                                       {"created_at", "2026-12-20T09:30:00"}});
    // The payload is encoded here and the result encoded again below, so a reader has to parse
    // twice after the Delta itself: first custom, then author_todo.
    const Json custom = Json::object({{"author_todo", platform::json::encode(payload)}});
    return Json::object({{"insert", Json::object({{"custom", platform::json::encode(custom)}})}});
}

// The author number of the seeded author's profile id (64-bit FNV-1a of its
// UTF-8 bytes, low 53 bits), as the to-do dialog writes it; a test checks it
// against the dialog's own rule.
constexpr std::int64_t kAuthorNumber = 3067524621771918;

// The stem's ops with the formula paragraph and the to-dos appended.
QString seededStem(const QString& stored) {
    const auto& seed = editorContentSeed();
    // Parsing without exceptions yields a discarded value for text that is not JSON. Both an
    // object with "ops" and a bare array are accepted; anything else, such as plain prose, starts
    // over from a single newline.
    Json doc = Json::parse(stored.toStdString(), nullptr, false);
    Json ops = doc.is_object() && doc.contains("ops") ? doc["ops"] : doc;
    if (!ops.is_array()) ops = Json::array({text(QStringLiteral("\n"))});

    // One half as a fraction inside the numerator, followed by mv^2 in the same slot, over mgh:
    // the tree of the LaTeX \frac{\frac{1}{2}mv^2}{mgh} used below.
    const Json nested = slot({templateElement(
        1, "fraction",
        {slot({templateElement(2, "fraction", {slot({textElement("1")}), slot({textElement("2")})}), textElement("mv^2")}),
         slot({textElement("mgh")})})});
    const Json matrix = slot({gridElement(
        1, "matrix", 3, 3, {"1", "0", "0", "0", "\\cos\\theta", "-\\sin\\theta", "0", "\\sin\\theta", "\\cos\\theta"})});
    // The text "v=" stands before the grid in the same slot. Each grid row is an expression and
    // its condition; the comma between them appears in the LaTeX only. This grid is number 2 so
    // that its id differs from the matrix's.
    const Json cases = slot({textElement("v="), gridElement(2, "cases", 2, 2, {"v_0+at", "0\\le t<t_1", "v_0+at_1",
                                                                                "t\\ge t_1"})});
    // The new runs go behind the stored ops, so the original stem stays in front unchanged.
    ops.push_back(text(QStringLiteral("能量之比：")));
    ops.push_back(formula(QStringLiteral("\\frac{\\frac{1}{2}mv^2}{mgh}"), std::nullopt, nested, seed.nestedFractionId));
    ops.push_back(text(QStringLiteral("；转动矩阵：")));
    ops.push_back(formula(QStringLiteral("\\begin{matrix} 1 & 0 & 0 \\\\ 0 & \\cos\\theta & -\\sin\\theta \\\\ 0 & "
                                         "\\sin\\theta & \\cos\\theta \\end{matrix}"),
                          std::nullopt, matrix, seed.matrixId));
    ops.push_back(text(QStringLiteral("；分段速度：")));
    ops.push_back(formula(QStringLiteral("v=\\begin{cases} v_0+at, & 0\\le t<t_1 \\\\ v_0+at_1, & t\\ge t_1 \\end{cases}"),
                          std::nullopt, cases, seed.casesId));
    ops.push_back(text(QStringLiteral("。\n结论（大号）：")));
    // The one formula with an explicit font size, 30.
    ops.push_back(formula(QStringLiteral("F=ma"), 30, std::nullopt, seed.largeId));
    ops.push_back(text(QStringLiteral("；待改写的公式：")));
    // The LaTeX \frac{F}{ is incomplete on purpose of the seed's data: its last brace stays open,
    // and it goes in without a visual tree.
    ops.push_back(formula(seed.brokenLatex, std::nullopt, std::nullopt, seed.brokenId));
    // Ends the formula paragraph, so the two to-dos stand in a paragraph of their own, closed by
    // the last newline.
    ops.push_back(text(QStringLiteral("\n")));
    ops.push_back(todo("ed1c0000-0000-4000-8000-000000000011", seed.openTodoType, "核对第二问的单位", false,
                       kAuthorNumber));
    ops.push_back(todo("ed1c0000-0000-4000-8000-000000000012", seed.resolvedTodoType, "示意图已替换为矢量图", true,
                       kAuthorNumber));
    ops.push_back(text(QStringLiteral("\n")));
    // The result has the {"ops": [...]} form even when the stored stem was a bare array.
    return QString::fromStdString(platform::json::encode(Json::object({{"ops", std::move(ops)}})));
}

}  // namespace

const EditorContentSeed& editorContentSeed() {
    // Built on the first call and shared from then on, so references to it stay valid for the rest
    // of the run.
    static const EditorContentSeed seed{
        .nodeTitle = QStringLiteral("牛顿运动定律 例7"),
        .nestedFractionId = QStringLiteral("1767000000000001_101"),
        .matrixId = QStringLiteral("1767000000000002_102"),
        .casesId = QStringLiteral("1767000000000003_103"),
        .largeId = QStringLiteral("1767000000000004_104"),
        .brokenId = QStringLiteral("1767000000000005_105"),
        .brokenLatex = QStringLiteral("\\frac{F}{"),
        .longProblemName = QStringLiteral("斜面上物块在水平拉力与滑动摩擦力共同作用下由静止开始加速运动的受力分析"),
        .todoAuthorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8"),
        .openTodoType = 1,
        .resolvedTodoType = 2,
    };
    return seed;
}

Ptr<EditSpectrum> withEditorContentSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto& spectrum = editSpectrum->spectrum();
    const auto& seed = editorContentSeed();
    std::vector<Ptr<ServerNode>> nodes = spectrum->nodes();
    const auto holder = std::find_if(nodes.begin(), nodes.end(), [&](const Ptr<ServerNode>& node) {
        // Asking for at least three problems is what makes the indexes 0 to 2 below valid.
        return node->kind() == ServerNodeKind::problem && node->title() == seed.nodeTitle && node->problems().size() >= 3;
    });
    // Without a matching node the draft comes back as the same pointer, with nothing added.
    if (holder == nodes.end()) return editSpectrum;
    std::vector<Ptr<Problem>> problems = (*holder)->problems();
    const auto& first = problems[0];
    // A first problem without content is left as it is; the other two changes still apply.
    if (first->content())
        problems[0] = first->copyWith({.content = first->content()->copyWith(
                                           {.content = seededStem(first->content()->content())})});
    // The Replace wrapper passes "no name" as a value, which leaving the field out would not
    // express.
    problems[1] = problems[1]->copyWith({.name = Replace<QString>(std::nullopt)});
    problems[2] = problems[2]->copyWith({.name = seed.longProblemName});
    // One open to-do: the count the editor would store for this node.
    *holder = (*holder)->copyWith({.todoCount = 1, .problems = std::move(problems)});
    // The nodes were copied out of the spectrum, so the changes land in new objects and the draft
    // passed in keeps its own. Moving the list comes last because holder points into it.
    return editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = std::move(nodes)})});
}

}  // namespace testing_support
