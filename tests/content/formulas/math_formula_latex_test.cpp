// The catalogue: kinds, names, labels, groups, ids, and the LaTeX of every
// kind with distinct slot contents, so that a swapped slot shows.
#include "content/formulas/math_formula_latex.h"
#include "formulas/formula_fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace content::formulas {
namespace {

using testing_formulas::filledElement;
using testing_formulas::textSlot;
using K = MathTemplateKind;

// One row of the expected catalogue. An empty slotLabels marks a grid kind, and the test relies on
// that to tell the two shapes apart.
struct KindCase {
    K kind;
    QString displayName;
    QStringList slotLabels;
    QString latex;  // with slots "A", "B", "C" (cells "a", "b", "c", "d" for a grid)
};

// The rows must stand in the order of allMathTemplateKinds(), because the test pairs the two lists
// by index. The static is built on the first call, and later calls return the same list.
const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases = {
        {K::fraction, "分式", {"分子", "分母"}, R"(\frac{A}{B})"},
        {K::superscript, "上标", {"底数", "指数"}, R"(A^{B})"},
        {K::subscript, "下标", {"主体", "下标"}, R"(A_{B})"},
        {K::superAndSub, "上下标", {"主体", "下标", "上标"}, R"(A_{B}^{C})"},
        {K::sqrt, "根号", {"根号内"}, R"(\sqrt{A})"},
        {K::nthRoot, "n次根", {"根次", "根号内"}, R"(\sqrt[A]{B})"},
        {K::sum, "求和", {"下界", "上界", "表达式"}, R"(\sum_{A}^{B} C)"},
        {K::product, "连乘", {"下界", "上界", "表达式"}, R"(\prod_{A}^{B} C)"},
        {K::integral, "积分", {"下界", "上界", "表达式"}, R"(\int_{A}^{B} C)"},
        {K::limit, "极限", {"变量", "趋向", "表达式"}, R"(\lim_{A \to B} C)"},
        {K::vector, "向量", {"内容"}, R"(\vec{A})"},
        {K::absolute, "绝对值", {"内容"}, R"(\left|A\right|)"},
        {K::parentheses, "括号", {"内容"}, R"(\left(A\right))"},
        {K::logarithm, "对数", {"底数", "真数"}, R"(\log_{A}\left(B\right))"},
        {K::naturalLog, "自然对数", {"真数"}, R"(\ln\left(A\right))"},
        {K::trigonometry, "三角函数", {"函数名", "自变量"}, R"(\operatorname{A}\left(B\right))"},
        {K::derivative, "导数", {"变量", "函数"}, R"(\frac{d}{dA} B)"},
        {K::partialDerivative, "偏导数", {"变量", "函数"}, R"(\frac{\partial}{\partial A} B)"},
        {K::binomial, "二项式", {"n", "k"}, R"(\binom{A}{B})"},
        {K::norm, "范数", {"内容"}, R"(\left\|A\right\|)"},
        {K::floor, "下取整", {"内容"}, R"(\left\lfloor A \right\rfloor)"},
        {K::ceil, "上取整", {"内容"}, R"(\left\lceil A \right\rceil)"},
        {K::matrix, "矩阵", {}, R"(\begin{matrix} a & b \\ c & d \end{matrix})"},
        {K::cases, "分段函数", {}, R"(\begin{cases} a, & b \\ c, & d \end{cases})"},
        {K::align, "多行对齐", {}, R"(\begin{aligned} a &= b \\ c &= d \end{aligned})"},
    };
    return cases;
}

class FormulaCatalogueTest : public ::testing::Test {
protected:
    testing_formulas::FixedElementIds ids;
};

