/*
 * Reads a LaTeX formula in one forward pass of recursive descent and gives a list of nodes, or an
 * error with its position. checkText vets the raw text first, and Parser relies on that. parseList
 * is the hub: it gathers atoms until a token its Context allows ends the list, and reports which
 * one through Stop, while command() handles each backslash command and calls back into parseList
 * for arguments, cells and delimited parts. Text mode has a reader of its own that returns to
 * parseList for `$`. Failures are thrown as ParseFailure and turned into a MathError in
 * parseLatex.
 */
#include "platform/math/latex_parser.h"

#include "platform/math/math_alphabet.h"
#include "platform/math/name_view.h"
#include "platform/math/symbol_table.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace platform::math {
namespace {

using namespace std::string_view_literals;

// Carries an error out of any depth of recursion in one step. It is internal: parseLatex catches
// it and hands back the MathError inside.
struct ParseFailure {
    MathError error;
};

// The position is an index in UTF-16 code units into the whole formula. Because the function is
// marked noreturn, switch cases may end in it without a break or a return.
[[noreturn]] void fail(MathErrorKind kind, qsizetype position, QString message) {
    throw ParseFailure{MathError{kind, position, std::move(message)}};
}

[[noreturn]] void failSyntax(qsizetype position, QString message) {
    fail(MathErrorKind::syntax, position, std::move(message));
}

// What ended a math list.
enum class Stop : std::uint8_t { end, closeBrace, closeBracket, right, middle, endEnvironment, alignTab, rowBreak, dollar, hline };

// Which tokens end the list being read. Colour and alphabet carry into
// nested lists; the ending tokens belong to one level only.
struct Context {
    // May be unset, in which case push leaves the atom's colour unset too.
    AtomColor color;
    Alphabet alphabet = Alphabet::normal;
    bool group = false;      // '}'
    bool bracket = false;    // ']' of an optional argument
    bool delimited = false;  // \middle, \right
    bool cells = false;      // '&', '\\', \end, \hline
    bool rows = false;       // '\\' at the top level
    bool textMath = false;   // '$' inside \text
};

// Starting from a blank Context clears every ending flag, so a token meant for an outer level
// cannot end an inner list. In `\left( {a \right)` the braces hide the outer `delimited`, and
// \right is reported as an error instead of closing the group early.
Context nested(const Context& outer) {
    Context context;
    context.color = outer.color;
    context.alphabet = outer.alphabet;
    return context;
}

// What the parser does for a command, not its name: many names share one value and differ only in
// their CommandInfo, as \hat and \vec do under `accent`. A new value needs a case in command(),
// and one in textCommand if it should work inside \text.
enum class Cmd : std::uint8_t {
    frac, dfrac, tfrac, cfrac, binom, dbinom, tbinom, over, atop, choose,
    sqrt, left, right, middle, big,
    accent, overset, underset, stackrel, xarrow,
    begin, end, hline,
    text, alphabet, operatorname,
    limits, nolimits, displaylimits,
    mathclass,
    space, hspace, kern, mkern,
    phantom, hphantom, vphantom, smash, mathstrut, strut,
    style, color, textcolor, boxed, fbox,
    negation, rule, substack,
    bmod, pmod, mod,
    ignore,
};

// The fields mean different things per Cmd. For `space`, `value` is 1 when `amount` is in mu and 0
// when it is in em; for `accent`, `value` holds the AccentKind and `code` the mark.
struct CommandInfo {
    Cmd cmd;
    int value = 0;        // sizes, classes, styles, alphabets, faces, accent kinds
    char32_t code = 0;    // accent marks, arrows
    double amount = 0;    // spaces
};

// These numbers index the `types` array in command() and must stay below 4, since they are packed
// into one int with the delimiter's size.
constexpr int kBigOrd = 0, kBigOpen = 1, kBigClose = 2, kBigRel = 3;

// Built on the first call and then shared, read-only. The keys are views and do not own their
// text, so each name must live as long as the program: literals do, and composed names need static
// storage. emplace keeps the first entry if a name is added twice.
const std::unordered_map<std::u16string_view, CommandInfo, NameViewHash>& commands() {
    static const auto table = [] {
        std::unordered_map<std::u16string_view, CommandInfo, NameViewHash> map;
        const auto add = [&map](std::u16string_view name, CommandInfo info) { map.emplace(name, info); };
        add(u"frac"sv, {Cmd::frac});
        add(u"dfrac"sv, {Cmd::dfrac});
        add(u"tfrac"sv, {Cmd::tfrac});
        add(u"cfrac"sv, {Cmd::cfrac});
        add(u"binom"sv, {Cmd::binom});
        add(u"dbinom"sv, {Cmd::dbinom});
        add(u"tbinom"sv, {Cmd::tbinom});
        add(u"over"sv, {Cmd::over});
        add(u"atop"sv, {Cmd::atop});
        add(u"choose"sv, {Cmd::choose});
        add(u"sqrt"sv, {Cmd::sqrt});
        add(u"left"sv, {Cmd::left});
        add(u"right"sv, {Cmd::right});
        add(u"middle"sv, {Cmd::middle});
        const std::pair<std::u16string_view, int> bigs[] = {
            {u"big"sv, 1}, {u"Big"sv, 2}, {u"bigg"sv, 3}, {u"Bigg"sv, 4}};
        for (const auto& [name, size] : bigs) {
            // Storage for the composed names the map's keys point to. Four sizes times four
            // suffixes fill the 16 slots exactly, so another size or suffix needs a larger array.
            // A growing container would not do: moving a short string moves its characters and
            // leaves the keys dangling.
            static std::u16string names[16];
            static int used = 0;
            const std::u16string_view suffixes[] = {u""sv, u"l"sv, u"r"sv, u"m"sv};
            const int classes[] = {kBigOrd, kBigOpen, kBigClose, kBigRel};
            for (int i = 0; i < 4; ++i) {
                names[used] = std::u16string(name) + std::u16string(suffixes[i]);
                // \Biggr is size 4 with class kBigClose, packed as 4 * 4 + 2 = 18; command()
                // unpacks it as 18 / 4 = 4 and 18 % 4 = 2.
                add(names[used], {Cmd::big, size * 4 + classes[i]});
                ++used;
            }
        }
        const std::tuple<std::u16string_view, AccentKind, char32_t> accents[] = {
            {u"hat"sv, AccentKind::mark, 0x302},          {u"check"sv, AccentKind::mark, 0x30C},
            {u"tilde"sv, AccentKind::mark, 0x303},        {u"acute"sv, AccentKind::mark, 0x301},
            {u"grave"sv, AccentKind::mark, 0x300},        {u"dot"sv, AccentKind::mark, 0x307},
            {u"ddot"sv, AccentKind::mark, 0x308},         {u"dddot"sv, AccentKind::mark, 0x20DB},
            {u"breve"sv, AccentKind::mark, 0x306},        {u"bar"sv, AccentKind::mark, 0x304},
            {u"vec"sv, AccentKind::mark, 0x20D7},         {u"mathring"sv, AccentKind::mark, 0x30A},
            {u"widehat"sv, AccentKind::wideMark, 0x302},  {u"widetilde"sv, AccentKind::wideMark, 0x303},
            {u"widecheck"sv, AccentKind::wideMark, 0x30C},
            {u"overline"sv, AccentKind::overline, 0},     {u"underline"sv, AccentKind::underline, 0},
            {u"overrightarrow"sv, AccentKind::overStretch, 0x2192},
            {u"overleftarrow"sv, AccentKind::overStretch, 0x2190},
            {u"overleftrightarrow"sv, AccentKind::overStretch, 0x2194},
            {u"underrightarrow"sv, AccentKind::underStretch, 0x2192},
            {u"underleftarrow"sv, AccentKind::underStretch, 0x2190},
            {u"underleftrightarrow"sv, AccentKind::underStretch, 0x2194},
            {u"overbrace"sv, AccentKind::overStretch, 0x23DE},
            {u"underbrace"sv, AccentKind::underStretch, 0x23DF},
            {u"overparen"sv, AccentKind::overStretch, 0x23DC},
            {u"underparen"sv, AccentKind::underStretch, 0x23DD},
            {u"overbracket"sv, AccentKind::overStretch, 0x23B4},
            {u"underbracket"sv, AccentKind::underStretch, 0x23B5},
        };
        // The kind travels as an int and is cast back in command(). Overline and underline carry
        // code 0, as they name no character.
        for (const auto& [name, kind, code] : accents) add(name, {Cmd::accent, static_cast<int>(kind), code});
        add(u"overset"sv, {Cmd::overset});
        add(u"underset"sv, {Cmd::underset});
        add(u"stackrel"sv, {Cmd::stackrel});
        add(u"xrightarrow"sv, {Cmd::xarrow, 0, 0x2192});
        add(u"xleftarrow"sv, {Cmd::xarrow, 0, 0x2190});
        add(u"xleftrightarrow"sv, {Cmd::xarrow, 0, 0x2194});
        add(u"xRightarrow"sv, {Cmd::xarrow, 0, 0x21D2});
        add(u"xLeftarrow"sv, {Cmd::xarrow, 0, 0x21D0});
        add(u"xLeftrightarrow"sv, {Cmd::xarrow, 0, 0x21D4});
        add(u"xmapsto"sv, {Cmd::xarrow, 0, 0x21A6});
        add(u"begin"sv, {Cmd::begin});
        add(u"end"sv, {Cmd::end});
        add(u"hline"sv, {Cmd::hline});
        const std::pair<std::u16string_view, TextFace> texts[] = {
            {u"text"sv, TextFace::roman},   {u"textrm"sv, TextFace::roman},    {u"textnormal"sv, TextFace::roman},
            {u"mbox"sv, TextFace::roman},   {u"hbox"sv, TextFace::roman},      {u"textup"sv, TextFace::roman},
            {u"textbf"sv, TextFace::bold},  {u"textit"sv, TextFace::italic},   {u"emph"sv, TextFace::italic},
            {u"textsf"sv, TextFace::sans},  {u"texttt"sv, TextFace::mono},
        };
        // Both modes look these up. In a formula the face starts a text atom; inside text it is
        // merged with the face already in force by combined().
        for (const auto& [name, face] : texts) add(name, {Cmd::text, static_cast<int>(face)});
        const std::pair<std::u16string_view, Alphabet> alphabets[] = {
            {u"mathrm"sv, Alphabet::roman},        {u"mathup"sv, Alphabet::roman},
            {u"mathit"sv, Alphabet::italic},       {u"mathnormal"sv, Alphabet::normal},
            {u"mathbf"sv, Alphabet::bold},         {u"boldsymbol"sv, Alphabet::boldItalic},
            {u"bm"sv, Alphabet::boldItalic},       {u"mathbfit"sv, Alphabet::boldItalic},
            {u"mathbb"sv, Alphabet::doubleStruck}, {u"mathcal"sv, Alphabet::script},
            {u"mathscr"sv, Alphabet::script},      {u"mathfrak"sv, Alphabet::fraktur},
            {u"mathsf"sv, Alphabet::sansSerif},    {u"mathtt"sv, Alphabet::monospace},
            {u"mathsfit"sv, Alphabet::sansItalic}, {u"mathbfsf"sv, Alphabet::sansBold},
        };
        for (const auto& [name, alphabet] : alphabets) add(name, {Cmd::alphabet, static_cast<int>(alphabet)});
        add(u"operatorname"sv, {Cmd::operatorname});
        add(u"limits"sv, {Cmd::limits});
        add(u"nolimits"sv, {Cmd::nolimits});
        add(u"displaylimits"sv, {Cmd::displaylimits});
        const std::pair<std::u16string_view, AtomType> classes[] = {
            {u"mathord"sv, AtomType::ord},     {u"mathop"sv, AtomType::op},       {u"mathbin"sv, AtomType::bin},
            {u"mathrel"sv, AtomType::rel},     {u"mathopen"sv, AtomType::open},   {u"mathclose"sv, AtomType::close},
            {u"mathpunct"sv, AtomType::punct}, {u"mathinner"sv, AtomType::inner},
        };
        for (const auto& [name, type] : classes) add(name, {Cmd::mathclass, static_cast<int>(type)});
        // Spaces in mu, as TeX's \thinmuskip (3), \medmuskip (4) and \thickmuskip (5).
        const std::pair<std::u16string_view, double> muSpaces[] = {
            {u","sv, 3},          {u":"sv, 4},           {u">"sv, 4},          {u";"sv, 5},
            {u"!"sv, -3},         {u"thinspace"sv, 3},   {u"medspace"sv, 4},   {u"thickspace"sv, 5},
            {u"negthinspace"sv, -3}, {u"negmedspace"sv, -4}, {u"negthickspace"sv, -5},
        };
        // The 1 marks the amount as mu. Text mode does not take mu spaces from this table and has
        // its own cases for the short ones such as `\,`.
        for (const auto& [name, mu] : muSpaces) add(name, {Cmd::space, 1, 0, mu});
        // Spaces in em of the text font; a control space is cmr10's interword space.
        const std::pair<std::u16string_view, double> emSpaces[] = {
            {u" "sv, 1.0 / 3}, {u"quad"sv, 1}, {u"qquad"sv, 2}, {u"enspace"sv, 0.5}, {u"enskip"sv, 0.5},
        };
        // The 0 marks the amount as em, the one kind of space textCommand accepts from this table.
        for (const auto& [name, em] : emSpaces) add(name, {Cmd::space, 0, 0, em});
        add(u"hspace"sv, {Cmd::hspace});
        add(u"kern"sv, {Cmd::kern});
        add(u"hskip"sv, {Cmd::kern});
        add(u"mkern"sv, {Cmd::mkern});
        add(u"mskip"sv, {Cmd::mkern});
        add(u"phantom"sv, {Cmd::phantom});
        add(u"hphantom"sv, {Cmd::hphantom});
        add(u"vphantom"sv, {Cmd::vphantom});
        add(u"smash"sv, {Cmd::smash});
        add(u"mathstrut"sv, {Cmd::mathstrut});
        add(u"strut"sv, {Cmd::strut});
        add(u"displaystyle"sv, {Cmd::style, static_cast<int>(MathLevel::display)});
        add(u"textstyle"sv, {Cmd::style, static_cast<int>(MathLevel::text)});
        add(u"scriptstyle"sv, {Cmd::style, static_cast<int>(MathLevel::script)});
        add(u"scriptscriptstyle"sv, {Cmd::style, static_cast<int>(MathLevel::scriptScript)});
        add(u"color"sv, {Cmd::color});
        add(u"textcolor"sv, {Cmd::textcolor});
        add(u"boxed"sv, {Cmd::boxed});
        add(u"fbox"sv, {Cmd::fbox});
        add(u"not"sv, {Cmd::negation});
        add(u"rule"sv, {Cmd::rule});
        add(u"substack"sv, {Cmd::substack});
        add(u"bmod"sv, {Cmd::bmod});
        add(u"pmod"sv, {Cmd::pmod});
        add(u"mod"sv, {Cmd::mod});
        // Harmless in a formula that is never numbered or broken.
        for (const auto name : {u"nonumber"sv, u"notag"sv, u"relax"sv, u"allowbreak"sv, u"nobreak"sv,
                                u"displaybreak"sv, u"nolinebreak"sv}) {
            add(name, {Cmd::ignore});
        }
        return map;
    }();
    return table;
}

// `delimited` is kept apart from the two characters because one side may be absent: cases has a
// brace on the left and 0 on the right. It also decides whether the finished array is an inner or
// an ord atom.
struct EnvironmentInfo {
    ArrayKind kind;
    char32_t left = 0;
    char32_t right = 0;
    bool delimited = false;
};

// Names are compared exactly, case included, which is what tells bmatrix from Bmatrix and vmatrix
// from Vmatrix. An unknown name gives nullopt, and parseEnvironment turns that into an error.
std::optional<EnvironmentInfo> findEnvironment(QStringView name) {
    static const std::pair<std::u16string_view, EnvironmentInfo> table[] = {
        {u"matrix"sv, {ArrayKind::matrix}},
        {u"pmatrix"sv, {ArrayKind::matrix, U'(', U')', true}},
        {u"bmatrix"sv, {ArrayKind::matrix, U'[', U']', true}},
        {u"Bmatrix"sv, {ArrayKind::matrix, U'{', U'}', true}},
        {u"vmatrix"sv, {ArrayKind::matrix, U'|', U'|', true}},
        {u"Vmatrix"sv, {ArrayKind::matrix, 0x2016, 0x2016, true}},
        {u"smallmatrix"sv, {ArrayKind::smallMatrix}},
        {u"cases"sv, {ArrayKind::cases, U'{', 0, true}},
        {u"dcases"sv, {ArrayKind::cases, U'{', 0, true}},
        {u"rcases"sv, {ArrayKind::rcases, 0, U'}', true}},
        {u"aligned"sv, {ArrayKind::aligned}},
        {u"align"sv, {ArrayKind::aligned}},
        {u"align*"sv, {ArrayKind::aligned}},
        {u"split"sv, {ArrayKind::aligned}},
        {u"gathered"sv, {ArrayKind::gathered}},
        {u"gather"sv, {ArrayKind::gathered}},
        {u"gather*"sv, {ArrayKind::gathered}},
        {u"array"sv, {ArrayKind::array}},
        {u"subarray"sv, {ArrayKind::array}},
    };
    for (const auto& [key, info] : table) {
        if (key == toView(name)) return info;
    }
    return std::nullopt;
}

// Only these extend a command name, so in `\alpha2` the name stops before the digit, and a letter
// outside ASCII after a command starts a new symbol.
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Includes the no-break space, so one typed directly is skipped in a formula and becomes an
// ordinary space in text. Only `~` puts a no-break space into text.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0; }

Node atomNode(Atom atom) { return Node{std::move(atom)}; }

// Good for one parseFormula call. The position and the counters run on through the whole formula
// and are not reset, and after a throw the object is left as it was at the failure, to be
// discarded.
class Parser {
public:
    // Both the text and the limits are referred to, not copied, so they must outlive the parser.
    Parser(QStringView text, const ParseLimits& limits) : text_(text), limits_(limits) {}

