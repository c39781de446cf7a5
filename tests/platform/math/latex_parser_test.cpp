/*
 * Checks parseLatex, which turns a LaTeX string into either a NodeList or a MathError with a kind
 * and a position. Where a test needs the tree it calls parsed(), which records a failure and gives
 * back an empty list if the parser refuses, and then reaches in with atomAt() and codeOf(). Where
 * it needs the error it calls errorOf(), which does the reverse and can pass its own limits.
 * Nothing is laid out here: the checks stop at atoms, their types, scripts, colours, spaces and
 * grids. The tests share no state, so their order does not matter.
 */
#include "formula_corpus.h"

#include "platform/math/latex_parser.h"

#include <gtest/gtest.h>

#include <QColor>

namespace platform::math {
namespace {

// ADD_FAILURE does not stop the test, so after a refusal the caller runs on with an empty list. A
// caller that indexes it gets an exception from atomAt(), which GoogleTest reports as a failure
// too.
NodeList parsed(const QString& latex) {
    auto result = parseLatex(latex);
    if (auto* error = std::get_if<MathError>(&result)) {
        ADD_FAILURE() << qPrintable(latex) << ": " << qPrintable(error->toString());
        return {};
    }
    // Passing the variant as an rvalue moves the list out instead of copying the tree.
    return std::get<NodeList>(std::move(result));
}

// The default is the parser's own set of limits; only the limit tests pass another. If the input
// is accepted, the failure is recorded here and the caller's checks then run on a
// value-initialised error.
MathError errorOf(const QString& latex, const ParseLimits& limits = {}) {
    auto result = parseLatex(latex, limits);
    if (const auto* error = std::get_if<MathError>(&result)) return *error;
    ADD_FAILURE() << qPrintable(latex) << " was accepted";
    return {};
}

// Both at() and std::get throw, the one on a short list, the other on a node that is no Atom, such
// as a Space. The reference points into the list, so the list must outlive it; a temporary list
// lasts to the end of the full expression.
const Atom& atomAt(const NodeList& list, std::size_t index) {
    return std::get<Atom>(list.at(index).value);
}

// Throws unless the nucleus is a single symbol, so each use also checks that the atom is not a
// group, a fraction or an array.
char32_t codeOf(const Atom& atom) {
    return std::get<SymbolNucleus>(atom.nucleus).code;
}

struct ErrorCase {
    const char* latex;
    MathErrorKind kind;
    // Counted from 0 in QString units. The cases are plain ASCII, so this is also the offset
    // within the raw string.
    qsizetype position;
};

TEST(MathParser, MalformedInputGivesAnErrorWithItsPosition) {
    // An unclosed \left or environment is reported at its opening, a repeated script at its own ^
    // or _, and the missing script of x^ at 2, the end of the text. For the mismatched \end,
    // \begin{matrix} takes 0 to 13, a stands at 15 and \end at 17 to 20, so 21 is the brace before
    // the wrong name. In the cc array the second & stands at 24 and the error is placed just after
    // it.
    const ErrorCase cases[] = {
        {R"(\frac{a}{b)", MathErrorKind::syntax, 8},           // the unclosed group opens here
        {R"(x^)", MathErrorKind::syntax, 2},
        {R"(a+\right))", MathErrorKind::syntax, 2},            // a stray \right
        {R"(x \left( y)", MathErrorKind::syntax, 2},
        {R"(\left( x })", MathErrorKind::syntax, 9},
        {R"(a+\foo b)", MathErrorKind::unknownCommand, 2},
        {R"(\begin{matrix} a & b)", MathErrorKind::syntax, 0},  // an unclosed environment
        {R"(\begin{matrix} a \end{pmatrix})", MathErrorKind::syntax, 21},
        {R"(\begin{nope} a \end{nope})", MathErrorKind::unknownEnvironment, 0},
        {R"(x}{)", MathErrorKind::syntax, 1},
        {R"(x^2^3)", MathErrorKind::syntax, 3},
        {R"(x^2')", MathErrorKind::syntax, 3},
        {R"(x_1'_2)", MathErrorKind::syntax, 4},
        {R"(a & b)", MathErrorKind::syntax, 2},
        {R"(a \\ {b \\ c})", MathErrorKind::syntax, 8},       // \\ inside a group
        {R"(\color{notacolor} x)", MathErrorKind::badArgument, 0},
        {R"(x \hspace{3zz})", MathErrorKind::badArgument, 2},
        {R"(\hspace{1e9pt})", MathErrorKind::badArgument, 0},
        {R"(\left\foo x \right))", MathErrorKind::badArgument, 5},
        {R"(\begin{array}{lp} a \end{array})", MathErrorKind::badArgument, 0},
        {R"(\begin{array}{cc} a & b & c \end{array})", MathErrorKind::syntax, 25},
        {R"(\sqrt[3{x})", MathErrorKind::syntax, 5},
        {R"(x \text{a^b})", MathErrorKind::syntax, 9},
        {R"(\limits)", MathErrorKind::syntax, 0},
        {R"(# x)", MathErrorKind::syntax, 0},
        {R"(a $ b)", MathErrorKind::syntax, 2},
        {R"(x\)", MathErrorKind::syntax, 1},
        // No macros, and nothing that reaches files, the network or links.
        {R"(\def\x{1} \x)", MathErrorKind::unknownCommand, 0},
        {R"(\newcommand{\x}{1})", MathErrorKind::unknownCommand, 0},
        {R"(\href{http://a}{b})", MathErrorKind::unknownCommand, 0},
        {R"(\url{http://a})", MathErrorKind::unknownCommand, 0},
        {R"(\includegraphics{a.png})", MathErrorKind::unknownCommand, 0},
        {R"(\input{a})", MathErrorKind::unknownCommand, 0},
    };
    for (const auto& c : cases) {
        const auto error = errorOf(QString::fromUtf8(c.latex));
        EXPECT_EQ(error.kind, c.kind) << c.latex << ": " << qPrintable(error.toString());
        EXPECT_EQ(error.position, c.position) << c.latex << ": " << qPrintable(error.toString());
    }
}

TEST(MathParser, InvalidTextIsRefusedWhereItStands) {
    // The surrogate is inserted by code because a string literal cannot spell a lone one.
    QString lone = QStringLiteral("ab");
    lone.insert(1, QChar(0xD800));
    EXPECT_EQ(errorOf(lone).kind, MathErrorKind::invalidText);
    EXPECT_EQ(errorOf(lone).position, 1);
    // A low half followed by a high half is no pair, so the first of the two is the one reported.
    QString reversed = QStringLiteral("x");
    reversed += QChar(0xDC00);
    reversed += QChar(0xD800);
    EXPECT_EQ(errorOf(reversed).position, 1);
    EXPECT_EQ(errorOf(QStringLiteral("a\u0001b")).kind, MathErrorKind::invalidText);
    // A proper pair is a character like any other.
    EXPECT_EQ(codeOf(atomAt(parsed(QString::fromUcs4(U"\U0001D49C")), 0)), U'\U0001D49C');
}

TEST(MathParser, LimitsEachHaveTheirOwnKind) {
    // The first four limits, as the cases below reach them: 100 characters, depth 5, 10 atoms and
    // 4 cells.
    const ParseLimits small{100, 5, 10, 4, 100};
    EXPECT_EQ(errorOf(QString(101, u'x'), small).kind, MathErrorKind::inputTooLong);
    // Eleven characters are well under the length limit of 100, so it is the atom count that
    // refuses them.
    EXPECT_EQ(errorOf(QString(11, u'x'), small).kind, MathErrorKind::tooManyAtoms);
    // Six groups are one too many for a depth of 5; the next line shows that five still pass.
    EXPECT_EQ(errorOf(QStringLiteral("{{{{{{x}}}}}}"), small).kind, MathErrorKind::nestingTooDeep);
    EXPECT_TRUE(std::holds_alternative<NodeList>(parseLatex(QStringLiteral("{{{{{x}}}}}"), small)));
    // Scripts, arguments, \left and environments count towards the same depth.
    EXPECT_EQ(errorOf(QStringLiteral(R"(x^{\frac{\sqrt{\left(a_{b^c}\right)}}{c}})"), small).kind, MathErrorKind::nestingTooDeep);
    // Two full rows use up the four cells, and e is the fifth.
    EXPECT_EQ(errorOf(QStringLiteral(R"(\begin{matrix} a&b \\ c&d \\ e \end{matrix})"), small).kind, MathErrorKind::tooManyCells);

    // The default limits, at their edges.
    EXPECT_TRUE(std::holds_alternative<NodeList>(parseLatex(QString(20000, u'x'))));
    EXPECT_EQ(errorOf(QString(20001, u'x')).kind, MathErrorKind::inputTooLong);
    // A hundred groups around x are the deepest accepted input; the extra pair added below makes
    // 101.
    const QString deep = QString(100, u'{') + QStringLiteral("x") + QString(100, u'}');
    EXPECT_TRUE(std::holds_alternative<NodeList>(parseLatex(deep)));
    EXPECT_EQ(errorOf(QStringLiteral("{") + deep + QStringLiteral("}")).kind, MathErrorKind::nestingTooDeep);
}

TEST(MathParser, CharactersAreClassedAndSetAsTeXDoes) {
    // The space after \Gamma ends the command name and leaves no atom, so the string gives twelve.
    // The last hyphen stays a bin although nothing follows it: the parser goes by the character,
    // and the geometry tests check that such a bin gets no space.
    const auto list = parsed(QStringLiteral("xh1\\alpha\\Gamma α∑±≤⇒中-"));
    const std::pair<char32_t, AtomType> expected[] = {
        {U'\U0001D465', AtomType::ord},  // math italic x
        {U'\u210E', AtomType::ord},      // italic h is Planck's constant
        {U'1', AtomType::ord},           // digits upright
        {U'\U0001D6FC', AtomType::ord},  // lower-case Greek italic
        {U'\u0393', AtomType::ord},      // upper-case Greek upright
        {U'\U0001D6FC', AtomType::ord},  // typed Greek as \alpha
        {U'\u2211', AtomType::op},
        {U'\u00B1', AtomType::bin},
        {U'\u2264', AtomType::rel},
        {U'\u21D2', AtomType::rel},
        {U'\u4E2D', AtomType::ord},      // Chinese: an ord, drawn from the text font
        {U'\u2212', AtomType::bin},      // the hyphen is a minus sign
    };
    // Must stop on a mismatch, because the loop indexes expected by the length of list.
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(codeOf(atomAt(list, i)), expected[i].first) << i;
        EXPECT_EQ(atomAt(list, i).type, expected[i].second) << i;
    }
    // Entry 6 is the sum sign typed as a character; it must carry the large operator flag as well
    // as the op type.
    EXPECT_TRUE(std::get<SymbolNucleus>(atomAt(list, 6).nucleus).largeOperator);
}

TEST(MathParser, AlphabetsMapToTheMathAlphanumerics) {
    // Adding a letter's offset to the start of its alphabet is not enough. Double-struck A is
    // U+1D538, so R would be 17 further at U+1D549, but that slot is reserved and the letter lives
    // at U+211D. Script F at U+2131 is the same kind of exception.
    const std::pair<const char*, char32_t> cases[] = {
        {R"(\mathbf{x})", U'\U0001D431'},    {R"(\mathbb{R})", U'\u211D'},      {R"(\mathbb{A})", U'\U0001D538'},
        {R"(\mathcal{F})", U'\u2131'},       {R"(\mathcal{A})", U'\U0001D49C'}, {R"(\mathfrak{g})", U'\U0001D524'},
        {R"(\mathrm{d})", U'd'},             {R"(\mathsf{x})", U'\U0001D5D1'},  {R"(\mathtt{1})", U'\U0001D7F7'},
        {R"(\boldsymbol{\alpha})", U'\U0001D736'}, {R"(\mathbf{\Gamma})", U'\U0001D6AA'},
    };
    for (const auto& [latex, code] : cases) {
        const auto list = parsed(QString::fromUtf8(latex));
        // A wrapping group would also give a size of 1; it is codeOf() below that throws if the
        // symbol does not stand directly in the list.
        ASSERT_EQ(list.size(), 1u) << latex;
        EXPECT_EQ(codeOf(atomAt(list, 0)), code) << latex;
    }
}

TEST(MathParser, ColourLastsToTheEndOfItsGroup) {
    // \color leaves no node of its own, so a and b are entries 0 and 1 of the group. \textcolor
    // opens no group: d is entry 2 of the outer list and carries the colour itself.
    const auto list = parsed(QStringLiteral(R"({\color{red} a b} c \textcolor{#00ff00}{d} e)"));
    const auto& group = std::get<GroupNucleus>(atomAt(list, 0).nucleus).body;
    const QRgb red = QColor(Qt::red).rgba();
    // An empty optional equals no value, so an atom without a colour fails here too.
    EXPECT_EQ(atomAt(group, 0).color, red);
    EXPECT_EQ(atomAt(group, 1).color, red);
    EXPECT_FALSE(atomAt(list, 1).color);
    EXPECT_EQ(atomAt(list, 2).color, QColor(0, 255, 0).rgba());
    EXPECT_FALSE(atomAt(list, 3).color);
}

TEST(MathParser, CommentsAndLineBreaksAreBlanks) {
    // This literal is not raw, so \n is a real line break and ends the comment. The brace and
    // \frac before it must have no effect, while b and c on the following lines must survive.
    const auto list = parsed(QStringLiteral("a % all of this is a comment } \\frac\n b\n\tc"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(codeOf(atomAt(list, 2)), U'\U0001D450');
}

TEST(MathParser, BreaksOutsideEnvironmentsMakeLines) {
    const auto list = parsed(QStringLiteral(R"(a = 1 \\ b = 2 \\)"));
    // The whole input becomes one atom whose nucleus is an array, the same type that environments
    // give.
    ASSERT_EQ(list.size(), 1u);
    const auto& lines = std::get<ArrayNucleus>(atomAt(list, 0).nucleus);
    EXPECT_EQ(lines.kind, ArrayKind::gathered);
    EXPECT_EQ(lines.rows.size(), 2u);  // the trailing \\ opens no third line
}

TEST(MathParser, EnvironmentsReadTheirGrid) {
    const auto list = parsed(QStringLiteral(R"(\begin{array}{c|l} \hline a & b \\[2pt] c & d \\ \hline \end{array})"));
    const auto& array = std::get<ArrayNucleus>(atomAt(list, 0).nucleus);
    ASSERT_EQ(array.rows.size(), 2u);
    EXPECT_EQ(array.columns, (std::vector{ColumnAlign::center, ColumnAlign::left}));
    // One count for each column boundary, outer edges included: c|l has none before c, one between
    // and none after l. Rows are counted the same way, so two rows give three entries.
    EXPECT_EQ(array.verticalRules, (std::vector{0, 1, 0}));
    EXPECT_EQ(array.horizontalRules, (std::vector{1, 0, 1}));
    // Gaps count in units of ten points, so 2pt becomes 0.2.
    EXPECT_DOUBLE_EQ(array.rowGaps[0], 0.2);

    // "align" reads as aligned, and each left-aligned column starts with an
    // empty ord so that "&=" spaces as a relation.
    const auto aligned = parsed(QStringLiteral(R"(\begin{align} a &= b \end{align})"));
    const auto& grid = std::get<ArrayNucleus>(atomAt(aligned, 0).nucleus);
    EXPECT_EQ(grid.kind, ArrayKind::aligned);
    // The cell after the & in row 0 holds the empty group, the = and b.
    const auto& right = grid.rows.at(0).at(1);
    ASSERT_EQ(right.size(), 3u);
    EXPECT_TRUE(std::get<GroupNucleus>(atomAt(right, 0).nucleus).body.empty());
    EXPECT_EQ(atomAt(right, 1).type, AtomType::rel);

    const auto cases = parsed(QStringLiteral(R"(\begin{pmatrix}1\end{pmatrix}\begin{cases}1\end{cases})"));
    EXPECT_EQ(std::get<ArrayNucleus>(atomAt(cases, 0).nucleus).left.code, U'(');
    EXPECT_EQ(std::get<ArrayNucleus>(atomAt(cases, 1).nucleus).left.code, U'{');
    // Code 0 means no delimiter: cases has a brace on the left only.
    EXPECT_EQ(std::get<ArrayNucleus>(atomAt(cases, 1).nucleus).right.code, 0u);
}

TEST(MathParser, OperatorsScriptsAndNegations) {
    // Scripts and primes belong to the atom before them, so this gives eight atoms, from 0 for
    // \sum to 7 for \not\square.
    const auto list = parsed(QStringLiteral(R"(\sum\nolimits_i \lim_{x} \int f' \not= \not\in \not\equiv \not\square)"));
    EXPECT_EQ(atomAt(list, 0).limits, Limits::never);
    EXPECT_TRUE(atomAt(list, 0).subscript);
    EXPECT_EQ(atomAt(list, 1).type, AtomType::op);
    EXPECT_EQ(atomAt(list, 1).limits, Limits::display);
    EXPECT_EQ(atomAt(list, 2).limits, Limits::never);  // integrals keep their limits at the side
    // Primes are counted apart from the superscript, which lets f''^2_1 have both. The order
    // matters: x^2' is among the refused inputs above.
    EXPECT_EQ(atomAt(list, 3).primes, 1);
    EXPECT_FALSE(atomAt(list, 3).superscript);
    const auto primed = parsed(QStringLiteral("f''^2_1"));
    EXPECT_EQ(atomAt(primed, 0).primes, 2);
    EXPECT_TRUE(atomAt(primed, 0).superscript);
    EXPECT_TRUE(atomAt(primed, 0).subscript);
    // These three negations come out as one ready-made character each, while \not\square keeps its
    // base inside a NegatedNucleus.
    EXPECT_EQ(codeOf(atomAt(list, 4)), U'\u2260');
    EXPECT_EQ(codeOf(atomAt(list, 5)), U'\u2209');
    EXPECT_EQ(codeOf(atomAt(list, 6)), U'\u2262');
    EXPECT_TRUE(std::holds_alternative<NegatedNucleus>(atomAt(list, 7).nucleus));
    EXPECT_EQ(atomAt(list, 7).type, AtomType::rel);

    const auto infix = parsed(QStringLiteral(R"({a+b \over c})"));
    const auto& group = std::get<GroupNucleus>(atomAt(infix, 0).nucleus).body;
    const auto& fraction = std::get<FractionNucleus>(atomAt(group, 0).nucleus);
    // \over divides its whole group: a, + and b go above, c below.
    EXPECT_EQ(fraction.numerator.size(), 3u);
    EXPECT_EQ(fraction.denominator.size(), 1u);
}

TEST(MathParser, DimensionsCountAgainstTenPointAndAreClamped) {
    // Ten points make 1.0, so an inch of 72.27pt gives 7.227. An amount in mu stays in mu, which
    // is why 18mu reads 18 and not 1. Sizes beyond 100 either way are clamped, not refused:
    // -99999pt would be -9999.9 and becomes -100.
    const std::pair<const char*, double> cases[] = {
        {R"(\hspace{10pt})", 1.0},  {R"(\kern2em)", 2.0},      {R"(\hspace{-1.5em})", -1.5},
        {R"(\hspace{1in})", 7.227}, {R"(\mkern18mu)", 18.0},
        {R"(\hspace{99999em})", 100.0}, {R"(\kern{-99999pt})", -100.0}, {R"(\quad)", 1.0},
    };
    for (const auto& [latex, amount] : cases) {
        const auto list = parsed(QString::fromUtf8(latex));
        // front() below needs an entry, and parsed() gives an empty list after a refusal.
        ASSERT_FALSE(list.empty()) << latex;
        const auto* space = std::get_if<Space>(&list.front().value);
        ASSERT_TRUE(space) << latex;
        EXPECT_NEAR(space->amount, amount, 1e-3) << latex;
    }
}

TEST(MathParser, EveryFormulaOfTheCorpusReads) {
    for (const auto& latex : math_corpus::templateFormulas() + math_corpus::authorFormulas()) {
        const auto result = parseLatex(latex);
        // The streamed message is evaluated only when the expectation fails, which is when the
        // result does hold a MathError. Evaluated on success, std::get would throw.
        EXPECT_TRUE(std::holds_alternative<NodeList>(result))
            << qPrintable(latex) << ": " << qPrintable(std::get<MathError>(result).toString());
    }
    for (const auto& latex : math_corpus::malformedFormulas()) {
        const auto result = parseLatex(latex);
        ASSERT_TRUE(std::holds_alternative<MathError>(result)) << qPrintable(latex);
        const auto position = std::get<MathError>(result).position;
        // The upper bound is inclusive because an error may stand at the end of the text, as it
        // does for x^.
        EXPECT_TRUE(position >= 0 && position <= latex.size()) << qPrintable(latex);
    }
}

}  // namespace
}  // namespace platform::math
