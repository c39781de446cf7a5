// Geometry of laid-out formulas, checked on the box tree against the font's
// MATH constants and TeX's rules, never on pixels.
#include "platform/math/box_math_layout.h"
#include "platform/math/latex_math_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::math {
namespace {

// Lengths in the box tree are in font design units, so this leaves room for rounding in the
// arithmetic and no more.
constexpr double kEpsilon = 1e-6;

// A box together with its origin, measured from the origin of the tree that was walked. x is the
// left edge and y the baseline, growing upwards, so a box at y = 300 with height 500 and depth 100
// runs from 200 to 800. The pointer does not own the box and is valid only while its layout lives.
struct Placed {
    const MathBox* box = nullptr;
    double x = 0;
    double y = 0;
    [[nodiscard]] double top() const { return y + box->height; }
    [[nodiscard]] double bottom() const { return y - box->depth; }
    [[nodiscard]] double right() const { return x + box->width; }
    [[nodiscard]] double centre() const { return x + box->width / 2; }
};

// Lays out formulas and lets a test pick boxes from the tree by role, to compare their places with
// the font's constants. GoogleTest builds a new fixture for each test, so the layouts kept here
// last exactly as long as one test.
class MathGeometry : public ::testing::Test {
protected:
    // The reference stays valid until the end of the test because kept_ shares ownership of the
    // layout. The downcast is unchecked, so it relies on the renderer producing BoxMathLayout
    // objects.
    const BoxMathLayout& laid(const QString& latex, MathStyle style = MathStyle::text) {
        const auto result = renderer_.layoutUncached(latex, style);
        if (!result.ok()) {
            ADD_FAILURE() << qPrintable(latex) << ": " << qPrintable(result.error().toString());
            // After a failure the caller still needs a layout to refer to. The static one outlives
            // every fixture, so it need not go into kept_.
            static const auto empty = renderer_.layoutUncached(QString(), MathStyle::text);
            return static_cast<const BoxMathLayout&>(*empty.layout());
        }
        kept_.push_back(result.layout());
        return static_cast<const BoxMathLayout&>(*kept_.back());
    }

    // Refers into a layout held by kept_, so a test can keep several roots side by side.
    const MathBox& root(const QString& latex, MathStyle style = MathStyle::text) { return laid(latex, style).root(); }

    // The boxes come in the order forEachBox visits them. Tests rely on this: cells are read row
    // by row, and an outer script comes before one nested inside it.
    static std::vector<Placed> find(const MathBox& root, BoxRole role) {
        std::vector<Placed> found;
        forEachBox(root, [&](const MathBox& box, double x, double y) {
            if (box.role == role) found.push_back({&box, x, y});
        });
        return found;
    }

    // For formulas in which a role occurs once. Any other number is recorded as a failure, but the
    // test goes on with the first box found.
    static Placed only(const MathBox& root, BoxRole role) {
        const auto found = find(root, role);
        EXPECT_EQ(found.size(), 1u) << "boxes of role " << static_cast<int>(role);
        // With nothing found, the root at the origin stands in, so that callers can still follow
        // the box pointer.
        return found.empty() ? Placed{&root} : found.front();
    }

    // The full advance of a formula in text style; the spacing test takes differences of these.
    double width(const QString& latex) { return root(latex).width; }