TEST_F(FormulaCatalogueTest, EveryKindHasItsNameLabelsAndLatexWithDistinctSlots) {
    // Stopping here on a size mismatch keeps the loop from indexing past the end of the shorter
    // list.
    ASSERT_EQ(kindCases().size(), allMathTemplateKinds().size());
    for (std::size_t index = 0; index < kindCases().size(); ++index) {
        const auto& c = kindCases()[index];
        SCOPED_TRACE(protocol::enumText(c.kind).toStdString());
        EXPECT_EQ(allMathTemplateKinds()[index], c.kind);
        EXPECT_EQ(templateDisplayNameOf(c.kind), c.displayName);
        EXPECT_EQ(slotLabelsOf(c.kind), c.slotLabels);
        // Grid kinds report a slot count of 0, as their number of cells depends on rows and
        // columns and not on the kind.
        EXPECT_EQ(slotCountOf(c.kind), c.slotLabels.size());
        EXPECT_EQ(isGridKind(c.kind), c.slotLabels.isEmpty());
        // Grid texts fill the 2 × 2 cells row by row, so "b" is the second cell of the first row.
        // Kinds with fewer than three slots are handed the same three texts, and sqrt must still
        // write just its "A".
        const QStringList texts = isGridKind(c.kind) ? QStringList{"a", "b", "c", "d"} : QStringList{"A", "B", "C"};
        EXPECT_EQ(latexOfElement(filledElement(c.kind, texts)), c.latex);
    }
}

TEST_F(FormulaCatalogueTest, EmptyPartsKeepAWidth) {
    // "\;" is a LaTeX space. Writing it for an empty slot gives the part a visible width where
    // bare braces would collapse to nothing.
    EXPECT_EQ(latexOfSlot(MathSlot{}), R"(\;)");
    EXPECT_EQ(latexOfElement(newMathElementOfKind(K::fraction)), R"(\frac{\;}{\;})");
    EXPECT_EQ(latexOfElement(filledElement(K::sum, {"", "", "x"})), R"(\sum_{\;}^{\;} x)");
    EXPECT_EQ(latexOfElement(newMathElementOfKind(K::matrix)), R"(\begin{matrix} \; & \; \\ \; & \; \end{matrix})");
    EXPECT_EQ(latexOfElement(newMathElementOfKind(K::cases)), R"(\begin{cases} \;, & \; \\ \;, & \; \end{cases})");
}

TEST_F(FormulaCatalogueTest, GridSeparatorsDependOnKindAndColumn) {
    // Builds the element directly, so a case can choose extents other than the default 2 × 2 and
    // pass a cell list that does not match rows × cols.
    const auto grid = [](K kind, int rows, int cols, const QStringList& cells) {
        std::vector<MathSlotPtr> slotList;
        for (const auto& cell : cells) slotList.push_back(textSlot(cell));
        return latexOfGridElement(MathGridElement("grid", kind, rows, cols, std::move(slotList)));
    };
    // Align alternates its separators by column: "&=" after the first and third, a plain "&" after
    // the second. Four cells thus read as two equations side by side.
    EXPECT_EQ(grid(K::align, 1, 3, {"a", "b", "c"}), R"(\begin{aligned} a &= b & c \end{aligned})");
    EXPECT_EQ(grid(K::align, 1, 4, {"a", "b", "c", "d"}), R"(\begin{aligned} a &= b & c &= d \end{aligned})");
    // Only the first column of a cases grid is followed by a comma; later columns are separated by
    // "&" alone.
    EXPECT_EQ(grid(K::cases, 1, 3, {"a", "b", "c"}), R"(\begin{cases} a, & b & c \end{cases})");
    // A slot list shorter than the grid stands in "\;" for the missing cells.
    EXPECT_EQ(grid(K::matrix, 2, 2, {"a"}), R"(\begin{matrix} a & \; \\ \; & \; \end{matrix})");
    // A grid element of a template kind has no opening or closing.
    EXPECT_EQ(grid(K::fraction, 1, 2, {"a", "b"}), "a & b");
    // A template element of a grid kind gives nothing.
    EXPECT_EQ(latexOfElement(MathStructuredElementPtr(
                  std::make_shared<MathTemplateElement>("t", K::matrix, std::vector<MathSlotPtr>{textSlot("x")}))),
              "");
}

