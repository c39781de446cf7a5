// Hostile input: the largest formulas the renderer accepts lay out quickly,
// and no dimension or stretched glyph grows without bound.
#include "platform/math/box_math_layout.h"
#include "platform/math/glyph_stretcher.h"
#include "platform/math/latex_math_renderer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>

namespace platform::math {
namespace {

// Reserving the whole length up front keeps the long inputs from being reallocated while they
// grow. A count of zero gives an empty string.
QString repeated(const QString& piece, int count) {
    QString text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// Opens and closes the same number of times, so the result stays balanced: depth 2 with x^{ around
// x gives x^{x^{x}}.
QString nested(const QString& open, const QString& inner, const QString& close, int depth) {
    return repeated(open, depth) + inner + repeated(close, depth);
}

TEST(MathLimits, TheLargestAcceptedInputsLayOutQuickly) {
    // Generous for a sanitizer build; a quadratic path (a \left body laid out
    // twice per level, say) takes far longer.
    constexpr qint64 kLimitMs = 1500;
    // Each input presses on one cost: length, nesting, cell count or delimiters. The counts stay
    // within the length asserted below: \frac{a}{b} is 11 characters, so 1800 of them make 19,800,
    // and "x+" 10,000 times makes exactly 20,000.
    const QString inputs[] = {
        repeated(QStringLiteral("x+"), 10000),
        repeated(QStringLiteral(R"(\frac{a}{b})"), 1800),
        QStringLiteral(R"(\left()") + repeated(QStringLiteral(R"(\frac{a}{b}+)"), 1500) + QStringLiteral(R"(\right))"),
        nested(QStringLiteral(R"(\left()"), QStringLiteral("x"), QStringLiteral(R"(\right))"), 99),
        nested(QStringLiteral(R"(\sqrt{)"), QStringLiteral("x"), QStringLiteral("}"), 99),
        nested(QStringLiteral("x^{"), QStringLiteral("x"), QStringLiteral("}"), 99),
        nested(QStringLiteral(R"(\frac{1}{)"), QStringLiteral("x"), QStringLiteral("}"), 49),
        QStringLiteral(R"(\begin{pmatrix})") + repeated(repeated(QStringLiteral("&"), 99) + QStringLiteral(R"(\\)"), 99) +
            repeated(QStringLiteral("&"), 99) + QStringLiteral(R"(\end{pmatrix})"),  // 10,000 cells
        repeated(QStringLiteral(R"(\text{中文} )"), 1800),
        repeated(QStringLiteral(R"(\left(\right.)"), 1500),
    };
    LatexMathRenderer renderer;
    for (const auto& latex : inputs) {
        ASSERT_LE(latex.size(), 20000);
        QElapsedTimer timer;
        timer.start();
        const auto result = renderer.layoutUncached(latex, MathStyle::display);
        // Read before the checks, so the time covers the layout alone and not the metrics or the
        // messages.
        const auto elapsed = timer.elapsed();
        ASSERT_TRUE(result.ok()) << qPrintable(latex.left(40)) << ": " << qPrintable(result.error().toString());
        const auto m = result.layout()->metrics(16);
        EXPECT_TRUE(std::isfinite(m.width) && std::isfinite(m.height) && std::isfinite(m.depth));
        EXPECT_LT(elapsed, kLimitMs) << qPrintable(latex.left(40));
    }
}

TEST(MathLimits, DimensionsAndStretchedGlyphsAreCapped) {
    LatexMathRenderer renderer;
    // At size 1 an em is one unit, so the results read directly as em. The pair holds the width
    // first, then height plus depth.
    const auto heightInEm = [&](const QString& latex) {
        const auto result = renderer.layoutUncached(latex, MathStyle::text);
        EXPECT_TRUE(result.ok()) << qPrintable(latex);
        const auto m = result.layout()->metrics(1);
        return std::pair{m.width, m.height + m.depth};
    };
    EXPECT_LE(heightInEm(QStringLiteral(R"(\hspace{5000em})")).first, 100 + 1e-9);
    EXPECT_LE(heightInEm(QStringLiteral(R"(\rule{1pt}{5000em})")).second, 100 + 1e-9);
    // The kern outweighs the x by far, yet the total width must not turn negative.
    EXPECT_GE(heightInEm(QStringLiteral(R"(\kern{-5000em} x)")).first, 0);

    // Nine thousand rows in \left( ... \right) would ask for a delimiter some
    // eleven thousand em tall; it stops at the cap, with a bounded number of pieces.
    const QString tall = QStringLiteral(R"(\left( \begin{matrix})") + repeated(QStringLiteral(R"(\\)"), 9000) +
                         QStringLiteral(R"(\end{matrix} \right))");
    const auto result = renderer.layoutUncached(tall, MathStyle::text);
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().toString());
    // The root is borrowed from the layout, so result has to stay alive while the boxes are
    // walked.
    const auto& root = static_cast<const BoxMathLayout&>(*result.layout()).root();
    int pieces = 0;
    double delimiterHeight = 0;
    // The outer walk finds delimiter boxes and the inner one counts the glyphs within each.
    // Keeping the maximum judges the left and right delimiters separately instead of adding them
    // up.
    forEachBox(root, [&](const MathBox& box, double, double) {
        if (box.role != BoxRole::delimiter) return;
        int count = 0;
        forEachBox(box, [&](const MathBox& b, double, double) { count += b.kind == MathBox::Kind::glyph; });
        pieces = std::max(pieces, count);
        delimiterHeight = std::max(delimiterHeight, box.height + box.depth);
    });
    EXPECT_LE(pieces, kMaxAssemblyPieces + 4);
    // Box dimensions are in font units and the cap is in em, hence the factor. With 1000 units per
    // em, the margin of 10 em is 10,000 units.
    EXPECT_LE(delimiterHeight, (kMaxStretchEm + 10) * MathFont::system()->unitsPerEm());
}

}  // namespace
}  // namespace platform::math