    // Reads top-level lists one after another, split at `\\`. A single line is returned as it is;
    // several are wrapped in one gathered array, so the caller gets a plain node list either way.
    NodeList parseFormula() {
        Context context;
        context.rows = true;
        std::vector<NodeList> rows;
        std::vector<double> gaps;
        while (true) {
            Stop stop = Stop::end;
            rows.push_back(parseList(context, stop));
            if (stop == Stop::end) break;
            gaps.push_back(readRowGap());  // stop == rowBreak: nothing else reaches the top level
        }
        // A `\\` at the very end opens no new line. For `a\\b\\` the loop gives three rows and two
        // gaps; dropping the empty row and the gap before it leaves two rows and one gap.
        if (rows.size() > 1 && rows.back().empty()) {
            rows.pop_back();
            gaps.pop_back();
        }
        if (rows.size() == 1) return std::move(rows.front());
        // A \\ outside any environment breaks the formula into centred lines.
        ArrayNucleus lines;
        lines.kind = ArrayKind::gathered;
        // Gaps stand between rows while reading, but an array holds one per row, so the last row
        // gets 0. This is the same shape parseCells produces.
        gaps.resize(rows.size(), 0);
        for (auto& row : rows) {
            std::vector<NodeList> cells;
            cells.push_back(std::move(row));
            lines.rows.push_back(std::move(cells));
        }
        lines.rowGaps = std::move(gaps);
        // One count above each row and one below the last, hence one more than there are rows.
        lines.horizontalRules.assign(lines.rows.size() + 1, 0);
        // Each line counts as one cell against maxCells, as it would inside an environment.
        countCells(static_cast<int>(lines.rows.size()), 0);
        NodeList result;
        result.push_back(atomNode(Atom{AtomType::ord, std::move(lines)}));
        return result;
    }

private:
    // Held on the stack by each step that can recurse. It bounds the recursion, so input such as
    // thousands of opening braces ends in nestingTooDeep instead of exhausting the call stack.
    class Nesting {
    public:
        Nesting(Parser& parser, qsizetype position) : parser_(parser) {
            // If this throws, the destructor does not run and depth_ stays one too high. That does
            // no harm, because the failure ends the whole parse.
            if (++parser_.depth_ > parser_.limits_.maxNesting) {
                fail(MathErrorKind::nestingTooDeep, position,
                     QStringLiteral("nesting deeper than %1 levels").arg(parser_.limits_.maxNesting));
            }
        }
        ~Nesting() { --parser_.depth_; }
        // A copy would lower depth_ a second time when destroyed.
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // --- characters -------------------------------------------------------