    // Loaded on first use and then shared by all the tests in the process.
    const MathFont& font() {
        static const auto font = MathFont::system();
        return *font;
    }
    const MathConstants& constants() { return font().constants(); }
    // One em in design units, the same unit as the constants and the boxes.
    double em() { return font().unitsPerEm(); }

private:
    LatexMathRenderer renderer_;
    // A vector of shared pointers may grow freely: the pointers move, but the layouts and the
    // references into them stay put.
    std::vector<std::shared_ptr<const MathLayout>> kept_;
};

TEST_F(MathGeometry, FractionPartsClearTheAxisByTheirGaps) {
    const auto& c = constants();
    for (const auto style : {MathStyle::text, MathStyle::display}) {
        const bool display = style == MathStyle::display;
        // The scripts make the numerator deep and the root makes the denominator tall, so the gaps
        // are tested and not just the default shifts. Neither adds a second box of the roles
        // looked up below.
        const auto& box = root(QStringLiteral(R"(\frac{x_1^2}{\sqrt{y}})"), style);
        const auto rule = only(box, BoxRole::fractionRule);
        const auto numerator = only(box, BoxRole::numerator);
        const auto denominator = only(box, BoxRole::denominator);
        // It is the middle of the rule that sits on the axis, not its lower edge. An axis at 250
        // and a thickness of 40 put it between 230 and 270.
        EXPECT_NEAR((rule.top() + rule.bottom()) / 2, c.axisHeight, kEpsilon);
        EXPECT_NEAR(rule.top() - rule.bottom(), c.fractionRuleThickness, kEpsilon);
        // The gap and the shift are both minimums and the larger demand wins, so neither can be
        // tested for equality here.
        EXPECT_GE(numerator.bottom() - rule.top(),
                  (display ? c.fractionNumDisplayStyleGapMin : c.fractionNumeratorGapMin) - kEpsilon);
        EXPECT_GE(rule.bottom() - denominator.top(),
                  (display ? c.fractionDenomDisplayStyleGapMin : c.fractionDenominatorGapMin) - kEpsilon);
        EXPECT_GE(numerator.y, (display ? c.fractionNumeratorDisplayStyleShiftUp : c.fractionNumeratorShiftUp) - kEpsilon);
        // y grows upwards, so a denominator moved down by at least the shift has a baseline at or
        // below minus that shift.
        EXPECT_LE(denominator.y, -(display ? c.fractionDenominatorDisplayStyleShiftDown : c.fractionDenominatorShiftDown) + kEpsilon);
        // The parts are centred over each other.
        EXPECT_NEAR(numerator.centre(), denominator.centre(), kEpsilon);
    }
    // A binomial has no rule, and its parts keep the stack gap.
    const auto& binomial = root(QStringLiteral(R"(\binom{n_1}{k^2})"));
    EXPECT_TRUE(find(binomial, BoxRole::fractionRule).empty());
    // With no rule to measure from, the gap runs straight from the bottom of the upper part to the
    // top of the lower one.
    EXPECT_GE(only(binomial, BoxRole::numerator).bottom() - only(binomial, BoxRole::denominator).top(), c.stackGapMin - kEpsilon);
    EXPECT_EQ(find(binomial, BoxRole::delimiter).size(), 2u);
}

TEST_F(MathGeometry, RadicalSignCarriesItsRuleAboveTheGap) {
    const auto& c = constants();
    for (const auto style : {MathStyle::text, MathStyle::display}) {
        const auto& box = root(QStringLiteral(R"(\sqrt{\frac{a}{b}})"), style);
        const auto sign = only(box, BoxRole::radicalSign);
        const auto rule = only(box, BoxRole::radicalRule);
        const auto radicand = only(box, BoxRole::radicand);
        // The sign and the rule are separate boxes, and their tops must agree for them to read as
        // one stroke.
        EXPECT_NEAR(sign.top(), rule.top(), kEpsilon);
        EXPECT_NEAR(rule.top() - rule.bottom(), c.radicalRuleThickness, kEpsilon);
        const double gap = style == MathStyle::display ? c.radicalDisplayStyleVerticalGap : c.radicalVerticalGap;
        // Only a minimum, since the sign comes in certain sizes and one that is larger than needed
        // leaves extra room.
        EXPECT_GE(rule.bottom() - radicand.top(), gap - kEpsilon);
        EXPECT_LE(sign.bottom(), radicand.bottom() + kEpsilon);  // the sign reaches below the radicand
        // The rule starts where the radicand does, directly after the sign.
        EXPECT_NEAR(rule.x, radicand.x, kEpsilon);
        // The box reaches above the ink by the extra ascender, which keeps space over the rule.
        EXPECT_NEAR(box.height, rule.top() + c.radicalExtraAscender, kEpsilon);
    }
    const auto& withDegree = root(QStringLiteral(R"(\sqrt[3]{x})"));
    const auto sign = only(withDegree, BoxRole::radicalSign);
    const auto degree = only(withDegree, BoxRole::degree);
    const double signSize = sign.top() - sign.bottom();
    // The raise is a share of the sign's full size, counted from its bottom. With a raise of 0.6,
    // a sign from -200 to 800 would put the degree's baseline at 400.
    EXPECT_NEAR(degree.y, sign.bottom() + c.radicalDegreeBottomRaise * signSize, kEpsilon);
    // The kern after the degree is negative; the degree moves right rather
    // than out of the box.
    EXPECT_GE(degree.x, c.radicalKernBeforeDegree - kEpsilon);
    // As the kern is negative, the sign starts to the left of the degree's right edge and the two
    // overlap.
    EXPECT_NEAR(sign.x, degree.right() + c.radicalKernAfterDegree, kEpsilon);
    EXPECT_GE(sign.x, -kEpsilon);
}

TEST_F(MathGeometry, DelimitersCoverTheirContentAboutTheAxis) {
    const auto& c = constants();
    // The contents grow from one letter to twelve rows, so that the delimiters pass from the base
    // glyph to taller forms.
    const char* contents[] = {
        "x",
        R"(\frac{a}{b})",
        R"(\frac{\frac{a}{b}}{\frac{c}{d}})",
        R"(\begin{matrix} 1 \\ 2 \\ 3 \\ 4 \\ 5 \\ 6 \\ 7 \\ 8 \\ 9 \\ 10 \\ 11 \\ 12 \end{matrix})",  // needs an assembly
    };
    for (const char* content : contents) {
        for (const auto style : {MathStyle::text, MathStyle::display}) {
            // The two sides differ on purpose, so a parenthesis and a brace are measured for each
            // content.
            const auto latex = QStringLiteral(R"(\left( %1 \right\})").arg(QString::fromUtf8(content));
            const auto& box = root(latex, style);
            const auto delimiters = find(box, BoxRole::delimiter);
            ASSERT_EQ(delimiters.size(), 2u) << content;
            // The content is everything beside the delimiters.
            double height = 0;
            double depth = 0;
            // Gathers the extent above and below the baseline from known content boxes, leaving
            // the delimiters out. A box at y = -500 with depth 100 counts as a depth of 600.
            forEachBox(box, [&](const MathBox& b, double, double y) {
                if (b.role == BoxRole::cell || b.role == BoxRole::numerator || b.role == BoxRole::denominator ||
                    (b.kind == MathBox::Kind::glyph && b.glyph == font().glyphFor(U'\U0001D465'))) {
                    height = std::max(height, y + b.height);
                    depth = std::max(depth, b.depth - y);
                }
            });
            // Delimiters are symmetric about the axis, so the side that reaches further from it
            // decides. With the axis at 250, a height of 1250 and a depth of 950, the sides are
            // 1000 and 1200, and half is 1200.
            const double half = std::max(height - c.axisHeight, depth + c.axisHeight);
            // A delimiter may fall short by 9.9 per cent or by half an em, whichever is less. With
            // an em of 1000, a full size of 2000 requires 1802, while 10000 requires 9500 and not
            // 9010.
            const double required = std::max(2 * half * 0.901, 2 * half - 0.5 * em());
            for (const auto& delimiter : delimiters) {
                // The delimiter's own glyphs, not its list box, carry the ink extent.
                double top = -1e9;
                double bottom = 1e9;
                // This walk starts at the delimiter's own box, so its y values are relative and
                // delimiter.y has to be added. An assembly has several glyphs, and their joint
                // extent is what counts.
                forEachBox(*delimiter.box, [&](const MathBox& b, double, double y) {
                    if (b.kind != MathBox::Kind::glyph) return;
                    top = std::max(top, delimiter.y + y + b.height);
                    bottom = std::min(bottom, delimiter.y + y - b.depth);
                });
                EXPECT_GE(top - bottom, required - kEpsilon) << content;
                // A whole design unit is allowed here, far more than kEpsilon.
                EXPECT_NEAR((top + bottom) / 2, c.axisHeight, 1.0) << content;
            }
        }
    }
}

TEST_F(MathGeometry, ColumnsAlignAndGridsCentreOnTheAxis) {
    enum Edge { left, centre, right };
    // columns is the number of cells in a row, and edges names, for each column, the edge that its
    // cells must share.
    struct Case {
        const char* latex;
        std::size_t columns;
        std::vector<Edge> edges;
    };
    const Case cases[] = {
        {R"(\begin{pmatrix} 1 & 222 \\ 3333 & 4 \end{pmatrix})", 2, {centre, centre}},
        {R"(\begin{aligned} a &= bbbb \\ cccccc &= d \end{aligned})", 2, {right, left}},
        {R"(\begin{cases} x, & x > 0 \\ -xxxx, & x \le 0 \end{cases})", 2, {left, left}},
        {R"(\begin{array}{lcr} a & bb & c \\ aaaa & b & cccc \end{array})", 3, {left, centre, right}},
        {R"(\begin{gathered} a \\ bbbbbb \end{gathered})", 1, {centre}},
    };
    for (const auto& c : cases) {
        const auto& box = root(QString::fromUtf8(c.latex));
        const auto cells = find(box, BoxRole::cell);
        // Cells are found by index arithmetic below, which works only if each row has all its
        // cells.
        ASSERT_EQ(cells.size() % c.columns, 0u) << c.latex;
        for (std::size_t column = 0; column < c.columns; ++column) {
            const auto edgeOf = [&](const Placed& cell) {
                return c.edges[column] == left ? cell.x : c.edges[column] == right ? cell.right() : cell.centre();
            };
            // Starts in the second row and steps a whole row at a time, comparing each cell with
            // the first one in its column. With two columns, column 1 compares cell 3 with cell 1.
            for (std::size_t i = column + c.columns; i < cells.size(); i += c.columns) {
                EXPECT_NEAR(edgeOf(cells[i]), edgeOf(cells[column]), kEpsilon) << c.latex << " column " << column;
            }
        }
        // Rows do not overlap, and the grid's middle is on the axis.
        double top = -1e9;
        double bottom = 1e9;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            top = std::max(top, cells[i].top());
            bottom = std::min(bottom, cells[i].bottom());
            // The first row has nothing above it. For the others, the cell one row up is exactly
            // c.columns entries back.
            if (i >= c.columns) EXPECT_LT(cells[i].top(), cells[i - c.columns].bottom() + kEpsilon) << c.latex;
        }
        EXPECT_LE(top, box.height + kEpsilon);
        // bottom is a coordinate and negative below the baseline, whereas depth is a positive
        // length, hence the sign.
        EXPECT_LE(-bottom, box.depth + kEpsilon);
    }
    // In aligned the relations line up even when the left sides differ.
    const auto& aligned = root(QStringLiteral(R"(\begin{aligned} x &= 1 \\ xxxx &= 2 \end{aligned})"));
    std::vector<double> equals;
    forEachBox(aligned, [&](const MathBox& b, double x, double) {
        // Matched by glyph, because the relation has no role of its own in the tree.
        if (b.kind == MathBox::Kind::glyph && b.glyph == font().glyphFor(U'=')) equals.push_back(x);
    });
    ASSERT_EQ(equals.size(), 2u);
    EXPECT_NEAR(equals[0], equals[1], kEpsilon);
}

