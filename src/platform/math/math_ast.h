#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The parsed form of a formula: TeX's math lists of atoms (noads), with the
// structures the layout turns into boxes.
namespace platform::math {

enum class AtomType : std::uint8_t { ord, op, bin, rel, open, close, punct, inner };

// \displaylimits (TeX's default for operators), \limits and \nolimits.
enum class Limits : std::uint8_t { display, always, never };

enum class MathLevel : std::uint8_t { display, text, script, scriptScript };

// An explicit colour from \color or \textcolor; none means the caller's.
using AtomColor = std::optional<QRgb>;

struct Node;
using NodeList = std::vector<Node>;

struct SymbolNucleus {
    char32_t code = 0;
    bool largeOperator = false;  // takes the display-size variant and centres on the axis
};

struct GroupNucleus {
    NodeList body;
};

struct Delimiter {
    char32_t code = 0;  // 0: the null delimiter "."
    AtomColor color;
};

struct FractionNucleus {
    NodeList numerator;
    NodeList denominator;
    bool rule = true;                  // false for \binom and friends
    std::optional<MathLevel> level;    // \dfrac, \tfrac
    Delimiter left, right;             // \binom's parentheses
};

struct RadicalNucleus {
    NodeList radicand;
    std::optional<NodeList> degree;
};

enum class AccentKind : std::uint8_t {
    mark,          // \hat, \vec ...: the glyph as it is
    wideMark,      // \widehat, \widetilde: the widest variant that fits the base
    overline,
    underline,
    overStretch,   // \overrightarrow, \overbrace: stretched over the whole base
    underStretch,  // \underbrace, \underleftarrow
};

struct AccentNucleus {
    char32_t mark = 0;
    AccentKind kind = AccentKind::mark;
    NodeList base;
};

// \overset, \underset, \stackrel, and extensible arrows (\xrightarrow), whose
// base is an arrow stretched to the width of the texts above and below.
struct StackNucleus {
    NodeList base;
    std::optional<NodeList> over;
    std::optional<NodeList> under;
    char32_t stretchArrow = 0;
};

// \left ... \middle ... \right: one more delimiter than parts.
struct DelimitedNucleus {
    std::vector<Delimiter> delimiters;
    std::vector<NodeList> parts;
};

// \big( and friends: a delimiter of a fixed size, 1 to 4.
struct SizedDelimiterNucleus {
    Delimiter delimiter;
    int size = 1;
};

enum class ArrayKind : std::uint8_t { matrix, smallMatrix, cases, rcases, aligned, gathered, array };
enum class ColumnAlign : std::uint8_t { left, center, right };

struct ArrayNucleus {
    ArrayKind kind = ArrayKind::matrix;
    std::vector<ColumnAlign> columns;        // array only: the column spec
    std::vector<int> verticalRules;          // array only: rules before each column (one more than columns)
    std::vector<std::vector<NodeList>> rows;
    std::vector<double> rowGaps;             // extra space after each row (\\[dim]), in em
    std::vector<int> horizontalRules;        // \hline count before each row (one more than rows)
    Delimiter left, right;                   // pmatrix and friends, cases
};

enum class TextFace : std::uint8_t { roman, bold, italic, boldItalic, sans, mono };

struct TextRun {
    QString text;
    TextFace face = TextFace::roman;
    AtomColor color;
};
struct TextSpace {
    double em = 0;
};
struct TextMath {
    NodeList body;
};
using TextItem = std::variant<TextRun, TextSpace, TextMath>;

struct TextNucleus {
    std::vector<TextItem> items;
};

struct BoxedNucleus {
    NodeList body;
};

// \phantom, \hphantom, \vphantom (invisible), \smash (visible, no height).
struct PhantomNucleus {
    NodeList body;
    bool keepWidth = true;
    bool keepHeight = true;
    bool keepDepth = true;
    bool visible = false;
};

struct RuleNucleus {
    double width = 0;   // em
    double height = 0;
    double raise = 0;
};

// \not before something that has no negated character of its own.
struct NegatedNucleus {
    NodeList base;
};

using Nucleus = std::variant<SymbolNucleus, GroupNucleus, FractionNucleus, RadicalNucleus, AccentNucleus,
                             StackNucleus, DelimitedNucleus, SizedDelimiterNucleus, ArrayNucleus, TextNucleus,
                             BoxedNucleus, PhantomNucleus, RuleNucleus, NegatedNucleus>;

struct Atom {
    Atom() = default;
    Atom(AtomType type, Nucleus nucleus);

    AtomType type = AtomType::ord;
    Nucleus nucleus;
    std::optional<NodeList> superscript;
    std::optional<NodeList> subscript;
    int primes = 0;  // x' and x'': set before any superscript
    Limits limits = Limits::display;
    AtomColor color;
};

// Explicit space: in mu (1/18 em of the current style) or in em of the current style.
struct Space {
    double amount = 0;
    bool mu = false;
};

struct StyleChange {
    MathLevel level = MathLevel::text;
};

struct Node {
    std::variant<Atom, Space, StyleChange> value;
};

inline Atom::Atom(AtomType type, Nucleus nucleus) : type(type), nucleus(std::move(nucleus)) {}

}  // namespace platform::math