    bool atEnd() const { return pos_ >= text_.size(); }
    // Gives 0 at the end. checkText refuses the character 0 in the input, so callers can compare
    // the result with a token without asking atEnd first.
    char16_t peekUnit() const { return atEnd() ? 0 : text_[pos_].unicode(); }

    // The input was checked for lone surrogates before parsing began.
    char32_t readChar() {
        const char16_t high = text_[pos_].unicode();
        ++pos_;
        // Characters outside the basic plane take two code units: 0xD835 followed by 0xDC00
        // becomes U+1D400, and pos_ moves by two. The caller must have made sure that the text has
        // not ended.
        if (QChar::isHighSurrogate(high) && !atEnd()) {
            const char16_t low = text_[pos_].unicode();
            ++pos_;
            return QChar::surrogateToUcs4(high, low);
        }
        return high;
    }

    // Stops at the line's end without consuming it; the newline is then handled as a blank by the
    // caller.
    void skipComment() {
        while (!atEnd() && peekUnit() != u'\n') ++pos_;
    }

    // Loops because comments and blanks may alternate over several lines. Used in math and before
    // arguments; the body of a text argument treats blanks itself, since they matter there.
    void skipBlanks() {
        while (!atEnd()) {
            const auto c = peekUnit();
            if (isBlank(c)) {
                ++pos_;
            } else if (c == u'%') {
                skipComment();
            } else {
                break;
            }
        }
    }

    // Called with the backslash already consumed, so pos_ - 1 in the error points at it. The name
    // is a run of letters, or else exactly one character, as in `\,` or `\{`. Blanks after the
    // name are left in place, which lets text mode see them.
    QStringView readCommandName() {
        if (atEnd()) failSyntax(pos_ - 1, QStringLiteral("a backslash ends the formula"));
        const auto start = pos_;
        if (isAsciiLetter(peekUnit())) {
            while (!atEnd() && isAsciiLetter(peekUnit())) ++pos_;
        } else {
            // Reading a whole character, not a code unit, keeps a surrogate pair together in the
            // name.
            readChar();
        }
        return text_.mid(start, pos_ - start);
    }

    // Raw text between braces, for names, colours, dimensions and column specs.
    QStringView readBracedRaw(const char* what) {
        // The content is returned as a view into the formula, without the braces and untrimmed.
        // Inner braces are refused because none of these arguments can contain them, which also
        // lets the search stop at the first closing brace.
        skipBlanks();
        if (peekUnit() != u'{') failSyntax(pos_, QStringLiteral("%1 expected in braces").arg(QLatin1String(what)));
        const auto open = pos_++;
        const auto start = pos_;
        while (!atEnd() && peekUnit() != u'}') {
            if (peekUnit() == u'{') failSyntax(pos_, QStringLiteral("nested braces in %1").arg(QLatin1String(what)));
            ++pos_;
        }
        // Reported at the opening brace, since the end of the text would tell the user little.
        if (atEnd()) failSyntax(open, QStringLiteral("unclosed group"));
        const auto raw = text_.mid(start, pos_ - start);
        ++pos_;
        return raw;
    }

    // Distinguishes a missing argument, nullopt, from an empty one, an empty view for `[]`. It
    // ends at the first `]` with no regard for braces, so it suits options and dimensions but not
    // formulas; parseOptionalArgument is for those. Blanks are consumed even if no bracket
    // follows.
    std::optional<QStringView> readBracketRaw() {
        skipBlanks();
        if (peekUnit() != u'[') return std::nullopt;
        const auto open = pos_++;
        const auto start = pos_;
        while (!atEnd() && peekUnit() != u']') ++pos_;
        if (atEnd()) failSyntax(open, QStringLiteral("unclosed optional argument"));
        const auto raw = text_.mid(start, pos_ - start);
        ++pos_;
        return raw;
    }

    // --- atoms ------------------------------------------------------------

    void countAtom() {
        // The count covers the whole formula, nested lists included, and bounds the size of the
        // result. Primes and the empty bases made for scripts count as well. Nodes made directly
        // with atomNode, such as the padding in aligned cells, do not.
        if (++atoms_ > limits_.maxAtoms) {
            fail(MathErrorKind::tooManyAtoms, pos_, QStringLiteral("more than %1 atoms").arg(limits_.maxAtoms));
        }
    }

    // Adds up over all arrays in the formula, so many small matrices meet the same limit as one
    // large one.
    void countCells(int count, qsizetype position) {
        cells_ += count;
        if (cells_ > limits_.maxCells) {
            fail(MathErrorKind::tooManyCells, position, QStringLiteral("more than %1 array cells").arg(limits_.maxCells));
        }
    }

    // The usual way into a list: it counts the atom and gives it the current colour. A colour
    // already set wins, so in `\mathbin{\textcolor{red}{+}}` the plus that groupAtom lifts out of
    // its group stays red.
    void push(NodeList& list, Atom atom, const Context& context) {
        countAtom();
        if (!atom.color) atom.color = context.color;
        list.push_back(atomNode(std::move(atom)));
    }

    // Classifies the character as typed and only then maps it into the alphabet in force, so the
    // class and the limits do not depend on the styling.
    Atom symbolAtom(char32_t code, const Context& context) {
        auto info = classifyCharacter(code);
        info.code = styledCharacter(info.code, context.alphabet);
        Atom atom{info.type, SymbolNucleus{info.code, info.largeOperator}};
        atom.limits = info.limits;
        return atom;
    }

    // A symbol with a script of its own stays wrapped. In `\mathop{x^2}^3` lifting the x out would
    // bring its superscript along, and the outer one would then clash with it.
    static Atom groupAtom(AtomType type, NodeList body) {
        // A group of one plain symbol is that symbol, as TeX simplifies a
        // nucleus, so \mathop{\sum} still centres and takes limits.
        if (body.size() == 1) {
            if (auto* inner = std::get_if<Atom>(&body.front().value);
                inner && !inner->superscript && !inner->subscript && std::holds_alternative<SymbolNucleus>(inner->nucleus)) {
                Atom atom = std::move(*inner);
                atom.type = type;
                return atom;
            }
        }
        return Atom{type, GroupNucleus{std::move(body)}};
    }

    // Each letter becomes an atom of its own and counts as one: `mod` adds three, and the group
    // around them a fourth. Letters are taken one code unit at a time, which suits names without
    // surrogate pairs.
    NodeList romanText(QStringView text, const Context& context) {
        NodeList letters;
        Context roman = context;
        roman.alphabet = Alphabet::roman;
        for (const auto c : text) push(letters, symbolAtom(c.unicode(), roman), roman);
        return letters;
    }

    // --- lists ------------------------------------------------------------