TEST_F(MathGeometry, ScriptsFollowTheShiftsAndGaps) {
    const auto& c = constants();
    const auto sup = only(root(QStringLiteral("x^2")), BoxRole::superscript);
    // On a letter as low as x nothing forces the script higher, so the font's shift holds exactly.
    EXPECT_NEAR(sup.y, c.superscriptShiftUp, kEpsilon);
    // Past the italic correction of the slanted letter.
    const auto x = font().glyphFor(U'\U0001D453');
    // x names the glyph of the italic f here. With an advance of 500 and an italic correction of
    // 100, the superscript would start at 600.
    const auto fSup = only(root(QStringLiteral("f^2")), BoxRole::superscript);
    EXPECT_NEAR(fSup.x, font().metrics(x).advance + font().metrics(x).italicCorrection, kEpsilon);

    // A large operator's italic correction pulls only the subscript in.
    const auto& integral = root(QStringLiteral(R"(\int_0^1)"), MathStyle::display);
    const auto upper = only(integral, BoxRole::superscript);
    const auto lower = only(integral, BoxRole::subscript);
    double italic = 0;
    double advance = 0;
    forEachBox(integral, [&](const MathBox& b, double, double) {
        // Keeps the first glyph without a role that has an italic correction; the check for zero
        // stops later glyphs from replacing it.
        if (b.kind == MathBox::Kind::glyph && b.role == BoxRole::none && italic == 0) {
            italic = font().metrics(b.glyph).italicCorrection;
            advance = font().metrics(b.glyph).advance;
        }
    });
    // With a correction of zero the two positions below would be the same and would show nothing
    // about the subscript.
    EXPECT_GT(italic, 0);
    EXPECT_NEAR(upper.x, advance, kEpsilon);
    // With an advance of 1000 and a correction of 300, the upper limit would start at 1000 and the
    // lower one at 700.
    EXPECT_NEAR(lower.x, advance - italic, kEpsilon);

    // Primes are drawn raised by the font: they stay at the base size on its baseline.
    const auto& primed = root(QStringLiteral("f'"));
    forEachBox(primed, [&](const MathBox& b, double px, double py) {
        if (b.kind == MathBox::Kind::glyph && b.glyph == font().glyphFor(U'\u2032')) {
            EXPECT_NEAR(py, 0, kEpsilon);
            // The glyph is already drawn small and high, so scaling or raising it as a superscript
            // would do the same thing twice.
            EXPECT_EQ(b.scale, 1);
            EXPECT_NEAR(px, font().metrics(x).advance + font().metrics(x).italicCorrection, kEpsilon);
        }
    });

    const auto sub = only(root(QStringLiteral("x_i")), BoxRole::subscript);
    EXPECT_NEAR(sub.y, -c.subscriptShiftDown, kEpsilon);

    // In a denominator the style is cramped and a script smaller.
    const auto& denominator = root(QStringLiteral(R"(\frac{1}{x^2})"));
    const double s = c.scriptScaleDown;
    const auto denominatorBox = only(denominator, BoxRole::denominator);
    const auto crampedSup = only(denominator, BoxRole::superscript);
    // Placed is measured from the root, so the denominator's baseline is taken off first. The
    // constant is in full-size units and has to be scaled, because the script hangs on an x that
    // is itself set in script size.
    EXPECT_NEAR(crampedSup.y - denominatorBox.y, c.superscriptShiftUpCramped * s, kEpsilon);

    // Each role occurs twice here, once nested, so find() is used and the first entry taken.
    const auto& both = root(QStringLiteral("x_{i_j}^{2^k}"));
    const auto top = find(both, BoxRole::superscript).front();  // the outer one comes first
    const auto subs = find(both, BoxRole::subscript);
    ASSERT_FALSE(subs.empty());
    EXPECT_GE(top.bottom() - subs.front().top(), c.subSuperscriptGapMin - kEpsilon);

    // A script on a tall box follows the box, not the baseline.
    const auto& tall = root(QStringLiteral(R"(\left(\frac{a}{b}\right)^2)"));
    // Reached through the first child at each step, so this depends on the shape of the tree as
    // well as on the measurements.
    const auto& tallBox = tall.children.front().box;
    // The script may sit below the top by at most the drop: a height of 1500 and a drop of 400
    // require a baseline of at least 1100.
    EXPECT_GE(only(tall, BoxRole::superscript).y, tallBox.children.front().box.height - c.superscriptBaselineDropMax - kEpsilon);
}