TEST_F(FormulaCatalogueTest, TrigonometryNamesTheFunctionFromItsFirstSlot) {
    // A plain name is wrapped in \operatorname, after any "\;" and blanks around it are removed.
    // If nothing is left, \sin stands in. The last case already holds LaTeX commands and is
    // written as it is, without the wrapper.
    const std::vector<std::pair<QString, QString>> cases = {
        {"cos", R"(\operatorname{cos}\left(x\right))"},
        {"", R"(\sin\left(x\right))"},
        {R"(\; tan \;)", R"(\operatorname{tan}\left(x\right))"},
        {R"(\;)", R"(\sin\left(x\right))"},
        {R"(\color{red}\sin)", R"(\color{red}\sin\left(x\right))"},
    };
    for (const auto& [name, latex] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(latexOfElement(filledElement(K::trigonometry, {name, "x"})), latex);
    }
}

TEST_F(FormulaCatalogueTest, GroupsHoldEveryKindOnceInTheLibraryOrder) {
    const auto& groups = mathTemplateGroups();
    // The checks below index titles and groups[5], so a different number of groups has to stop the
    // test here.
    ASSERT_EQ(groups.size(), 6u);
    const QStringList titles = {"基础结构", "高阶运算", "函数与对数", "导数与组合", "矩阵与分段", "括号与符号"};
    // The set and the total work together. If one kind were listed twice and another left out, the
    // total would still be 25 but the set would hold only 24.
    std::set<K> seen;
    std::size_t total = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        EXPECT_EQ(groups[index].title, titles[int(index)]);
        seen.insert(groups[index].kinds.begin(), groups[index].kinds.end());
        total += groups[index].kinds.size();
    }
    EXPECT_EQ(total, 25u);
    EXPECT_EQ(seen.size(), 25u);
    // Comparing vectors also fixes the order within the group, which the set cannot show.
    EXPECT_EQ(groups[5].kinds, (std::vector<K>{K::vector, K::absolute, K::norm, K::floor, K::ceil, K::parentheses}));
}

TEST_F(FormulaCatalogueTest, KindsReadByTrimmedNameInAnyCase) {
    EXPECT_EQ(mathTemplateKindByName("  Fraction "), K::fraction);
    EXPECT_EQ(mathTemplateKindByName("SUPERANDSUB"), K::superAndSub);
    EXPECT_EQ(mathTemplateKindByName("align"), K::align);
    // The whole name has to match. One extra letter gives no kind, and it is this result that
    // makes the JSON reader drop such an element.
    EXPECT_EQ(mathTemplateKindByName("fractions"), std::nullopt);
    EXPECT_EQ(mathTemplateKindByName(""), std::nullopt);
    EXPECT_EQ(toString(K::superAndSub), "MathTemplateKind.superAndSub");
}

TEST_F(FormulaCatalogueTest, IdsCountPerShapeOverTheInjectedClock) {
    // The order of these calls matters, because each one uses up a number. The sqrt element gets
    // template number 1 since the direct call took 0, and the grid counter moves on independently
    // from 0 to 1.
    EXPECT_EQ(nextTemplateElementId(), "tmpl_0_1700000000000000");
    EXPECT_EQ(nextGridElementId(), "grid_0_1700000000000000");
    EXPECT_EQ(newMathElementOfKind(K::sqrt)->id, "tmpl_1_1700000000000000");
    const auto grid = newMathElementOfKind(K::align);
    EXPECT_EQ(grid->id, "grid_1_1700000000000000");
    ASSERT_NE(gridOf(grid), nullptr);
    EXPECT_EQ(gridOf(grid)->rows, 2);
    EXPECT_EQ(gridOf(grid)->cols, 2);
    EXPECT_EQ(grid->slotList.size(), 4u);
    // Each cell needs a slot object of its own. If the list were filled with copies of one shared
    // pointer, an edit to one cell would appear in all four.
    EXPECT_NE(grid->slotList[0], grid->slotList[1]);
}

}  // namespace
}  // namespace content::formulas