    NodeList parseList(Context context, Stop& stop) {
        // The context was passed by value: a \color met below changes this copy, holds for the
        // rest of this list and is gone when the list ends. Each round skips blanks, looks at one
        // code unit, and either ends the list, attaches to the last atom or adds something.
        NodeList list;
        struct Infix {
            NodeList numerator;
            bool rule;
            char32_t left, right;
        };
        // Set once \over, \atop or \choose is met. From then on `list` collects the denominator.
        std::optional<Infix> infix;
        // Every normal exit goes through here, so a pending infix fraction is closed whichever
        // token ends the list. For `a+b \over c` the infix holds `a+b`, `list` holds `c`, and the
        // result is a list with one fraction atom. Without an infix the list is returned
        // unchanged.
        const auto finish = [&](Stop reason) {
            stop = reason;
            if (!infix) return std::move(list);
            FractionNucleus fraction;
            fraction.numerator = std::move(infix->numerator);
            fraction.denominator = std::move(list);
            fraction.rule = infix->rule;
            fraction.left.code = infix->left;
            fraction.right.code = infix->right;
            NodeList result;
            push(result, Atom{AtomType::inner, std::move(fraction)}, context);
            return result;
        };
        while (true) {
            skipBlanks();
            // Just parseFormula accepts this stop; the other callers report their opening token as
            // unclosed.
            if (atEnd()) return finish(Stop::end);
            const auto start = pos_;
            const auto c = peekUnit();
            switch (c) {
            case u'{': {
                ++pos_;
                auto body = parseGroupBody(context, start);
                // Kept as a group even around a single symbol, unlike the arguments that pass
                // through groupAtom. The braces make the content one ord atom, so `{+}` loses its
                // spacing as an operator.
                push(list, Atom{AtomType::ord, GroupNucleus{std::move(body)}}, context);
                continue;
            }
            case u'}':
                // Inside \left the usual cause is a missing \right, as in `{\left( a}`, so the
                // message names that instead of the brace.
                if (!context.group) {
                    failSyntax(start, context.delimited ? QStringLiteral("\\left without \\right")
                                                        : QStringLiteral("unmatched }"));
                }
                ++pos_;
                return finish(Stop::closeBrace);
            case u']':
                // Ends a list only directly inside an optional argument. Elsewhere the bracket
                // drops out of the switch and becomes an ordinary symbol, as in `[0,1]`.
                if (context.bracket) {
                    ++pos_;
                    return finish(Stop::closeBracket);
                }
                break;
            case u'^':
            case u'_':
                ++pos_;
                attachScript(list, c == u'^', context, start);
                continue;
            case u'\'':
                attachPrimes(list, context);
                continue;
            case u'&':
                if (!context.cells) failSyntax(start, QStringLiteral("& outside an environment"));
                ++pos_;
                return finish(Stop::alignTab);
            case u'#':
                failSyntax(start, QStringLiteral("# is not allowed in a formula"));
            case u'$':
                if (!context.textMath) failSyntax(start, QStringLiteral("$ inside a formula"));
                ++pos_;
                return finish(Stop::dollar);
            case u'~':
                ++pos_;
                // A space is a node but not an atom: it does not count against maxAtoms, and a
                // script right after it gets an empty base.
                list.push_back(Node{Space{1.0 / 3, false}});
                continue;
            case u'\\': {
                ++pos_;
                const auto name = readCommandName();
                if (name == u"\\") {
                    // Ends the list in an environment cell, in \substack and at the top level. The
                    // optional gap after the `\\` is still unread; whoever asked for the list
                    // takes it with readRowGap.
                    if (!context.cells && !context.rows) failSyntax(start, QStringLiteral("\\\\ is not allowed here"));
                    return finish(Stop::rowBreak);
                }
                if (const auto reason = command(name, start, list, context, infix.has_value())) {
                    // command() uses Stop::end as a signal here and not for the end of the text,
                    // which is found above before any command is read.
                    if (*reason == Stop::end) {
                        // \over, \atop, \choose: what came before is the numerator.
                        const auto info = commands().at(toView(name));
                        // The list is moved whole into the numerator. \atop leaves out the rule,
                        // and \choose does too but adds parentheses.
                        infix = Infix{std::move(list), info.cmd == Cmd::over, 0, 0};
                        if (info.cmd == Cmd::choose) {
                            infix->left = U'(';
                            infix->right = U')';
                        }
                        // A moved-from list has no guaranteed content, so it is replaced before
                        // the denominator is collected.
                        list = NodeList{};
                        continue;
                    }
                    return finish(*reason);
                }
                continue;
            }
            default:
                break;
            }
            // Whatever no case above consumed is a symbol of its own, read as a full character so
            // that surrogate pairs work.
            push(list, symbolAtom(readChar(), context), context);
        }
    }

    // Expects the opening brace to be consumed already; `open` is its position, for errors. With
    // just `group` set, the list can stop at the closing brace or at the end of the text, so
    // anything but closeBrace means the group was left open.
    NodeList parseGroupBody(const Context& outer, qsizetype open) {
        Nesting nesting(*this, open);
        auto context = nested(outer);
        context.group = true;
        Stop stop = Stop::end;
        auto body = parseList(context, stop);
        if (stop != Stop::closeBrace) failSyntax(open, QStringLiteral("unclosed group"));
        return body;
    }

    // A required argument: a group, one command with its own arguments, or one character.
    NodeList parseArgument(const Context& context, const char* what) {
        // Without braces the argument is a single token, as in TeX: `x^23` raises only the 2, and
        // `\frac12` is one half. The result is a fresh list, so the caller's list cannot be
        // changed from here.
        skipBlanks();
        const auto start = pos_;
        if (atEnd()) failSyntax(start, QStringLiteral("missing %1").arg(QLatin1String(what)));
        const auto c = peekUnit();
        if (c == u'{') {
            ++pos_;
            return parseGroupBody(context, start);
        }
        // An unbraced argument recurses too: `\sqrt\sqrt\sqrt x` goes one level deeper with each
        // command though it contains no brace.
        Nesting nesting(*this, start);
        NodeList list;
        switch (c) {
        // These tokens belong to the surrounding list. Refusing them here reports the missing
        // argument where it should have been and keeps, say, the `]` of an optional argument from
        // being swallowed by a command inside it.
        case u'}': case u'&': case u'^': case u'_': case u'$': case u'#': case u']':
            failSyntax(start, QStringLiteral("missing %1").arg(QLatin1String(what)));
        case u'\'':
            attachPrimes(list, context);
            return list;
        case u'~':
            ++pos_;
            list.push_back(Node{Space{1.0 / 3, false}});
            return list;
        case u'\\': {
            ++pos_;
            const auto name = readCommandName();
            if (name == u"\\") failSyntax(start, QStringLiteral("missing %1").arg(QLatin1String(what)));
            // The cleared flags keep an argument from ending the outer list, so `\frac\right)`
            // fails here instead of closing a \left. The copy also keeps colour changes local.
            auto inner = nested(context);
            // Any stop, the one for infix fractions included, means the command gave no content
            // that could serve as an argument.
            if (command(name, start, list, inner, false)) failSyntax(start, QStringLiteral("missing %1").arg(QLatin1String(what)));
            return list;
        }
        default:
            push(list, symbolAtom(readChar(), context), context);
            return list;
        }
    }

    // For optional arguments that are formulas. Since the content is parsed, a bracket in braces
    // does not end it: in `\sqrt[{]}]{x}` the first `]` is a symbol and the second one closes.
    std::optional<NodeList> parseOptionalArgument(const Context& outer) {
        skipBlanks();
        if (peekUnit() != u'[') return std::nullopt;
        const auto open = pos_++;
        Nesting nesting(*this, open);
        auto context = nested(outer);
        context.bracket = true;
        Stop stop = Stop::end;
        auto body = parseList(context, stop);
        if (stop != Stop::closeBracket) failSyntax(open, QStringLiteral("unclosed optional argument"));
        return body;
    }

    // Gives the atom that a script belongs to. At the start of a list or after a space there is
    // none, so an empty group is added: `^{14}C` becomes an empty base with a superscript,
    // followed by C. The reference holds only until the list grows again.
    Atom& scriptBase(NodeList& list, const Context& context) {
        if (list.empty() || !std::holds_alternative<Atom>(list.back().value)) {
            push(list, Atom{AtomType::ord, GroupNucleus{}}, context);
        }
        return std::get<Atom>(list.back().value);
    }

    void attachScript(NodeList& list, bool superscript, const Context& context, qsizetype start) {
        auto& base = scriptBase(list, context);
        auto& slot = superscript ? base.superscript : base.subscript;
        // Each slot is filled once, in either order, so `x_1^2` and `x^2_1` give the same atom.
        // Primes occupy the superscript place: a superscript written directly after them is taken
        // by attachPrimes and does not come through here.
        if (slot || (superscript && base.primes)) failSyntax(start, superscript ? QStringLiteral("double superscript") : QStringLiteral("double subscript"));
        // The argument is built in a list of its own, so `slot` stays valid.
        slot = parseArgument(context, superscript ? "superscript" : "subscript");
    }

    void attachPrimes(NodeList& list, const Context& context) {
        const auto start = pos_;
        auto& base = scriptBase(list, context);
        if (base.superscript || base.primes) failSyntax(start, QStringLiteral("double superscript"));
        // Consecutive primes are added up on one atom, two for `f''`, and each counts against the
        // atom limit so that a long run of them is bounded.
        while (peekUnit() == u'\'') {
            ++pos_;
            countAtom();
            ++base.primes;
        }
        skipBlanks();
        // A superscript right after the primes joins them: `f'^2` ends with one prime and the
        // superscript 2. The reverse order, `f^2'`, is refused above as a double superscript.
        if (peekUnit() == u'^') {
            ++pos_;
            base.superscript = parseArgument(context, "superscript");
        }
    }

    // --- commands -----------------------------------------------------------