TEST_F(MathGeometry, LimitsGoAboveAndBelowOnlyWhereTeXPutsThem) {
    // limits tells whether the lower script belongs under the operator in the given style. \limits
    // and \nolimits override the style, and the star of \operatorname* asks for limits in display.
    struct Case {
        const char* latex;
        MathStyle style;
        bool limits;
    };
    const Case cases[] = {
        {R"(\sum_{i=1}^{n} i)", MathStyle::text, false},     {R"(\sum_{i=1}^{n} i)", MathStyle::display, true},
        {R"(\lim_{x \to 0} x)", MathStyle::text, false},     {R"(\lim_{x \to 0} x)", MathStyle::display, true},
        {R"(\int_0^1 x)", MathStyle::display, false},        {R"(\int\limits_0^1 x)", MathStyle::text, true},
        {R"(\sum\nolimits_{i} x)", MathStyle::display, false}, {R"(\prod_{i} x)", MathStyle::display, true},
        {R"(\operatorname*{arg\,max}_x f)", MathStyle::display, true},
        {R"(\operatorname{sgn}_x f)", MathStyle::display, false},
    };
    for (const auto& c : cases) {
        const auto& box = root(QString::fromUtf8(c.latex), c.style);
        EXPECT_EQ(!find(box, BoxRole::lowerLimit).empty(), c.limits) << c.latex;
        // Each formula has a lower script, so it must show up as exactly one of the two roles.
        EXPECT_EQ(!find(box, BoxRole::subscript).empty(), !c.limits) << c.latex;
    }
    // Limits clear the operator by the font's gaps; the display sum is the large variant.
    const auto& k = constants();
    const auto& sum = root(QStringLiteral(R"(\sum_{i=1}^{n} i)"), MathStyle::display);
    double opTop = 0;
    double opBottom = 0;
    forEachBox(sum, [&](const MathBox& b, double, double y) {
        // Picks out the sum by its width. The font's metrics ignore the size a glyph is drawn at,
        // so letters in the limits are measured at full size too.
        if (b.kind == MathBox::Kind::glyph && font().metrics(b.glyph).advance > 1000) {
            EXPECT_GE(b.height + b.depth, k.displayOperatorMinHeight - kEpsilon);
            opTop = y + b.height;
            opBottom = y - b.depth;
        }
    });
    // The gap runs from the ink of the operator to the nearest edge of the limit, so opTop and
    // opBottom must have been set by the walk above.
    EXPECT_GE(only(sum, BoxRole::upperLimit).bottom() - opTop, k.upperLimitGapMin - kEpsilon);
    EXPECT_GE(opBottom - only(sum, BoxRole::lowerLimit).top(), k.lowerLimitGapMin - kEpsilon);
}

