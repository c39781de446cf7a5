/*
 * Holds the fixed catalogue of formula templates and answers questions about a kind from it. Names
 * and slot labels come from a table indexed by the enum value, while the list of kinds and the
 * lookup by name rest on the enum's own information. The tables are built on first use and live
 * until the program ends, so the references handed out stay valid.
 */
#include "content/formulas/math_template_kind.h"

#include <array>

namespace content::formulas {

namespace {

// Grid kinds leave slotLabels empty, since their cells are labelled by row and column.
struct CatalogueEntry {
    QString displayName;
    QStringList slotLabels;
};

const CatalogueEntry& entryOf(MathTemplateKind kind) {
    // Rows stand in the declaration order of MathTemplateKind, because the enum value is the
    // index: sqrt is 4 and reads the fifth row, "根号" with one label. The compiler does not check
    // that order. A kind inserted in the middle of the enum needs its row at the same place, and
    // the array size has to grow with it; too few rows would leave empty entries at the end.
    static const std::array<CatalogueEntry, 25> entries = {{
        {QStringLiteral("分式"), {QStringLiteral("分子"), QStringLiteral("分母")}},
        {QStringLiteral("上标"), {QStringLiteral("底数"), QStringLiteral("指数")}},
        {QStringLiteral("下标"), {QStringLiteral("主体"), QStringLiteral("下标")}},
        {QStringLiteral("上下标"), {QStringLiteral("主体"), QStringLiteral("下标"), QStringLiteral("上标")}},
        {QStringLiteral("根号"), {QStringLiteral("根号内")}},
        {QStringLiteral("n次根"), {QStringLiteral("根次"), QStringLiteral("根号内")}},
        {QStringLiteral("求和"), {QStringLiteral("下界"), QStringLiteral("上界"), QStringLiteral("表达式")}},
        {QStringLiteral("连乘"), {QStringLiteral("下界"), QStringLiteral("上界"), QStringLiteral("表达式")}},
        {QStringLiteral("积分"), {QStringLiteral("下界"), QStringLiteral("上界"), QStringLiteral("表达式")}},
        {QStringLiteral("极限"), {QStringLiteral("变量"), QStringLiteral("趋向"), QStringLiteral("表达式")}},
        {QStringLiteral("向量"), {QStringLiteral("内容")}},
        {QStringLiteral("绝对值"), {QStringLiteral("内容")}},
        {QStringLiteral("括号"), {QStringLiteral("内容")}},
        {QStringLiteral("对数"), {QStringLiteral("底数"), QStringLiteral("真数")}},
        {QStringLiteral("自然对数"), {QStringLiteral("真数")}},
        {QStringLiteral("三角函数"), {QStringLiteral("函数名"), QStringLiteral("自变量")}},
        {QStringLiteral("导数"), {QStringLiteral("变量"), QStringLiteral("函数")}},
        {QStringLiteral("偏导数"), {QStringLiteral("变量"), QStringLiteral("函数")}},
        {QStringLiteral("二项式"), {QStringLiteral("n"), QStringLiteral("k")}},
        {QStringLiteral("范数"), {QStringLiteral("内容")}},
        {QStringLiteral("下取整"), {QStringLiteral("内容")}},
        {QStringLiteral("上取整"), {QStringLiteral("内容")}},
        {QStringLiteral("矩阵"), {}},
        {QStringLiteral("分段函数"), {}},
        {QStringLiteral("多行对齐"), {}},
    }};
    // The index is not checked, so the kind must be a declared one.
    return entries[static_cast<std::size_t>(kind)];
}

}  // namespace

const std::vector<MathTemplateKind>& allMathTemplateKinds() {
    static const std::vector<MathTemplateKind> kinds = [] {
        std::vector<MathTemplateKind> all;
        const int count = protocol::enumInfo<MathTemplateKind>().count();
        // Relies on the enum values running from 0 without gaps, as the table above does too.
        for (int index = 0; index < count; ++index) all.push_back(static_cast<MathTemplateKind>(index));
        return all;
    }();
    return kinds;
}

bool isGridKind(MathTemplateKind kind) {
    return kind == MathTemplateKind::matrix || kind == MathTemplateKind::cases || kind == MathTemplateKind::align;
}

QString templateDisplayNameOf(MathTemplateKind kind) { return entryOf(kind).displayName; }

const QStringList& slotLabelsOf(MathTemplateKind kind) { return entryOf(kind).slotLabels; }

// Gives 0 for the grid kinds, whose number of cells depends on the rows and columns of the single
// element.
int slotCountOf(MathTemplateKind kind) { return static_cast<int>(slotLabelsOf(kind).size()); }

// Compares with the enum member's name and not with the display name: " SQRT " finds sqrt, while
// "根号" finds nothing.
std::optional<MathTemplateKind> mathTemplateKindByName(const QString& name) {
    const QString wanted = name.trimmed();
    for (const auto kind : allMathTemplateKinds())
        if (protocol::enumName(kind).compare(wanted, Qt::CaseInsensitive) == 0) return kind;
    return std::nullopt;
}

const std::vector<MathTemplateGroup>& mathTemplateGroups() {
    using K = MathTemplateKind;
    // Each of the 25 kinds stands in exactly one group, in an order of its own that differs from
    // the enum's: vector comes before the matrix kinds there but in the last group here. Nothing
    // ties this list to the enum, so a new kind has to be entered by hand to show up in a group.
    static const std::vector<MathTemplateGroup> groups = {
        {QStringLiteral("基础结构"), {K::fraction, K::superscript, K::subscript, K::superAndSub, K::sqrt, K::nthRoot}},
        {QStringLiteral("高阶运算"), {K::sum, K::product, K::integral, K::limit}},
        {QStringLiteral("函数与对数"), {K::logarithm, K::naturalLog, K::trigonometry}},
        {QStringLiteral("导数与组合"), {K::derivative, K::partialDerivative, K::binomial}},
        {QStringLiteral("矩阵与分段"), {K::matrix, K::cases, K::align}},
        {QStringLiteral("括号与符号"), {K::vector, K::absolute, K::norm, K::floor, K::ceil, K::parentheses}},
    };
    return groups;
}

}  // namespace content::formulas