    // Handles one command. Gives a stop when the command ends the list, and
    // Stop::end for the infix fractions, which the list itself handles.
    std::optional<Stop> command(QStringView name, qsizetype start, NodeList& list, Context& context, bool hasInfix) {
        // Names are looked up in order: commands with a handler, then symbols, then operator names
        // such as the letters-only functions. A name present in an earlier table hides the later
        // ones.
        const auto& table = commands();
        const auto found = table.find(toView(name));
        if (found == table.end()) {
            if (const auto symbol = findSymbolCommand(name)) {
                auto code = symbol->code;
                // The alphabet applies to ordinary symbols and operators only; relations, binary
                // operators and delimiters keep their form whatever alphabet surrounds them.
                if (symbol->type == AtomType::ord || symbol->type == AtomType::op) code = styledCharacter(code, context.alphabet);
                Atom atom{symbol->type, SymbolNucleus{code, symbol->largeOperator}};
                atom.limits = symbol->limits;
                push(list, std::move(atom), context);
                return std::nullopt;
            }
            if (const auto op = findOperatorName(name)) {
                // The name is set in roman letters even inside another alphabet, and wrapped in
                // one op atom so that scripts and limits apply to the whole word.
                Atom atom{AtomType::op, GroupNucleus{romanText(op->text, context)}};
                atom.limits = op->limits;
                push(list, std::move(atom), context);
                return std::nullopt;
            }
            fail(MathErrorKind::unknownCommand, start, QStringLiteral("unknown command \\%1").arg(name));
        }
        const auto info = found->second;
        switch (info.cmd) {
        case Cmd::frac: case Cmd::dfrac: case Cmd::tfrac: case Cmd::cfrac:
        case Cmd::binom: case Cmd::dbinom: case Cmd::tbinom: {
            FractionNucleus fraction;
            // Arguments are read in source order. If the second is missing, the exception discards
            // the first, and `list` has not been touched yet.
            fraction.numerator = parseArgument(context, "numerator");
            fraction.denominator = parseArgument(context, "denominator");
            fraction.rule = info.cmd == Cmd::frac || info.cmd == Cmd::dfrac || info.cmd == Cmd::tfrac || info.cmd == Cmd::cfrac;
            if (!fraction.rule) {
                fraction.left.code = U'(';
                fraction.right.code = U')';
            }
            // \frac and \binom set no level and so leave the field at its default; the d and t
            // forms and \cfrac fix it.
            if (info.cmd == Cmd::dfrac || info.cmd == Cmd::cfrac || info.cmd == Cmd::dbinom) fraction.level = MathLevel::display;
            if (info.cmd == Cmd::tfrac || info.cmd == Cmd::tbinom) fraction.level = MathLevel::text;
            push(list, Atom{AtomType::inner, std::move(fraction)}, context);
            return std::nullopt;
        }
        case Cmd::over: case Cmd::atop: case Cmd::choose:
            // In `a \over b \over c` it is unclear which fraction holds the other. Braces around
            // one of them resolve it, because a group has an infix of its own.
            if (hasInfix) failSyntax(start, QStringLiteral("ambiguous fraction: two infix fractions in one group"));
            return Stop::end;
        case Cmd::sqrt: {
            RadicalNucleus radical;
            // The bracket must be tried first, since it comes before the radicand. In
            // `\sqrt[3]{x}` the degree is 3; without a bracket it stays unset.
            radical.degree = parseOptionalArgument(context);
            radical.radicand = parseArgument(context, "radicand");
            push(list, Atom{AtomType::ord, std::move(radical)}, context);
            return std::nullopt;
        }
        case Cmd::left:
            push(list, parseDelimited(context, start), context);
            return std::nullopt;
        case Cmd::right:
        case Cmd::middle:
            // The flag belongs to the innermost list, so \right inside braces opened after \left
            // is refused as well.
            if (!context.delimited) {
                failSyntax(start, QStringLiteral("\\%1 without \\left").arg(name));
            }
            // The delimiter after the command is left unread; parseDelimited takes it once this
            // list has ended.
            return info.cmd == Cmd::right ? Stop::right : Stop::middle;
        case Cmd::big: {
            const int size = info.value / 4;
            const int kind = info.value % 4;
            // The order must follow the kBig constants, which index it.
            const AtomType types[] = {AtomType::ord, AtomType::open, AtomType::close, AtomType::rel};
            SizedDelimiterNucleus sized;
            sized.delimiter = readDelimiter(context, name);
            sized.size = size;
            push(list, Atom{types[kind], std::move(sized)}, context);
            return std::nullopt;
        }
        case Cmd::accent: {
            AccentNucleus accent;
            // The cast undoes the one made when the table was built, as do the similar casts of
            // info.value below.
            accent.kind = static_cast<AccentKind>(info.value);
            accent.mark = info.code;
            accent.base = parseArgument(context, "accented formula");
            // Braces over and under a formula take their scripts as limits.
            const bool brace = info.code == 0x23DE || info.code == 0x23DF;
            Atom atom{brace ? AtomType::op : AtomType::ord, std::move(accent)};
            atom.limits = brace ? Limits::always : Limits::display;
            push(list, std::move(atom), context);
            return std::nullopt;
        }
        case Cmd::overset: case Cmd::underset: case Cmd::stackrel: {
            StackNucleus stack;
            // The script stands before the base in the source, as in `\overset{def}{=}`, so it is
            // read into a local first and stored afterwards.
            auto script = parseArgument(context, info.cmd == Cmd::underset ? "text below" : "text above");
            stack.base = parseArgument(context, "base");
            (info.cmd == Cmd::underset ? stack.under : stack.over) = std::move(script);
            // The stack keeps the class of a bin or rel base, so \overset{def}{=} spaces as a relation.
            AtomType type = info.cmd == Cmd::stackrel ? AtomType::rel : AtomType::ord;
            // A base of several nodes has no single class to pass on and stays ord. \stackrel is a
            // relation whatever its base.
            if (info.cmd != Cmd::stackrel && stack.base.size() == 1) {
                if (const auto* base = std::get_if<Atom>(&stack.base.front().value);
                    base && (base->type == AtomType::bin || base->type == AtomType::rel)) {
                    type = base->type;
                }
            }
            push(list, Atom{type, std::move(stack)}, context);
            return std::nullopt;
        }
        case Cmd::xarrow: {
            StackNucleus stack;
            stack.stretchArrow = info.code;
            // The text below comes first and is optional: `\xrightarrow[below]{above}`.
            stack.under = parseOptionalArgument(context);
            stack.over = parseArgument(context, "text above the arrow");
            push(list, Atom{AtomType::rel, std::move(stack)}, context);
            return std::nullopt;
        }
        case Cmd::begin:
            push(list, parseEnvironment(context, start), context);
            return std::nullopt;
        case Cmd::end:
            // The name in braces is left for parseCells, which knows the environment it has to
            // match.
            if (!context.cells) failSyntax(start, QStringLiteral("\\end without \\begin"));
            return Stop::endEnvironment;
        case Cmd::hline:
            // This checks only that an environment is open; parseCells makes sure that the line
            // stands at the start of a row.
            if (!context.cells) failSyntax(start, QStringLiteral("\\hline outside an environment"));
            return Stop::hline;
        case Cmd::text: {
            TextNucleus text;
            // The colour carries over into text, but the math alphabet does not: inside
            // `\mathbf{\text{a}}` the text keeps its roman face.
            parseTextArgument(text, static_cast<TextFace>(info.value), context.color, start);
            push(list, Atom{AtomType::ord, std::move(text)}, context);
            return std::nullopt;
        }
        case Cmd::alphabet: {
            auto inner = context;
            // Replaces the surrounding alphabet instead of combining with it, so in
            // `\mathbf{\mathit{x}}` the x is italic. To get both, use a command of its own such as
            // \mathbfit.
            inner.alphabet = static_cast<Alphabet>(info.value);
            auto body = parseArgument(inner, "argument");
            push(list, groupAtom(AtomType::ord, std::move(body)), context);
            return std::nullopt;
        }
        case Cmd::operatorname: {
            // The star counts only directly after the name; it allows scripts to be set as limits
            // in display style.
            const bool star = peekUnit() == u'*';
            if (star) ++pos_;
            auto inner = context;
            inner.alphabet = Alphabet::roman;
            Atom atom{AtomType::op, GroupNucleus{parseArgument(inner, "operator name")}};
            atom.limits = star ? Limits::display : Limits::never;
            push(list, std::move(atom), context);
            return std::nullopt;
        }
        case Cmd::limits: case Cmd::nolimits: case Cmd::displaylimits: {
            // Acts on the node before it, so nothing may stand between: `\sum\limits_a` works, and
            // so does `\sum_a\limits^b`, because scripts are stored in the operator's own atom.
            // After a space node it fails.
            auto* op = list.empty() ? nullptr : std::get_if<Atom>(&list.back().value);
            if (!op || op->type != AtomType::op) {
                failSyntax(start, QStringLiteral("\\%1 must follow an operator").arg(name));
            }
            op->limits = info.cmd == Cmd::limits ? Limits::always : info.cmd == Cmd::nolimits ? Limits::never : Limits::display;
            return std::nullopt;
        }
        case Cmd::mathclass: {
            auto body = parseArgument(context, "argument");
            // Through groupAtom, \mathbin around one plain symbol changes that symbol's class;
            // longer content becomes a group of the class.
            push(list, groupAtom(static_cast<AtomType>(info.value), std::move(body)), context);
            return std::nullopt;
        }
        case Cmd::space:
            list.push_back(Node{Space{info.amount, info.value == 1}});
            return std::nullopt;
        case Cmd::hspace: {
            // The star is accepted and has no effect.
            if (peekUnit() == u'*') ++pos_;
            const auto raw = readBracedRaw("a dimension");
            list.push_back(Node{Space{dimension(raw, start, false), false}});
            return std::nullopt;
        }
        case Cmd::kern: case Cmd::mkern: {
            const auto amount = readInlineDimension(start, info.cmd == Cmd::mkern);
            list.push_back(Node{Space{amount, info.cmd == Cmd::mkern}});
            return std::nullopt;
        }
        case Cmd::phantom: case Cmd::hphantom: case Cmd::vphantom: {
            PhantomNucleus phantom;
            phantom.body = parseArgument(context, "argument");
            // \phantom keeps all three extents, \hphantom only the width, and \vphantom only the
            // height and the depth.
            phantom.keepWidth = info.cmd != Cmd::vphantom;
            phantom.keepHeight = phantom.keepDepth = info.cmd != Cmd::hphantom;
            push(list, Atom{AtomType::ord, std::move(phantom)}, context);
            return std::nullopt;
        }
        case Cmd::smash: {
            PhantomNucleus smash;
            smash.visible = true;
            const auto which = readBracketRaw();
            // The option names the side that is flattened, so the other one is kept: `\smash[b]`
            // keeps the height and `\smash[t]` the depth. With no option, or a different one,
            // neither is kept.
            smash.keepHeight = which && which->trimmed() == u"b";
            smash.keepDepth = which && which->trimmed() == u"t";
            smash.body = parseArgument(context, "argument");
            push(list, Atom{AtomType::ord, std::move(smash)}, context);
            return std::nullopt;
        }
        case Cmd::mathstrut: {
            PhantomNucleus strut;
            // A parenthesis that takes up no width, so that just its vertical extent is left to
            // influence the line.
            strut.keepWidth = false;
            push(strut.body, Atom{AtomType::open, SymbolNucleus{U'('}}, context);
            push(list, Atom{AtomType::ord, std::move(strut)}, context);
            return std::nullopt;
        }
        // In numbers: 0.84 em above the baseline and 0.36 em below make a height of 1.2 em,
        // lowered by 0.36 em, with no width.
        case Cmd::strut:
            // LaTeX's strut: 0.7 and 0.3 of a 12 pt baseline skip.
            push(list, Atom{AtomType::ord, RuleNucleus{0, 1.2, -0.36}}, context);
            return std::nullopt;
        case Cmd::style:
            // The new level goes into the list as a node at the place where it was written, and
            // the parsing context is left as it is.
            list.push_back(Node{StyleChange{static_cast<MathLevel>(info.value)}});
            return std::nullopt;
        case Cmd::color:
            // The context is the calling list's own copy, so the colour holds for the following
            // atoms of that list and adds no node.
            context.color = readColor(start);
            return std::nullopt;
        case Cmd::textcolor: {
            auto inner = context;
            inner.color = readColor(start);
            auto body = parseArgument(inner, "coloured formula");
            // The nodes are spliced into the outer list and not wrapped in a group, so in
            // `a\textcolor{red}{+}b` the plus still stands between a and b as a binary operator.
            // Their colours were set when the argument was parsed.
            for (auto& node : body) list.push_back(std::move(node));
            return std::nullopt;
        }
        case Cmd::boxed: {
            BoxedNucleus boxed{parseArgument(context, "boxed formula")};
            push(list, Atom{AtomType::ord, std::move(boxed)}, context);
            return std::nullopt;
        }
        case Cmd::fbox: {
            TextNucleus text;
            parseTextArgument(text, TextFace::roman, context.color, start);
            BoxedNucleus boxed;
            // The text is an atom inside the box's own list, so the box and its content are
            // counted as two atoms.
            push(boxed.body, Atom{AtomType::ord, std::move(text)}, context);
            push(list, Atom{AtomType::ord, std::move(boxed)}, context);
            return std::nullopt;
        }
        case Cmd::negation:
            push(list, parseNegation(context, start), context);
            return std::nullopt;
        case Cmd::rule: {
            const auto raise = readBracketRaw();
            RuleNucleus rule;
            // The raise may be negative, which lowers the rule. Width and height are clamped at 0,
            // so negative sizes give an empty rule instead of an error.
            rule.raise = raise ? dimension(*raise, start, false) : 0;
            rule.width = std::max(0.0, dimension(readBracedRaw("a width"), start, false));
            rule.height = std::max(0.0, dimension(readBracedRaw("a height"), start, false));
            push(list, Atom{AtomType::ord, rule}, context);
            return std::nullopt;
        }
        case Cmd::substack: {
            skipBlanks();
            if (peekUnit() != u'{') failSyntax(pos_, QStringLiteral("\\substack expects braces"));
            const auto open = pos_++;
            // The brace is consumed here and its closing partner by parseCells, which in braced
            // mode splits at `\\` and refuses `&`.
            auto stack = parseCells(context, open, EnvironmentInfo{ArrayKind::smallMatrix}, true);
            push(list, Atom{AtomType::ord, std::move(stack)}, context);
            return std::nullopt;
        }
        case Cmd::bmod:
            push(list, Atom{AtomType::bin, GroupNucleus{romanText(u"mod", context)}}, context);
            return std::nullopt;
        case Cmd::pmod: case Cmd::mod: {
            // Read before anything is pushed, though it appears last. `\pmod n` then becomes 8 mu,
            // an opening parenthesis, mod, 6 mu, n and a closing parenthesis; \mod starts with 12
            // mu and has no parentheses.
            auto argument = parseArgument(context, "modulus");
            list.push_back(Node{Space{info.cmd == Cmd::pmod ? 8.0 : 12.0, true}});
            if (info.cmd == Cmd::pmod) push(list, Atom{AtomType::open, SymbolNucleus{U'('}}, context);
            push(list, Atom{AtomType::ord, GroupNucleus{romanText(u"mod", context)}}, context);
            list.push_back(Node{Space{6, true}});
            push(list, Atom{AtomType::ord, GroupNucleus{std::move(argument)}}, context);
            if (info.cmd == Cmd::pmod) push(list, Atom{AtomType::close, SymbolNucleus{U')'}}, context);
            return std::nullopt;
        }
        case Cmd::ignore:
            // Leaves no node behind, so a script after it still finds the atom before: `x\relax^2`
            // is x squared.
            return std::nullopt;
        }
        return std::nullopt;
    }