TEST_F(MathGeometry, AtomSpacingFollowsTeXsTableAndBinRules) {
    // Eighteen mu make one em. With an em of 1000, the 8 mu of the first case come to about 444
    // units.
    const double mu = em() / 18;
    // Braces turn a symbol into an ord, and an ord next to an ord gets no space. Setting the same
    // glyphs with and without braces therefore cancels their widths and leaves just the spaces in
    // question.
    struct Case {
        const char* with;
        const char* without;  // the same glyphs with the spaces in question taken away
        double expectedMu;
    };
    const Case cases[] = {
        {"a-b", "a{-}b", 8},           // two medium spaces around a bin
        {"-1", "{-}1", 0},             // a bin first in the list is an ord
        {"(-x", "({-}x", 0},           // ... and after an open
        {"a=-b", "a={-}b", 0},         // ... and after a rel
        {"a+=b", "a{+}=b", 0},         // a bin before a rel is an ord
        {"a-", "a{-}", 0},             // ... and at the end
        {"a=b", "a{=}b", 10},          // thick spaces around a rel
        {"x^{a=b}", "x^{a{=}b}", 0},   // that vanish in script styles
        {R"(\sin x)", R"({\sin}x)", 3},  // op before ord: thin
        {"a,b", "a{,}b", 3},           // punct before ord: thin
        {R"(\left(x\right)y)", R"({\left(x\right)}y)", 3},  // inner before ord: thin
        {R"(a\frac{1}{2})", R"(a{\frac{1}{2}})", 3},       // ord before inner: thin
    };
    for (const auto& c : cases) {
        // Where 0 is expected, the bin is already treated as an ord, so adding braces must change
        // nothing. In a=-b the thick spaces around = are in both widths and cancel.
        EXPECT_NEAR(width(QString::fromUtf8(c.with)) - width(QString::fromUtf8(c.without)), c.expectedMu * mu, 1e-6)
            << c.with;
    }
}

