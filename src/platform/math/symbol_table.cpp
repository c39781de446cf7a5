/*
 * Turns LaTeX command names and typed characters into code points with the atom type, size and
 * limits behaviour that go with them. One constant table of symbols serves both directions,
 * through a map keyed by name and a map keyed by code point, each built on first use and read-only
 * from then on. Operator words and delimiters have short tables of their own that are scanned in
 * order. Lookups by name answer nullopt for a name they do not hold, while classifying a character
 * always yields an answer, falling back to an ordinary atom. Names are stored without the leading
 * backslash and matched by case.
 */
#include "platform/math/symbol_table.h"

#include "platform/math/name_view.h"

#include <string_view>
#include <unordered_map>

namespace platform::math {
namespace {

using namespace std::string_view_literals;

// A row that gives only name, code and type is a small symbol with Limits::display, so even \alpha
// carries that value. Large operators must say true, and integrals must add never as well, or they
// would take the display default.
struct Entry {
    std::u16string_view name;
    char32_t code;
    AtomType type;
    bool large = false;
    Limits limits = Limits::display;
};

// One-letter names keep the rows of the table short. They are unrelated to the quoted command
// names: the row for \P has the string P as its name but O as its type.
constexpr auto O = AtomType::ord;
constexpr auto P = AtomType::op;
constexpr auto B = AtomType::bin;
constexpr auto R = AtomType::rel;
constexpr auto L = AtomType::open;
constexpr auto C = AtomType::close;
constexpr auto U = AtomType::punct;
constexpr auto I = AtomType::inner;
// Shared by the integral rows, the operator words and the integral ranges in classifyCharacter.
constexpr auto never = Limits::never;

// Where two commands share a character, the first one listed gives the
// class of the character typed directly.
constexpr Entry kSymbols[] = {
    // Greek: lower case is set italic by the alphabet rules, upper case upright.
    {u"alpha"sv, 0x3B1, O}, {u"beta"sv, 0x3B2, O}, {u"gamma"sv, 0x3B3, O}, {u"delta"sv, 0x3B4, O},
    {u"epsilon"sv, 0x3F5, O}, {u"varepsilon"sv, 0x3B5, O}, {u"zeta"sv, 0x3B6, O}, {u"eta"sv, 0x3B7, O},
    {u"theta"sv, 0x3B8, O}, {u"vartheta"sv, 0x3D1, O}, {u"iota"sv, 0x3B9, O}, {u"kappa"sv, 0x3BA, O},
    {u"varkappa"sv, 0x3F0, O}, {u"lambda"sv, 0x3BB, O}, {u"mu"sv, 0x3BC, O}, {u"nu"sv, 0x3BD, O},
    {u"xi"sv, 0x3BE, O}, {u"omicron"sv, 0x3BF, O}, {u"pi"sv, 0x3C0, O}, {u"varpi"sv, 0x3D6, O},
    {u"rho"sv, 0x3C1, O}, {u"varrho"sv, 0x3F1, O}, {u"sigma"sv, 0x3C3, O}, {u"varsigma"sv, 0x3C2, O},
    {u"tau"sv, 0x3C4, O}, {u"upsilon"sv, 0x3C5, O}, {u"phi"sv, 0x3D5, O}, {u"varphi"sv, 0x3C6, O},
    {u"chi"sv, 0x3C7, O}, {u"psi"sv, 0x3C8, O}, {u"omega"sv, 0x3C9, O}, {u"digamma"sv, 0x3DD, O},
    {u"Gamma"sv, 0x393, O}, {u"Delta"sv, 0x394, O}, {u"Theta"sv, 0x398, O}, {u"Lambda"sv, 0x39B, O},
    {u"Xi"sv, 0x39E, O}, {u"Pi"sv, 0x3A0, O}, {u"Sigma"sv, 0x3A3, O}, {u"Upsilon"sv, 0x3A5, O},
    {u"Phi"sv, 0x3A6, O}, {u"Psi"sv, 0x3A8, O}, {u"Omega"sv, 0x3A9, O},
    {u"varGamma"sv, 0x1D6E4, O}, {u"varDelta"sv, 0x1D6E5, O}, {u"varTheta"sv, 0x1D6E9, O},
    {u"varLambda"sv, 0x1D6EC, O}, {u"varXi"sv, 0x1D6EF, O}, {u"varPi"sv, 0x1D6F1, O},
    {u"varSigma"sv, 0x1D6F4, O}, {u"varUpsilon"sv, 0x1D6F6, O}, {u"varPhi"sv, 0x1D6F7, O},
    {u"varPsi"sv, 0x1D6F9, O}, {u"varOmega"sv, 0x1D6FA, O},

    // Large operators.
    {u"sum"sv, 0x2211, P, true}, {u"prod"sv, 0x220F, P, true}, {u"coprod"sv, 0x2210, P, true},
    {u"int"sv, 0x222B, P, true, never}, {u"iint"sv, 0x222C, P, true, never}, {u"iiint"sv, 0x222D, P, true, never},
    {u"oint"sv, 0x222E, P, true, never}, {u"oiint"sv, 0x222F, P, true, never}, {u"oiiint"sv, 0x2230, P, true, never},
    {u"intop"sv, 0x222B, P, true}, {u"smallint"sv, 0x222B, P, false, never},
    {u"bigcup"sv, 0x22C3, P, true}, {u"bigcap"sv, 0x22C2, P, true}, {u"bigvee"sv, 0x22C1, P, true},
    {u"bigwedge"sv, 0x22C0, P, true}, {u"bigoplus"sv, 0x2A01, P, true}, {u"bigotimes"sv, 0x2A02, P, true},
    {u"bigodot"sv, 0x2A00, P, true}, {u"biguplus"sv, 0x2A04, P, true}, {u"bigsqcup"sv, 0x2A06, P, true},

    // Binary operators.
    {u"pm"sv, 0xB1, B}, {u"mp"sv, 0x2213, B}, {u"times"sv, 0xD7, B}, {u"div"sv, 0xF7, B},
    {u"cdot"sv, 0x22C5, B}, {u"ast"sv, 0x2217, B}, {u"star"sv, 0x22C6, B}, {u"circ"sv, 0x2218, B},
    {u"bullet"sv, 0x2219, B}, {u"oplus"sv, 0x2295, B}, {u"ominus"sv, 0x2296, B}, {u"otimes"sv, 0x2297, B},
    {u"oslash"sv, 0x2298, B}, {u"odot"sv, 0x2299, B}, {u"cup"sv, 0x222A, B}, {u"cap"sv, 0x2229, B},
    {u"uplus"sv, 0x228E, B}, {u"sqcup"sv, 0x2294, B}, {u"sqcap"sv, 0x2293, B}, {u"vee"sv, 0x2228, B},
    {u"lor"sv, 0x2228, B}, {u"wedge"sv, 0x2227, B}, {u"land"sv, 0x2227, B}, {u"setminus"sv, 0x2216, B},
    {u"smallsetminus"sv, 0x2216, B}, {u"wr"sv, 0x2240, B}, {u"diamond"sv, 0x22C4, B},
    {u"bigtriangleup"sv, 0x25B3, B}, {u"bigtriangledown"sv, 0x25BD, B}, {u"triangleleft"sv, 0x25C1, B},
    {u"triangleright"sv, 0x25B7, B}, {u"dagger"sv, 0x2020, B}, {u"ddagger"sv, 0x2021, B},
    {u"amalg"sv, 0x2A3F, B}, {u"ltimes"sv, 0x22C9, B}, {u"rtimes"sv, 0x22CA, B}, {u"bigcirc"sv, 0x25EF, B},
    {u"centerdot"sv, 0x22C5, B}, {u"dotplus"sv, 0x2214, B}, {u"boxplus"sv, 0x229E, B},
    {u"boxminus"sv, 0x229F, B}, {u"boxtimes"sv, 0x22A0, B}, {u"boxdot"sv, 0x22A1, B},

    // Relations.
    {u"leq"sv, 0x2264, R}, {u"le"sv, 0x2264, R}, {u"geq"sv, 0x2265, R}, {u"ge"sv, 0x2265, R},
    {u"neq"sv, 0x2260, R}, {u"ne"sv, 0x2260, R}, {u"equiv"sv, 0x2261, R}, {u"approx"sv, 0x2248, R},
    {u"sim"sv, 0x223C, R}, {u"simeq"sv, 0x2243, R}, {u"cong"sv, 0x2245, R}, {u"propto"sv, 0x221D, R},
    {u"ll"sv, 0x226A, R}, {u"gg"sv, 0x226B, R}, {u"lll"sv, 0x22D8, R}, {u"ggg"sv, 0x22D9, R},
    {u"subset"sv, 0x2282, R}, {u"supset"sv, 0x2283, R}, {u"subseteq"sv, 0x2286, R}, {u"supseteq"sv, 0x2287, R},
    {u"subsetneq"sv, 0x228A, R}, {u"supsetneq"sv, 0x228B, R}, {u"nsubseteq"sv, 0x2288, R},
    {u"nsupseteq"sv, 0x2289, R}, {u"sqsubset"sv, 0x228F, R}, {u"sqsupset"sv, 0x2290, R},
    {u"sqsubseteq"sv, 0x2291, R}, {u"sqsupseteq"sv, 0x2292, R}, {u"in"sv, 0x2208, R}, {u"ni"sv, 0x220B, R},
    {u"owns"sv, 0x220B, R}, {u"notin"sv, 0x2209, R}, {u"perp"sv, 0x27C2, R}, {u"parallel"sv, 0x2225, R},
    {u"nparallel"sv, 0x2226, R}, {u"mid"sv, 0x2223, R}, {u"nmid"sv, 0x2224, R}, {u"models"sv, 0x22A7, R},
    {u"vdash"sv, 0x22A2, R}, {u"dashv"sv, 0x22A3, R}, {u"vDash"sv, 0x22A8, R}, {u"Vdash"sv, 0x22A9, R},
    {u"prec"sv, 0x227A, R}, {u"succ"sv, 0x227B, R}, {u"preceq"sv, 0x2AAF, R}, {u"succeq"sv, 0x2AB0, R},
    {u"asymp"sv, 0x224D, R}, {u"doteq"sv, 0x2250, R}, {u"bowtie"sv, 0x22C8, R}, {u"smile"sv, 0x2323, R},
    {u"frown"sv, 0x2322, R}, {u"leqslant"sv, 0x2A7D, R}, {u"geqslant"sv, 0x2A7E, R},
    {u"lesssim"sv, 0x2272, R}, {u"gtrsim"sv, 0x2273, R}, {u"lessgtr"sv, 0x2276, R}, {u"gtrless"sv, 0x2277, R},
    {u"nleq"sv, 0x2270, R}, {u"ngeq"sv, 0x2271, R}, {u"nless"sv, 0x226E, R}, {u"ngtr"sv, 0x226F, R},
    {u"ncong"sv, 0x2247, R}, {u"nsim"sv, 0x2241, R}, {u"napprox"sv, 0x2249, R}, {u"nequiv"sv, 0x2262, R},
    {u"triangleq"sv, 0x225C, R}, {u"coloneqq"sv, 0x2254, R}, {u"eqqcolon"sv, 0x2255, R},
    {u"approxeq"sv, 0x224A, R}, {u"therefore"sv, 0x2234, R}, {u"because"sv, 0x2235, R},
    {u"lhd"sv, 0x22B2, R}, {u"rhd"sv, 0x22B3, R}, {u"unlhd"sv, 0x22B4, R}, {u"unrhd"sv, 0x22B5, R},
    {u"to"sv, 0x2192, R}, {u"rightarrow"sv, 0x2192, R}, {u"leftarrow"sv, 0x2190, R}, {u"gets"sv, 0x2190, R},
    {u"leftrightarrow"sv, 0x2194, R}, {u"Rightarrow"sv, 0x21D2, R}, {u"Leftarrow"sv, 0x21D0, R},
    {u"Leftrightarrow"sv, 0x21D4, R}, {u"implies"sv, 0x27F9, R}, {u"impliedby"sv, 0x27F8, R},
    {u"iff"sv, 0x27FA, R}, {u"mapsto"sv, 0x21A6, R}, {u"longmapsto"sv, 0x27FC, R},
    {u"longrightarrow"sv, 0x27F6, R}, {u"longleftarrow"sv, 0x27F5, R}, {u"longleftrightarrow"sv, 0x27F7, R},
    {u"Longrightarrow"sv, 0x27F9, R}, {u"Longleftarrow"sv, 0x27F8, R}, {u"Longleftrightarrow"sv, 0x27FA, R},
    {u"uparrow"sv, 0x2191, R}, {u"downarrow"sv, 0x2193, R}, {u"updownarrow"sv, 0x2195, R},
    {u"Uparrow"sv, 0x21D1, R}, {u"Downarrow"sv, 0x21D3, R}, {u"Updownarrow"sv, 0x21D5, R},
    {u"nearrow"sv, 0x2197, R}, {u"searrow"sv, 0x2198, R}, {u"swarrow"sv, 0x2199, R}, {u"nwarrow"sv, 0x2196, R},
    {u"hookrightarrow"sv, 0x21AA, R}, {u"hookleftarrow"sv, 0x21A9, R},
    {u"rightleftharpoons"sv, 0x21CC, R}, {u"leftrightharpoons"sv, 0x21CB, R},
    {u"rightharpoonup"sv, 0x21C0, R}, {u"rightharpoondown"sv, 0x21C1, R},
    {u"leftharpoonup"sv, 0x21BC, R}, {u"leftharpoondown"sv, 0x21BD, R},
    {u"rightrightarrows"sv, 0x21C9, R}, {u"leftleftarrows"sv, 0x21C7, R},
    {u"rightleftarrows"sv, 0x21C4, R}, {u"leftrightarrows"sv, 0x21C6, R},
    {u"nrightarrow"sv, 0x219B, R}, {u"nleftarrow"sv, 0x219A, R}, {u"nRightarrow"sv, 0x21CF, R},
    {u"nLeftarrow"sv, 0x21CD, R}, {u"nLeftrightarrow"sv, 0x21CE, R}, {u"leadsto"sv, 0x21DD, R},

    // Punctuation.
    {u"colon"sv, 0x3A, U}, {u"ldotp"sv, 0x2E, U}, {u"cdotp"sv, 0x22C5, U},

    // Inner dots.
    {u"ldots"sv, 0x2026, I}, {u"dots"sv, 0x2026, I}, {u"dotsc"sv, 0x2026, I}, {u"dotso"sv, 0x2026, I},
    {u"cdots"sv, 0x22EF, I}, {u"dotsb"sv, 0x22EF, I}, {u"dotsm"sv, 0x22EF, I}, {u"dotsi"sv, 0x22EF, I},
    {u"ddots"sv, 0x22F1, I}, {u"vdots"sv, 0x22EE, O},

    // Ordinary symbols.
    {u"infty"sv, 0x221E, O}, {u"partial"sv, 0x2202, O}, {u"nabla"sv, 0x2207, O}, {u"forall"sv, 0x2200, O},
    {u"exists"sv, 0x2203, O}, {u"nexists"sv, 0x2204, O}, {u"emptyset"sv, 0x2205, O},
    {u"varnothing"sv, 0x2205, O}, {u"neg"sv, 0xAC, O}, {u"lnot"sv, 0xAC, O}, {u"top"sv, 0x22A4, O},
    {u"bot"sv, 0x22A5, O}, {u"angle"sv, 0x2220, O}, {u"measuredangle"sv, 0x2221, O},
    {u"sphericalangle"sv, 0x2222, O}, {u"triangle"sv, 0x25B3, O}, {u"square"sv, 0x25A1, O},
    {u"Box"sv, 0x25A1, O}, {u"blacksquare"sv, 0x25A0, O}, {u"lozenge"sv, 0x25CA, O},
    {u"blacklozenge"sv, 0x29EB, O}, {u"diamondsuit"sv, 0x2662, O}, {u"heartsuit"sv, 0x2661, O},
    {u"clubsuit"sv, 0x2663, O}, {u"spadesuit"sv, 0x2660, O}, {u"flat"sv, 0x266D, O}, {u"natural"sv, 0x266E, O},
    {u"sharp"sv, 0x266F, O}, {u"hbar"sv, 0x210F, O}, {u"hslash"sv, 0x210F, O}, {u"ell"sv, 0x2113, O},
    {u"Re"sv, 0x211C, O}, {u"Im"sv, 0x2111, O}, {u"aleph"sv, 0x2135, O}, {u"beth"sv, 0x2136, O},
    {u"gimel"sv, 0x2137, O}, {u"wp"sv, 0x2118, O}, {u"prime"sv, 0x2032, O}, {u"backprime"sv, 0x2035, O},
    {u"degree"sv, 0xB0, O}, {u"imath"sv, 0x1D6A4, O}, {u"jmath"sv, 0x1D6A5, O}, {u"surd"sv, 0x221A, O},
    {u"checkmark"sv, 0x2713, O}, {u"S"sv, 0xA7, O}, {u"P"sv, 0xB6, O}, {u"dag"sv, 0x2020, O},
    {u"ddag"sv, 0x2021, O}, {u"complement"sv, 0x2201, O}, {u"mho"sv, 0x2127, O}, {u"eth"sv, 0xF0, O},
    {u"backslash"sv, 0x5C, O}, {u"vert"sv, 0x7C, O}, {u"Vert"sv, 0x2016, O}, {u"|"sv, 0x2016, O},
    {u"%"sv, 0x25, O}, {u"&"sv, 0x26, O}, {u"#"sv, 0x23, O}, {u"$"sv, 0x24, O}, {u"_"sv, 0x5F, O},
    {u"circledR"sv, 0xAE, O}, {u"copyright"sv, 0xA9, O}, {u"yen"sv, 0xA5, O}, {u"pounds"sv, 0xA3, O},
    {u"bigstar"sv, 0x2605, O}, {u"varclubsuit"sv, 0x2667, O}, {u"maltese"sv, 0x2720, O},

    // Delimiters that also stand alone.
    {u"{"sv, 0x7B, L}, {u"}"sv, 0x7D, C}, {u"lbrace"sv, 0x7B, L}, {u"rbrace"sv, 0x7D, C},
    {u"lbrack"sv, 0x5B, L}, {u"rbrack"sv, 0x5D, C}, {u"langle"sv, 0x27E8, L}, {u"rangle"sv, 0x27E9, C},
    {u"lfloor"sv, 0x230A, L}, {u"rfloor"sv, 0x230B, C}, {u"lceil"sv, 0x2308, L}, {u"rceil"sv, 0x2309, C},
    {u"lvert"sv, 0x7C, L}, {u"rvert"sv, 0x7C, C}, {u"lVert"sv, 0x2016, L}, {u"rVert"sv, 0x2016, C},
    {u"lgroup"sv, 0x27EE, L}, {u"rgroup"sv, 0x27EF, C}, {u"llbracket"sv, 0x27E6, L}, {u"rrbracket"sv, 0x27E7, C},
    {u"ulcorner"sv, 0x231C, L}, {u"urcorner"sv, 0x231D, C}, {u"llcorner"sv, 0x231E, L}, {u"lrcorner"sv, 0x231F, C},
};

// Indexes the table by command name. The keys are views of string literals and the values point
// into kSymbols, both of which live as long as the program, so nothing is copied and no pointer
// can dangle. emplace keeps the first row if a name is listed twice, so a later duplicate would be
// ignored without notice.
const std::unordered_map<std::u16string_view, const Entry*, NameViewHash>& symbolsByName() {
    static const auto table = [] {
        std::unordered_map<std::u16string_view, const Entry*, NameViewHash> map;
        for (const auto& entry : kSymbols) map.emplace(entry.name, &entry);
        return map;
    }();
    return table;
}

// Indexes the table by code point for characters typed directly. Several commands may share a
// code, and emplace keeps the earliest, which makes the order of rows in kSymbols significant.
// U+25B3 is listed as \bigtriangleup before \triangle, so the typed character is a binary
// operator; U+222B is listed as \int before \intop and \smallint, so it is large and never takes
// limits. Moving rows can therefore change how typed text is set.
const std::unordered_map<char32_t, SymbolInfo>& symbolsByCode() {
    static const auto table = [] {
        std::unordered_map<char32_t, SymbolInfo> map;
        for (const auto& entry : kSymbols) {
            // The table's ASCII rows would contradict the typed meaning: \colon is punctuation at
            // 0x3A, while a typed colon is a relation. classifyCharacter settles codes below 0x80
            // before it looks here, so such entries would not be reached either.
            if (entry.code < 0x80) continue;  // ASCII follows its own rules
            map.emplace(entry.code, SymbolInfo{entry.code, entry.type, entry.large, entry.limits});
        }
        // Typed characters that have no command of their own here.
        for (const char32_t code : {0x2212u, 0x2214u, 0x2238u, 0x2A2Fu}) map.emplace(code, SymbolInfo{code, B});
        // Relations that would otherwise fall through to ordinary in classifyCharacter, as none of
        // them lies in its arrow or large operator ranges.
        for (const char32_t code : {0x2236u, 0x2237u, 0x2239u, 0x223Au, 0x223Bu, 0x223Du, 0x2242u, 0x2246u,
                                    0x224Bu, 0x224Cu, 0x224Eu, 0x224Fu, 0x2251u, 0x2252u, 0x2253u, 0x2256u,
                                    0x2257u, 0x2259u, 0x225Au, 0x225Fu, 0x2263u, 0x2266u, 0x2267u, 0x2268u,
                                    0x2269u, 0x226Cu, 0x226Du, 0x2274u, 0x2275u, 0x227Cu, 0x227Du, 0x227Eu,
                                    0x227Fu, 0x2280u, 0x2281u, 0x2284u, 0x2285u, 0x22A6u, 0x22ABu, 0x22B6u,
                                    0x22B7u, 0x22DCu, 0x22DDu, 0x2A7Du, 0x2A7Eu, 0x2A95u, 0x2A96u, 0x2AC5u,
                                    0x2AC6u, 0x2AEBu}) {
            // A code already entered from kSymbols keeps that entry, as with 0x2A7D, which
            // \leqslant has supplied by now.
            map.emplace(code, SymbolInfo{code, R});
        }
        return map;
    }();
    return table;
}

// Operators written as a word have no code point, so a row holds just the word and where its
// limits go.
struct NameEntry {
    std::u16string_view name;
    Limits limits;
};

// The limits value separates words such as \lim and \max, whose subscript goes underneath in
// display style, from functions such as \sin and \log, whose scripts stay at the side. None of
// these words is in kSymbols, so they are found only through findOperatorName.
constexpr NameEntry kOperatorNames[] = {
    {u"arccos"sv, never}, {u"arcsin"sv, never}, {u"arctan"sv, never}, {u"arg"sv, never}, {u"cos"sv, never},
    {u"cosh"sv, never}, {u"cot"sv, never}, {u"coth"sv, never}, {u"csc"sv, never}, {u"deg"sv, never},
    {u"dim"sv, never}, {u"exp"sv, never}, {u"hom"sv, never}, {u"ker"sv, never}, {u"lg"sv, never},
    {u"ln"sv, never}, {u"log"sv, never}, {u"sec"sv, never}, {u"sin"sv, never}, {u"sinh"sv, never},
    {u"tan"sv, never}, {u"tanh"sv, never},
    {u"det"sv, Limits::display}, {u"gcd"sv, Limits::display}, {u"inf"sv, Limits::display},
    {u"lim"sv, Limits::display}, {u"liminf"sv, Limits::display}, {u"limsup"sv, Limits::display},
    {u"max"sv, Limits::display}, {u"min"sv, Limits::display}, {u"Pr"sv, Limits::display},
    {u"sup"sv, Limits::display},
};

// Holds no atom type, since one command can stand on either side of a formula: \vert has a single
// row for both.
struct DelimiterEntry {
    std::u16string_view name;
    char32_t code;
};

constexpr DelimiterEntry kDelimiterCommands[] = {
    {u"{"sv, 0x7B}, {u"}"sv, 0x7D}, {u"lbrace"sv, 0x7B}, {u"rbrace"sv, 0x7D}, {u"lbrack"sv, 0x5B},
    {u"rbrack"sv, 0x5D}, {u"langle"sv, 0x27E8}, {u"rangle"sv, 0x27E9}, {u"lfloor"sv, 0x230A},
    {u"rfloor"sv, 0x230B}, {u"lceil"sv, 0x2308}, {u"rceil"sv, 0x2309}, {u"vert"sv, 0x7C}, {u"lvert"sv, 0x7C},
    {u"rvert"sv, 0x7C}, {u"Vert"sv, 0x2016}, {u"lVert"sv, 0x2016}, {u"rVert"sv, 0x2016}, {u"|"sv, 0x2016},
    {u"backslash"sv, 0x5C}, {u"uparrow"sv, 0x2191}, {u"downarrow"sv, 0x2193}, {u"updownarrow"sv, 0x2195},
    {u"Uparrow"sv, 0x21D1}, {u"Downarrow"sv, 0x21D3}, {u"Updownarrow"sv, 0x21D5}, {u"lgroup"sv, 0x27EE},
    {u"rgroup"sv, 0x27EF}, {u"llbracket"sv, 0x27E6}, {u"rrbracket"sv, 0x27E7}, {u"ulcorner"sv, 0x231C},
    {u"urcorner"sv, 0x231D}, {u"llcorner"sv, 0x231E}, {u"lrcorner"sv, 0x231F}, {u"mid"sv, 0x2223},
    {u"lmoustache"sv, 0x23B0}, {u"rmoustache"sv, 0x23B1}, {u"parallel"sv, 0x2225},
};

}  // namespace

// Takes the name without its backslash and distinguishes case: gamma gives U+03B3 and Gamma gives
// U+0393. An operator word such as sin gives nullopt here, so a caller has to try findOperatorName
// as well before treating a name as unknown.
std::optional<SymbolInfo> findSymbolCommand(QStringView name) {
    const auto& table = symbolsByName();
    const auto found = table.find(toView(name));
    if (found == table.end()) return std::nullopt;
    return SymbolInfo{found->second->code, found->second->type, found->second->large, found->second->limits};
}

// Gives the atom for a character typed directly. The steps go from specific to general: the switch
// for ASCII with a special role, the rest of ASCII, the symbol table, block ranges, and last an
// ordinary atom. The returned code can differ from the one passed in, so callers should draw the
// code in the result.
SymbolInfo classifyCharacter(char32_t code) {
    switch (code) {
    case U'+': return {code, B};
    // A typed hyphen becomes the real minus sign U+2212, and the asterisk below becomes U+2217,
    // the same character as \ast.
    case U'-': return {0x2212, B};
    case U'*': return {0x2217, B};
    // The colon is a relation here, as in a ratio; \colon gives the same character as punctuation.
    case U'=': case U'<': case U'>': case U':': return {code, R};
    case U',': case U';': return {code, U};
    // The exclamation and question marks count as closing, so that in n!+1 the plus still follows
    // a finished operand and n! is set tight.
    case U'!': case U'?': case U')': case U']': return {code, C};
    case U'(': case U'[': return {code, L};
    default: break;
    }
    // Letters, digits and the remaining ASCII signs, such as the slash, the bar and the full stop,
    // stand for themselves. A bare brace would also be ordinary here; its opening or closing type
    // comes from the \{ and \} commands.
    if (code < 0x80) return {code, O};
    const auto& table = symbolsByCode();
    // The table comes before the ranges, so a row in kSymbols decides over a block rule. A typed
    // U+2211 is found here as \sum: an operator, large, with display limits.
    if (const auto found = table.find(code); found != table.end()) return found->second;
    // Arrows without a command are recognised by Unicode block: Arrows, the two Supplemental
    // Arrows blocks and a stretch of Miscellaneous Symbols and Arrows. U+21A0, for example, has no
    // row and becomes a relation here.
    const bool arrow = (code >= 0x2190 && code <= 0x21FF) || (code >= 0x27F0 && code <= 0x27FF) ||
                       (code >= 0x2900 && code <= 0x297F) || (code >= 0x2B30 && code <= 0x2B4F);
    if (arrow) return {code, R};
    // U+2A0B and U+2A0C are integral signs, a sum with integral and a quadruple integral, so they
    // never take limits, while U+2A0A and those before it do in display style.
    if (code >= 0x2A00 && code <= 0x2A0C) return {code, P, true, code >= 0x2A0B ? never : Limits::display};
    if (code >= 0x2A0D && code <= 0x2A1C) return {code, P, true, never};  // integral variants
    // Anything else is ordinary, for instance an accented letter such as U+00E9, so no input is
    // rejected.
    return {code, O};
}

// Finds the single character that shows a relation struck through. It works on code points, so
// synonyms share a case: \le and \leq are both U+2264 and give U+2270, the character of \nleq.
// Only the code is returned; the atom type is left to the caller.
char32_t negatedCharacter(char32_t code) {
    switch (code) {
    case U'=': return 0x2260;
    case U'<': return 0x226E;
    case U'>': return 0x226F;
    case 0x2264: return 0x2270;
    case 0x2265: return 0x2271;
    case 0x2261: return 0x2262;
    case 0x223C: return 0x2241;
    case 0x2248: return 0x2249;
    case 0x2245: return 0x2247;
    case 0x2243: return 0x2244;
    case 0x2208: return 0x2209;
    case 0x220B: return 0x220C;
    case 0x2282: return 0x2284;
    case 0x2283: return 0x2285;
    case 0x2286: return 0x2288;
    case 0x2287: return 0x2289;
    case 0x2223: return 0x2224;
    case 0x2225: return 0x2226;
    case 0x227A: return 0x2280;
    case 0x227B: return 0x2281;
    case 0x2192: return 0x219B;
    case 0x2190: return 0x219A;
    case 0x2194: return 0x21AE;
    case 0x21D2: return 0x21CF;
    case 0x21D0: return 0x21CD;
    case 0x21D4: return 0x21CE;
    case 0x2203: return 0x2204;
    case 0x22A2: return 0x22AC;
    case 0x22A8: return 0x22AD;
    // Zero means that there is no struck form here, as for \leqslant at U+2A7D. It is not a
    // character to draw, so callers must test for it.
    default: return 0;
    }
}

// Compares whole names, so lim does not match liminf or limsup, and the order of rows does not
// matter.
std::optional<OperatorName> findOperatorName(QStringView name) {
    for (const auto& entry : kOperatorNames) {
        if (entry.name == toView(name)) {
            // The view is made from the table's literal and not from the argument, so the result
            // stays valid after the caller's string is gone.
            return OperatorName{QStringView(entry.name.data(), static_cast<qsizetype>(entry.name.size())),
                                entry.limits};
        }
    }
    return std::nullopt;
}

// Looks up a delimiter written as a command, such as \langle or \|. nullopt means that the command
// is no delimiter, as with \alpha; single typed characters go through delimiterCharacter instead.
std::optional<char32_t> delimiterCommand(QStringView name) {
    for (const auto& entry : kDelimiterCommands) {
        if (entry.name == toView(name)) return entry.code;
    }
    return std::nullopt;
}

// Three outcomes must be kept apart: a code to draw, an engaged 0 for the empty delimiter, and
// nullopt for a character that cannot be a delimiter. Testing the value instead of has_value()
// would confuse the last two.
std::optional<char32_t> delimiterCharacter(char32_t code) {
    switch (code) {
    // The full stop is the invisible delimiter, as in \left. x \right|, where only the right side
    // is drawn.
    case U'.': return 0;
    // As delimiters the angle signs mean the brackets U+27E8 and U+27E9, whereas classifyCharacter
    // treats the same keys as relations.
    case U'<': return 0x27E8;
    case U'>': return 0x27E9;
    // Opening and closing forms are accepted alike, with no check of the side, so reversed
    // intervals such as \left] 0, 1 \right[ work. Bare braces are absent and give nullopt; they
    // have to be written \{ and \}, which delimiterCommand handles.
    case U'(': case U')': case U'[': case U']': case U'|': case U'/':
    case 0x27E8: case 0x27E9: case 0x2016: case 0x230A: case 0x230B: case 0x2308: case 0x2309:
    case 0x2191: case 0x2193: case 0x2195: case 0x21D1: case 0x21D3: case 0x21D5: case 0x27E6:
    case 0x27E7: case 0x27EE: case 0x27EF: case 0x2223: case 0x2225: case 0x231C: case 0x231D:
    case 0x231E: case 0x231F:
        return code;
    default: return std::nullopt;
    }
}

}  // namespace platform::math