    Atom parseNegation(const Context& context, qsizetype start) {
        skipBlanks();
        NodeList target;
        // At the end of a list there is nothing to negate, and parseArgument would fail; the slash
        // is then kept over an empty target.
        if (!atEnd() && peekUnit() != u'}' && peekUnit() != u'&' && peekUnit() != u'$') {
            target = parseArgument(context, "negated symbol");
        }
        if (target.size() == 1) {
            if (auto* atom = std::get_if<Atom>(&target.front().value)) {
                if (auto* symbol = std::get_if<SymbolNucleus>(&atom->nucleus)) {
                    // Prefers one ready-made character where negatedCharacter has one, and then
                    // the atom keeps its class. A group, a longer argument or a symbol with no
                    // such form is wrapped in a NegatedNucleus and spaced as a relation.
                    if (const auto negated = negatedCharacter(symbol->code)) {
                        symbol->code = negated;
                        return std::move(*atom);
                    }
                }
            }
        }
        return Atom{AtomType::rel, NegatedNucleus{std::move(target)}};
    }

    // Takes one token, either a command or a single character, and refuses what the delimiter
    // tables do not know. `after` is the name of the command before it, used only in messages.
    Delimiter readDelimiter(const Context& context, QStringView after) {
        skipBlanks();
        const auto start = pos_;
        if (atEnd()) failSyntax(start, QStringLiteral("missing delimiter after \\%1").arg(after));
        std::optional<char32_t> code;
        if (peekUnit() == u'\\') {
            ++pos_;
            code = delimiterCommand(readCommandName());
        } else {
            code = delimiterCharacter(readChar());
        }
        if (!code) fail(MathErrorKind::badArgument, start, QStringLiteral("not a delimiter after \\%1").arg(after));
        return Delimiter{*code, context.color};
    }

    Atom parseDelimited(const Context& outer, qsizetype start) {
        Nesting nesting(*this, start);
        DelimitedNucleus delimited;
        // There is always one delimiter more than there are parts: `\left( a \middle| b \right)`
        // gives three delimiters around two parts.
        delimited.delimiters.push_back(readDelimiter(outer, u"left"));
        while (true) {
            // Built anew for each part, so a \color in one part does not reach past the next
            // \middle.
            auto context = nested(outer);
            context.delimited = true;
            Stop stop = Stop::end;
            delimited.parts.push_back(parseList(context, stop));
            if (stop == Stop::end) failSyntax(start, QStringLiteral("\\left without \\right"));
            // parseList ends a delimited list only at \middle or \right; the
            // colour in force there is the list's, which ended with it.
            delimited.delimiters.push_back(readDelimiter(context, stop == Stop::right ? u"right" : u"middle"));
            if (stop == Stop::right) break;
        }
        return Atom{AtomType::inner, std::move(delimited)};
    }

    // --- environments -------------------------------------------------------

    Atom parseEnvironment(const Context& context, qsizetype start) {
        const auto name = readBracedRaw("an environment name").trimmed();
        const auto info = findEnvironment(name);
        if (!info) fail(MathErrorKind::unknownEnvironment, start, QStringLiteral("unknown environment %1").arg(name));
        // parseCells compares the name after \end with the last entry. Nested environments push
        // and pop in pairs, so the last one is always the innermost still open.
        beginNames_.push_back(name);
        auto array = parseCells(context, start, *info, false);
        beginNames_.pop_back();
        const bool delimited = info->delimited;
        // An array with fences spaces like a \left...\right group; a bare one is an ordinary atom.
        return Atom{delimited ? AtomType::inner : AtomType::ord, std::move(array)};
    }

    void readColumnSpec(ArrayNucleus& array, qsizetype start) {
        readBracketRaw();  // [t], [c], [b]: vertical position, which a lone formula does not need
        const auto spec = readBracedRaw("a column spec");
        // Counts of vertical lines, one before each column and one after the last. For `|c|r` the
        // columns are center and right, and the counts are 1, 1 and 0.
        array.verticalRules.push_back(0);
        for (const auto c : spec) {
            switch (c.unicode()) {
            case u'l': array.columns.push_back(ColumnAlign::left); array.verticalRules.push_back(0); break;
            case u'c': array.columns.push_back(ColumnAlign::center); array.verticalRules.push_back(0); break;
            case u'r': array.columns.push_back(ColumnAlign::right); array.verticalRules.push_back(0); break;
            case u'|': ++array.verticalRules.back(); break;
            case u' ': break;
            default:
                fail(MathErrorKind::badArgument, start, QStringLiteral("unsupported column spec %1").arg(spec));
            }
        }
        // A spec made only of lines or spaces has no column to put a cell in.
        if (array.columns.empty()) fail(MathErrorKind::badArgument, start, QStringLiteral("empty column spec"));
    }