TEST_F(MathGeometry, AlignedAndGatheredCellsAreDisplayStyleArraysAreText) {
    // A sum with a subscript shows the style of its cell: the script goes below in display style
    // and to the side in text style. The last formula has no environment, but its lines become a
    // gathered array.
    const char* display[] = {R"(\begin{aligned} \sum_i x \end{aligned})", R"(\begin{gathered} \sum_i x \end{gathered})",
                             R"(a \\ \sum_i x)"};
    for (const char* latex : display) {
        // The formula itself is laid out in text style here, so the display style must come from
        // the array.
        EXPECT_FALSE(find(root(QString::fromUtf8(latex)), BoxRole::lowerLimit).empty()) << latex;
    }
    const char* text[] = {R"(\begin{matrix} \sum_i x \end{matrix})", R"(\begin{cases} \sum_i x \end{cases})",
                          R"(\begin{array}{c} \sum_i x \end{array})"};
    for (const char* latex : text) {
        // The reverse: the formula is in display style, but the cells must not inherit it.
        EXPECT_FALSE(find(root(QString::fromUtf8(latex), MathStyle::display), BoxRole::subscript).empty()) << latex;
    }
}

TEST_F(MathGeometry, AccentsSitOnTheBasesAttachment) {
    const auto& c = constants();
    const auto x = font().glyphFor(U'\U0001D465');
    const auto& hat = root(QStringLiteral(R"(\hat{x})"));
    const auto mark = only(hat, BoxRole::accent);
    // The two attachment points must meet. If the base has its point at 300 and the mark at 200,
    // the mark's origin goes to 100.
    EXPECT_NEAR(mark.x + font().metrics(mark.box->glyph).topAccent, font().metrics(x).topAccent, kEpsilon);
    EXPECT_NEAR(mark.y, 0, kEpsilon);  // x is lower than the accent base height
    const auto& tall = root(QStringLiteral(R"(\hat{A})"));
    const auto a = font().glyphFor(U'\U0001D434');
    // The accent is drawn for a base of accentBaseHeight and rises only by what the letter has
    // above that. Ink up to 700 over a base height of 450 lifts it by 250.
    EXPECT_NEAR(only(tall, BoxRole::accent).y, font().metrics(a).inkTop - c.accentBaseHeight, kEpsilon);

    // Measures the drawn mark, since an accent's advance need not say how wide it looks.
    const auto inkWidth = [&](const Placed& placed) {
        const auto& m = font().metrics(placed.box->glyph);
        return m.inkRight - m.inkLeft;
    };
    const auto plain = only(root(QStringLiteral(R"(\hat{ABC})")), BoxRole::accent);
    const auto wide = only(root(QStringLiteral(R"(\widehat{ABC})")), BoxRole::accent);
    // Both stand over the same three letters, so the difference comes from \widehat choosing a
    // wider glyph while \hat keeps its own.
    EXPECT_GT(inkWidth(wide), inkWidth(plain));

    const auto& arrow = root(QStringLiteral(R"(\overrightarrow{ABCDEFGH})"));
    // An arrow has to span its whole base, so its box is measured and not the ink of a single
    // glyph.
    EXPECT_GE(only(arrow, BoxRole::accent).box->width, arrow.width - kEpsilon);
    const auto& brace = root(QStringLiteral(R"(\underbrace{a+b+c}_{n})"));
    // The n belongs below the brace, not between it and the sum. As y grows upwards, lower means
    // smaller.
    EXPECT_LT(only(brace, BoxRole::lowerLimit).top(), only(brace, BoxRole::accent).bottom());
}

