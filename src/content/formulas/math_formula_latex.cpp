/*
 * Turns a formula tree into LaTeX by mutual recursion. A slot joins its elements, an element is
 * either literal text or a structured node, and a structured node takes the grid or the template
 * path. Both paths fetch their parts through slotAt, which leads back into latexOfSlot until the
 * texts are reached. No state is kept between calls, so the result depends on the tree alone.
 */
#include "content/formulas/math_formula_latex.h"

namespace content::formulas {

namespace {

// trigonometryLatex finds an empty name by removing exactly this string, so slots and that check
// must go on sharing the one constant.
const QString kEmptySlot = QStringLiteral("\\;");

// An index past the end and a null slot both read as an empty slot, so a short list still gives
// complete LaTeX: a fraction with the single slot "a" becomes \frac{a}{\;}.
QString slotAt(const std::vector<MathSlotPtr>& slotList, std::size_t index) {
    if (index >= slotList.size() || !slotList[index]) return kEmptySlot;
    return latexOfSlot(*slotList[index]);
}

// The name arrives as finished LaTeX, so an empty slot shows up as "\;" and is removed before the
// test; what is left empty falls back to \sin. With "cos" and "x" the result is
// \operatorname{cos}\left(x\right).
QString trigonometryLatex(const QString& s1, const QString& s2) {
    const QString name = QString(s1).remove(kEmptySlot).trimmed();
    const QString argument = QStringLiteral("\\left(") + s2 + QStringLiteral("\\right)");
    if (name.isEmpty()) return QStringLiteral("\\sin") + argument;
    // A colour switch given as the name is kept as it is, so that it colours
    // the argument instead of turning into an operator name.
    if (name.startsWith(QLatin1String("\\color"))) return name + argument;
    return QStringLiteral("\\operatorname{") + name + QLatin1Char('}') + argument;
}

// Both pointers refer to string literals, which live as long as the program, so the struct can be
// returned by value.
struct GridForm {
    const char* opening;
    const char* closing;
};

// The blanks inside the strings keep the first and last cell from running into \begin and \end. A
// kind that is not a grid gets two empty strings.
GridForm gridFormOf(MathTemplateKind kind) {
    switch (kind) {
        case MathTemplateKind::matrix: return {"\\begin{matrix} ", " \\end{matrix}"};
        case MathTemplateKind::cases: return {"\\begin{cases} ", " \\end{cases}"};
        case MathTemplateKind::align: return {"\\begin{aligned} ", " \\end{aligned}"};
        default: return {"", ""};
    }
}

// The column is the one to the left of the separator. In an align row the pairs are joined by " &=
// " and set apart by " & ": a, b, c, d become a &= b & c &= d.
QString cellSeparator(MathTemplateKind kind, int column) {
    if (kind == MathTemplateKind::cases && column == 0) return QStringLiteral(", & ");
    if (kind == MathTemplateKind::align && column % 2 == 0) return QStringLiteral(" &= ");
    return QStringLiteral(" & ");
}

}  // namespace

QString latexOfSlot(const MathSlot& slot) {
    // "\;" stands for a slot with no elements at all; a slot holding just a null structured
    // pointer yields an empty string.
    if (slot.elements.empty()) return kEmptySlot;
    QString latex;
    for (const auto& element : slot.elements) latex += latexOfElement(element);
    return latex;
}

QString latexOfElement(const MathFormulaElement& element) {
    if (const auto* text = std::get_if<MathTextElement>(&element)) return text->text;
    const auto& structured = std::get<MathStructuredElementPtr>(element);
    return structured ? latexOfStructuredElement(*structured) : QString();
}

QString latexOfStructuredElement(const MathStructuredElement& element) {
    // The cast is unchecked, so isGrid() must be true for MathGridElement objects and for nothing
    // else.
    if (element.isGrid()) return latexOfGridElement(static_cast<const MathGridElement&>(element));
    return latexOfTemplateElement(element.kind, element.slotList);
}

// Every template form uses the first slot, so it is rendered up front. The other two are lambdas,
// so a form without them does not walk their subtrees.
QString latexOfTemplateElement(MathTemplateKind kind, const std::vector<MathSlotPtr>& slotList) {
    const QString s1 = slotAt(slotList, 0);
    const auto s2 = [&] { return slotAt(slotList, 1); };
    const auto s3 = [&] { return slotAt(slotList, 2); };
    using K = MathTemplateKind;
    switch (kind) {
        case K::fraction: return QStringLiteral("\\frac{") + s1 + QStringLiteral("}{") + s2() + QLatin1Char('}');
        case K::superscript: return s1 + QStringLiteral("^{") + s2() + QLatin1Char('}');
        case K::subscript: return s1 + QStringLiteral("_{") + s2() + QLatin1Char('}');
        case K::superAndSub:
            // The slot order is base, subscript, superscript: x, i, 2 gives x_{i}^{2}.
            return s1 + QStringLiteral("_{") + s2() + QStringLiteral("}^{") + s3() + QLatin1Char('}');
        case K::sqrt: return QStringLiteral("\\sqrt{") + s1 + QLatin1Char('}');
        case K::nthRoot: return QStringLiteral("\\sqrt[") + s1 + QStringLiteral("]{") + s2() + QLatin1Char('}');
        // Lower bound, upper bound, then body: i=1, n, a gives \sum_{i=1}^{n} a. The product and
        // the integral take their slots in the same order.
        case K::sum: return QStringLiteral("\\sum_{") + s1 + QStringLiteral("}^{") + s2() + QStringLiteral("} ") + s3();
        case K::product:
            return QStringLiteral("\\prod_{") + s1 + QStringLiteral("}^{") + s2() + QStringLiteral("} ") + s3();
        case K::integral:
            return QStringLiteral("\\int_{") + s1 + QStringLiteral("}^{") + s2() + QStringLiteral("} ") + s3();
        case K::limit:
            return QStringLiteral("\\lim_{") + s1 + QStringLiteral(" \\to ") + s2() + QStringLiteral("} ") + s3();
        case K::vector: return QStringLiteral("\\vec{") + s1 + QLatin1Char('}');
        case K::absolute: return QStringLiteral("\\left|") + s1 + QStringLiteral("\\right|");
        case K::parentheses: return QStringLiteral("\\left(") + s1 + QStringLiteral("\\right)");
        case K::logarithm:
            return QStringLiteral("\\log_{") + s1 + QStringLiteral("}\\left(") + s2() + QStringLiteral("\\right)");
        case K::naturalLog: return QStringLiteral("\\ln\\left(") + s1 + QStringLiteral("\\right)");
        case K::trigonometry: return trigonometryLatex(s1, s2());
        // The variable comes first and the function second: x, f gives \frac{d}{dx} f.
        case K::derivative: return QStringLiteral("\\frac{d}{d") + s1 + QStringLiteral("} ") + s2();
        case K::partialDerivative:
            return QStringLiteral("\\frac{\\partial}{\\partial ") + s1 + QStringLiteral("} ") + s2();
        case K::binomial: return QStringLiteral("\\binom{") + s1 + QStringLiteral("}{") + s2() + QLatin1Char('}');
        case K::norm: return QStringLiteral("\\left\\|") + s1 + QStringLiteral("\\right\\|");
        case K::floor: return QStringLiteral("\\left\\lfloor ") + s1 + QStringLiteral(" \\right\\rfloor");
        case K::ceil: return QStringLiteral("\\left\\lceil ") + s1 + QStringLiteral(" \\right\\rceil");
        // Named instead of covered by a default, so that a compiler can warn when a new kind is
        // added and not handled here.
        case K::matrix:
        case K::cases:
        case K::align: return {};
    }
    return {};
}

QString latexOfGridElement(const MathGridElement& grid) {
    const auto form = gridFormOf(grid.kind);
    QString latex = QLatin1String(form.opening);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.cols; ++column) {
            // Cells are stored row by row: with 3 columns, row 1 and column 2 is index 1 * 3 + 2 =
            // 5. Widening before the multiplication keeps the product out of int range trouble.
            latex += slotAt(grid.slotList, std::size_t(row) * std::size_t(grid.cols) + std::size_t(column));
            if (column + 1 < grid.cols) latex += cellSeparator(grid.kind, column);
        }
        if (row + 1 < grid.rows) latex += QStringLiteral(" \\\\ ");
    }
    return latex + QLatin1String(form.closing);
}

}  // namespace content::formulas