    // Rows and cells up to \end{name}, or up to '}' for \substack.
    ArrayNucleus parseCells(const Context& outer, qsizetype start, const EnvironmentInfo& info, bool braced) {
        Nesting nesting(*this, start);
        ArrayNucleus array;
        array.kind = info.kind;
        array.left.code = info.left;
        array.right.code = info.right;
        array.left.color = array.right.color = outer.color;
        // Only this kind names its columns in the source, directly after the environment's name.
        // \substack comes with another kind and is braced, so it has none to read.
        if (info.kind == ArrayKind::array && !braced) readColumnSpec(array, start);
        // Counts the \hline commands above the first row; each row break below adds the entry for
        // the next row.
        array.horizontalRules.push_back(0);
        std::vector<NodeList> row;
        NodeList cell;
        while (true) {
            // A fresh context for each list confines a \color to its cell. In braced mode `rows`
            // admits `\\` and `group` the closing brace, while `cells` stays off, so `&`, \end and
            // \hline are refused.
            auto context = nested(outer);
            context.cells = !braced;
            context.rows = braced;
            context.group = braced;
            Stop stop = Stop::end;
            const auto cellStart = pos_;
            auto part = parseList(context, stop);
            for (auto& node : part) cell.push_back(std::move(node));
            if (stop == Stop::hline) {
                // \hline ends the list but not the cell, so the loop reads on for the same cell.
                // Anything already read for this row puts the line in the wrong place. Two in a
                // row count as 2.
                if (!cell.empty() || !row.empty()) failSyntax(cellStart, QStringLiteral("\\hline must start a row"));
                ++array.horizontalRules.back();
                continue;
            }
            if (stop == Stop::end) failSyntax(start, braced ? QStringLiteral("unclosed group") : QStringLiteral("unclosed environment"));
            // Columns come in pairs, right side then left side. In `a &= b` the second cell has
            // index 1 and would begin with the relation; cells at even indices are left alone.
            if (array.kind == ArrayKind::aligned && row.size() % 2 == 1) {
                // The empty ord makes "&=" space as a relation after something.
                cell.insert(cell.begin(), atomNode(Atom{AtomType::ord, GroupNucleus{}}));
            }
            // Checked before the cell is stored: with the spec `{cc}` the third cell of a row
            // fails. Rows with fewer cells are allowed.
            if (array.kind == ArrayKind::array && row.size() >= array.columns.size()) {
                failSyntax(cellStart, QStringLiteral("more cells than the column spec has columns"));
            }
            row.push_back(std::move(cell));
            cell = NodeList{};
            // Counted as each cell is finished, so a huge array is stopped while it is being read.
            countCells(1, cellStart);
            if (stop == Stop::alignTab) continue;
            if (stop == Stop::rowBreak) {
                array.rows.push_back(std::move(row));
                row = {};
                // The gap belongs to the row just stored and must be read before the next cell, or
                // its bracket would become part of the formula.
                array.rowGaps.push_back(readRowGap());
                array.horizontalRules.push_back(0);
                continue;
            }
            if (stop == Stop::endEnvironment) {
                const auto endPos = pos_;
                const auto name = readBracedRaw("an environment name").trimmed();
                // \end closes the innermost environment only, so crossed pairs such as a matrix
                // ended inside cases are reported here with both names.
                if (name != beginNames_.back()) {
                    failSyntax(endPos, QStringLiteral("\\begin{%1} ended by \\end{%2}").arg(beginNames_.back(), name));
                }
            } else if (stop != Stop::closeBrace) {
                failSyntax(cellStart, QStringLiteral("unexpected end of a cell"));
            }
            array.rows.push_back(std::move(row));
            array.rowGaps.push_back(0);
            break;
        }
        // A \\ right before the end opens no new row.
        if (array.rows.size() > 1 && array.rows.back().size() == 1 && array.rows.back().front().empty()) {
            // Its \hline count becomes the one below the last row.
            array.rows.pop_back();
            array.rowGaps.pop_back();
            // The gap written after the row that is now last would separate it from nothing.
            array.rowGaps.back() = 0;
        }
        // For `a\\b\\` three counts were collected and two rows remain, so the third count already
        // stands for the line below. For `a\\b` there are two counts, and the resize adds a 0.
        array.horizontalRules.resize(array.rows.size() + 1, 0);
        return array;
    }

    double readRowGap() {
        // Reads what may follow `\\`: `\\*[2pt]` gives 0.2 em, and without a bracket the gap is 0.
        // Blanks before the bracket are skipped, so a row that is to start with a literal `[`
        // needs braces around it, as `{[}`.
        skipBlanks();
        if (peekUnit() == u'*') ++pos_;
        const auto start = pos_;
        const auto raw = readBracketRaw();
        return raw ? dimension(*raw, start, false) : 0;
    }

    // --- text mode ------------------------------------------------------------

    void parseTextArgument(TextNucleus& text, TextFace face, AtomColor color, qsizetype start) {
        // Takes a braced body or, as in TeX, one character: `\text ab` makes only the a text. The
        // items are appended to `text`, so nested text commands fill the same atom.
        skipBlanks();
        if (atEnd()) failSyntax(start, QStringLiteral("missing text"));
        if (peekUnit() == u'{') {
            const auto open = pos_++;
            Nesting nesting(*this, open);
            parseTextBody(text, face, color, open);
            return;
        }
        const auto c = peekUnit();
        // Characters with a meaning of their own cannot stand as the single unbraced character.
        if (c == u'}' || c == u'\\' || c == u'$' || c == u'&' || c == u'^' || c == u'_' || c == u'#') {
            failSyntax(start, QStringLiteral("missing text"));
        }
        appendText(text, QString::fromUcs4(std::array{readChar()}.data(), 1), face, color);
    }

    // Extends the last run if face and colour agree, so a word becomes one run and not one per
    // character. Embedded math and explicit spaces are items of their own and begin a new run
    // after them.
    static void appendText(TextNucleus& text, const QString& piece, TextFace face, AtomColor color) {
        if (!text.items.empty()) {
            if (auto* run = std::get_if<TextRun>(&text.items.back()); run && run->face == face && run->color == color) {
                run->text += piece;
                return;
            }
        }
        text.items.push_back(TextRun{piece, face, color});
    }

    // Bold and italic add up, in either order, and bold italic stays so under both. With other
    // faces the inner one simply replaces the outer: sans inside bold is plain sans.
    static TextFace combined(TextFace outer, TextFace inner) {
        if ((outer == TextFace::bold && inner == TextFace::italic) || (outer == TextFace::italic && inner == TextFace::bold) ||
            (outer == TextFace::boldItalic && (inner == TextFace::bold || inner == TextFace::italic))) {
            return TextFace::boldItalic;
        }
        return inner;
    }

    // Starts after the opening brace and returns just past its partner. The colour is this call's
    // own copy: textCommand may change it by reference, which colours the rest of this group and
    // ends with it.
    void parseTextBody(TextNucleus& text, TextFace face, AtomColor color, qsizetype open) {
        while (true) {
            if (atEnd()) failSyntax(open, QStringLiteral("unclosed group"));
            const auto start = pos_;
            const auto c = peekUnit();
            if (c == u'}') {
                ++pos_;
                return;
            }
            if (c == u'{') {
                ++pos_;
                // Inner groups recurse without a parseTextArgument in between, so they are counted
                // here.
                Nesting nesting(*this, start);
                parseTextBody(text, face, color, start);
                continue;
            }
            if (c == u'%') {
                skipComment();
                continue;
            }
            if (isBlank(c)) {
                while (!atEnd() && isBlank(peekUnit())) ++pos_;
                // A run of blanks of any length, line ends included, becomes one space.
                appendText(text, QStringLiteral(" "), face, color);
                continue;
            }
            if (c == u'~') {
                ++pos_;
                appendText(text, QString(QChar(0xA0)), face, color);
                continue;
            }
            if (c == u'$') {
                ++pos_;
                Nesting nesting(*this, start);
                // Math inside text starts afresh: it takes the text's colour, but no alphabet from
                // the formula outside. With only `textMath` set, a `$` ends this list, while one
                // inside braces in it is refused.
                Context context;
                context.color = color;
                context.textMath = true;
                Stop stop = Stop::end;
                auto body = parseList(context, stop);
                if (stop != Stop::dollar) failSyntax(start, QStringLiteral("unclosed $"));
                text.items.push_back(TextMath{std::move(body)});
                continue;
            }
            if (c == u'&' || c == u'#' || c == u'^' || c == u'_') {
                failSyntax(start, QStringLiteral("%1 is not allowed in text").arg(QChar(c)));
            }
            if (c == u'\\') {
                ++pos_;
                textCommand(text, readCommandName(), start, face, color);
                continue;
            }
            appendText(text, QString::fromUcs4(std::array{readChar()}.data(), 1), face, color);
        }
    }