TEST_F(MathGeometry, OneLayoutServesEverySize) {
    // One layout answers for both sizes below, with no second pass over the formula.
    const auto& layout = laid(QStringLiteral(R"(\int_0^1 \frac{\sqrt{x}}{1+x^2}\,dx)"), MathStyle::display);
    const auto small = layout.metrics(18);
    const auto large = layout.metrics(36);
    EXPECT_NEAR(large.width, 2 * small.width, 1e-9);
    EXPECT_NEAR(large.height, 2 * small.height, 1e-9);
    EXPECT_NEAR(large.depth, 2 * small.depth, 1e-9);
    // The size replaces the em: with an axis of 250 and an em of 1000, size 18 gives 4.5.
    EXPECT_NEAR(small.axisHeight, 18 * constants().axisHeight / em(), 1e-9);
}

TEST_F(MathGeometry, CharactersTheMathFontLacksComeFromTheTextFont) {
    // The characters stand in a plain list, a fraction, \text and a script, because each of these
    // must reach the text font. The emoji lies outside the basic plane and takes two QString
    // units.
    for (const char* latex : {"x + 中文", R"(\frac{甲}{乙})", R"(\text{若 } x > 0)", "x^{中}", "😀"}) {
        const auto& box = root(QString::fromUtf8(latex));
        bool text = false;
        // One text box anywhere in the tree is enough; letters such as x may still be glyphs of
        // the math font.
        forEachBox(box, [&](const MathBox& b, double, double) { text = text || b.kind == MathBox::Kind::text; });
        EXPECT_TRUE(text) << latex;
        // A text box that was never measured could leave a formula made up of it alone with no
        // width.
        EXPECT_GT(box.width, 0) << latex;
    }
}

}  // namespace
}  // namespace platform::math