    // Single-character commands are tried first, then the shared command table for those that make
    // sense in text, then a short list of named characters. What is left is an error, even if it
    // is valid in a formula.
    void textCommand(TextNucleus& text, QStringView name, qsizetype start, TextFace face, AtomColor& color) {
        if (name.size() == 1) {
            const auto c = name.front().unicode();
            switch (c) {
            case u'%': case u'&': case u'#': case u'_': case u'{': case u'}': case u'$':
                appendText(text, QString(QChar(c)), face, color);
                return;
            case u' ':
                appendText(text, QStringLiteral(" "), face, color);
                return;
            // The math spaces turned into em at 18 mu to the em: 3 mu is 1/6, 4 mu is 2/9 and 5 mu
            // is 5/18.
            case u',': text.items.push_back(TextSpace{1.0 / 6}); return;
            case u':': case u'>': text.items.push_back(TextSpace{2.0 / 9}); return;
            case u';': text.items.push_back(TextSpace{5.0 / 18}); return;
            case u'!': text.items.push_back(TextSpace{-1.0 / 6}); return;
            case u'\\': failSyntax(start, QStringLiteral("\\\\ inside text"));
            default: break;
            }
        }
        const auto& table = commands();
        if (const auto found = table.find(toView(name)); found != table.end()) {
            const auto info = found->second;
            if (info.cmd == Cmd::text) {
                // The colour is handed over by value from here, so a change inside the argument
                // does not leak out.
                parseTextArgument(text, combined(face, static_cast<TextFace>(info.value)), color, start);
                return;
            }
            if (info.cmd == Cmd::space && info.value == 0) {
                text.items.push_back(TextSpace{info.amount});
                return;
            }
            if (info.cmd == Cmd::color) {
                // Writes to the colour of the body being read, so it applies up to the end of that
                // group.
                color = readColor(start);
                return;
            }
            if (info.cmd == Cmd::textcolor) {
                const auto inner = readColor(start);
                parseTextArgument(text, face, inner, start);
                return;
            }
            if (info.cmd == Cmd::ignore) return;
        }
        const std::pair<std::u16string_view, char32_t> characters[] = {
            {u"ldots"sv, 0x2026}, {u"dots"sv, 0x2026}, {u"textbackslash"sv, U'\\'}, {u"textasciitilde"sv, U'~'},
            {u"textasciicircum"sv, U'^'}, {u"textendash"sv, 0x2013}, {u"textemdash"sv, 0x2014},
            {u"textdegree"sv, 0xB0}, {u"S"sv, 0xA7}, {u"P"sv, 0xB6}, {u"copyright"sv, 0xA9},
            {u"textbullet"sv, 0x2022}, {u"textperiodcentered"sv, 0xB7},
        };
        for (const auto& [key, code] : characters) {
            // Compared by exact name, so case matters: `\S` and `\P` are the section and paragraph
            // signs.
            if (key == toView(name)) {
                appendText(text, QString::fromUcs4(&code, 1), face, color);
                return;
            }
        }
        fail(MathErrorKind::unknownCommand, start, QStringLiteral("unknown command \\%1 in text").arg(name));
    }

    // --- arguments that are not formulas -------------------------------------

    AtomColor readColor(qsizetype start) {
        // Without a model the text is anything QColor understands, a name or a `#` form. With one,
        // `rgb` and `gray` take numbers from 0 to 1, `RGB` from 0 to 255, and `HTML` hexadecimal
        // digits without the `#`.
        const auto model = readBracketRaw();
        const auto raw = readBracedRaw("a colour").trimmed();
        QColor color;
        if (!model) {
            color = QColor(raw.toString());
        } else {
            const auto kind = model->trimmed();
            const auto parts = raw.split(u',');
            // Out-of-range and unreadable numbers are refused, not clamped; NaN is caught by
            // isfinite, as it would pass both comparisons.
            const auto number = [&](QStringView part, double max) {
                bool ok = false;
                const double value = part.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(value) || value < 0 || value > max) {
                    fail(MathErrorKind::badArgument, start, QStringLiteral("bad colour %1").arg(raw));
                }
                return value;
            };
            if (kind == u"HTML") {
                color = QColor(QStringLiteral("#") + raw.toString());
            } else if (kind == u"rgb" && parts.size() == 3) {
                color = QColor::fromRgbF(number(parts[0], 1), number(parts[1], 1), number(parts[2], 1));
            } else if (kind == u"RGB" && parts.size() == 3) {
                color = QColor(qRound(number(parts[0], 255)), qRound(number(parts[1], 255)), qRound(number(parts[2], 255)));
            } else if (kind == u"gray" && parts.size() == 1) {
                const auto g = number(parts[0], 1);
                color = QColor::fromRgbF(g, g, g);
            }
        }
        // An unknown model or a wrong number of parts leaves the colour default-constructed, which
        // is invalid, so those cases are reported here too.
        if (!color.isValid()) fail(MathErrorKind::badArgument, start, QStringLiteral("unknown colour %1").arg(raw));
        return color.rgba();
    }

    // A TeX dimension in em of a 10 pt design size (1 pt = 0.1 em), or in mu.
    double dimension(QStringView raw, qsizetype start, bool mu) {
        // Reads signs, a number and a unit. For `-2.5 pt` the sign is -1, the value 2.5 and the
        // factor 0.1, which gives -0.25 em. A missing number or unit is an error.
        auto text = raw.trimmed();
        double sign = 1;
        // Signs may repeat, as TeX allows: two minus signs cancel.
        while (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
            if (text.front() == u'-') sign = -sign;
            text = text.mid(1).trimmed();
        }
        qsizetype end = 0;
        while (end < text.size() && (text[end].isDigit() || text[end] == u'.' || text[end] == u',')) ++end;
        if (end == 0) fail(MathErrorKind::badArgument, start, QStringLiteral("bad dimension %1").arg(raw));
        bool ok = false;
        double value = text.left(end).toString().replace(u',', u'.').toDouble(&ok);
        if (!ok || !std::isfinite(value)) fail(MathErrorKind::badArgument, start, QStringLiteral("bad dimension %1").arg(raw));
        const auto unit = text.mid(end).trimmed();
        // Each factor is the unit's length in em at 10 pt to the em. An inch is 72.27 pt and so
        // 7.227 em; the metric units are derived from that.
        static const std::pair<std::u16string_view, double> units[] = {
            {u"pt"sv, 0.1}, {u"mm"sv, 0.1 * 72.27 / 25.4}, {u"cm"sv, 0.1 * 72.27 / 2.54}, {u"in"sv, 0.1 * 72.27},
            {u"bp"sv, 0.1 * 72.27 / 72}, {u"pc"sv, 1.2}, {u"dd"sv, 0.1 * 1238.0 / 1157}, {u"cc"sv, 1.2 * 1238.0 / 1157},
            {u"sp"sv, 0.1 / 65536}, {u"em"sv, 1}, {u"ex"sv, 0.430555}, {u"px"sv, 0.1}, {u"mu"sv, 1.0 / 18},
        };
        // All factors in the table are positive, so a negative one marks an unknown unit.
        double factor = -1;
        for (const auto& [name, perUnit] : units) {
            if (name == toView(unit)) factor = perUnit;
        }
        if (factor < 0) fail(MathErrorKind::badArgument, start, QStringLiteral("unknown unit in %1").arg(raw));
        double em = sign * value * factor;
        // In mu mode an amount given in mu is used as it stands, with no detour through 1/18, and
        // other units are multiplied by 18: `1em` gives 18. Outside mu mode `9mu` is 0.5 em.
        if (mu) em = unit == u"mu" ? sign * value : em * 18;
        // The limit is set in em, so it grows by 18 when the result is in mu. Larger amounts are
        // cut to it without an error.
        const double limit = mu ? limits_.maxDimensionEm * 18 : limits_.maxDimensionEm;
        return std::clamp(em, -limit, limit);
    }

    // \kern1em, \mkern-3mu, \kern{2pt}: a dimension written straight after the command.
    double readInlineDimension(qsizetype start, bool mu) {
        // The braced form is delegated; otherwise the extent is found by scanning signs, digits
        // and spaces, and dimension() judges the content.
        skipBlanks();
        if (peekUnit() == u'{') return dimension(readBracedRaw("a dimension"), start, mu);
        const auto begin = pos_;
        while (!atEnd() && (peekUnit() == u'-' || peekUnit() == u'+' || peekUnit() == u' ')) ++pos_;
        while (!atEnd() && (QChar(peekUnit()).isDigit() || peekUnit() == u'.' || peekUnit() == u',')) ++pos_;
        while (!atEnd() && peekUnit() == u' ') ++pos_;
        // Units have two letters, so at most two are taken: `\kern1emx` is a kern of 1 em followed
        // by an x.
        for (int i = 0; i < 2 && !atEnd() && isAsciiLetter(peekUnit()); ++i) ++pos_;
        return dimension(text_.mid(begin, pos_ - begin), start, mu);
    }

    QStringView text_;
    const ParseLimits& limits_;
    // Index of the next unread code unit. It only moves forward, so nothing is read twice.
    qsizetype pos_ = 0;
    int depth_ = 0;
    int atoms_ = 0;
    int cells_ = 0;
    // Names of the environments still open, innermost last, as views into the formula.
    std::vector<QStringView> beginNames_;
};

// Rejects what the parser is not prepared for and names the first offence. The length comes first,
// so overlong text is not scanned at all.
std::optional<MathError> checkText(QStringView text, const ParseLimits& limits) {
    if (text.size() > limits.maxLength) {
        return MathError{MathErrorKind::inputTooLong, 0,
                         QStringLiteral("longer than %1 code units").arg(limits.maxLength)};
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                // Skips the low half of a valid pair; otherwise the next round would report it as
                // unpaired.
                ++i;
                continue;
            }
            return MathError{MathErrorKind::invalidText, i, QStringLiteral("unpaired surrogate")};
        }
        if (QChar::isLowSurrogate(c)) return MathError{MathErrorKind::invalidText, i, QStringLiteral("unpaired surrogate")};
        // Tab, newline and carriage return pass, as the parser treats them as blanks. Refusing the
        // character 0 is what lets peekUnit use it for the end.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F) {
            return MathError{MathErrorKind::invalidText, i, QStringLiteral("control character")};
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<NodeList, MathError> parseLatex(QStringView latex, const ParseLimits& limits) {
    if (auto error = checkText(latex, limits)) return *error;
    // Only parse failures are turned into a value. Others, such as running out of memory, pass
    // through to the caller.
    try {
        Parser parser(latex, limits);
        return parser.parseFormula();
    } catch (const ParseFailure& failure) {
        return failure.error;
    }
}

}  // namespace platform::math
