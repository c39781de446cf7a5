#pragma once

#include "platform/math/math_ast.h"
#include "platform/math/math_box.h"
#include "platform/math/math_font.h"
#include "platform/math/math_style.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform::math {

class TextShaper;
struct ShapedText;

// Turns math lists into a box tree in one bottom-up pass, by the rules of
// The TeXbook's Appendix G with the font's MATH constants in place of TeX's
// font parameters. Everything is in design units at an em of one formula
// size; the result serves every pixel size.
class Typesetter {
public:
    Typesetter(const MathFont& font, TextShaper& shaper);

    [[nodiscard]] MathBox typeset(const NodeList& formula, MathStyle style);

private:
    // TeX's eight styles: a level and whether it is cramped.
    struct Style {
        MathLevel level = MathLevel::text;
        bool cramped = false;

        [[nodiscard]] bool display() const { return level == MathLevel::display; }
        [[nodiscard]] bool script() const { return level == MathLevel::script || level == MathLevel::scriptScript; }
        [[nodiscard]] Style superscript() const;
        [[nodiscard]] Style subscript() const { return {superscript().level, true}; }
        [[nodiscard]] Style numerator() const;
        [[nodiscard]] Style denominator() const { return {numerator().level, true}; }
        [[nodiscard]] Style cramp() const { return {level, true}; }
    };

    // One laid-out atom (or kern) of a list, before the spaces between atoms.
    struct Item {
        MathBox box;
        bool atom = false;
        AtomType leftType = AtomType::ord;   // as the previous atom sees it
        AtomType rightType = AtomType::ord;  // as the next atom sees it
        Style style;
    };

    // A laid-out nucleus with what scripts and accents need to know of it.
    struct Laid {
        MathBox box;
        double italic = 0;
        double accentAttachment = NAN;
        bool character = false;      // a single glyph: scripts start from the baseline
        bool largeOperator = false;
    };

    [[nodiscard]] double scale(Style style) const;
    [[nodiscard]] double em(Style style) const { return font_.unitsPerEm() * scale(style); }

    // Lists.
    [[nodiscard]] MathBox list(const NodeList& nodes, Style style);
    void appendItems(const NodeList& nodes, Style& style, std::vector<Item>& items);
    [[nodiscard]] MathBox pack(std::vector<Item>& items);

    // Atoms.
    [[nodiscard]] MathBox atom(const Atom& atom, Style style);
    [[nodiscard]] Laid nucleus(const Atom& atom, Style style);
    [[nodiscard]] MathBox scripts(Laid base, const Atom& atom, Style style);
    [[nodiscard]] MathBox limits(Laid base, const Atom& atom, Style style);
    // Texts above and below a base, centred, by the rules of limits.
    [[nodiscard]] MathBox placeLimits(MathBox base, double italic, std::optional<MathBox> over,
                                      std::optional<MathBox> under, Style style);
    [[nodiscard]] Laid symbol(const SymbolNucleus& symbol, AtomType type, Style style);
    [[nodiscard]] MathBox fallbackCharacter(char32_t code, Style style);
    [[nodiscard]] MathBox textBox(std::shared_ptr<const ShapedText> shaped, Style style, AtomColor color) const;
    [[nodiscard]] MathBox primeBox(int count, Style style);

    // Structures.
    [[nodiscard]] MathBox fraction(const FractionNucleus& fraction, Style style);
    [[nodiscard]] MathBox radical(const RadicalNucleus& radical, Style style);
    [[nodiscard]] MathBox accent(const AccentNucleus& accent, Style style);
    [[nodiscard]] MathBox stack(const StackNucleus& stack, Style style);
    [[nodiscard]] MathBox delimited(const DelimitedNucleus& delimited, Style style);
    [[nodiscard]] MathBox sizedDelimiter(const SizedDelimiterNucleus& sized, Style style);
    [[nodiscard]] MathBox array(const ArrayNucleus& array, Style style);
    [[nodiscard]] MathBox text(const TextNucleus& text, Style style);
    [[nodiscard]] MathBox boxed(const BoxedNucleus& boxed, Style style);
    [[nodiscard]] MathBox phantom(const PhantomNucleus& phantom, Style style);
    [[nodiscard]] MathBox rule(const RuleNucleus& rule, Style style);
    [[nodiscard]] MathBox negated(const NegatedNucleus& negated, Style style);

    // Delimiters: TeX's size rule for content of this height and depth, and
    // the delimiter of that size centred on the axis.
    [[nodiscard]] double delimiterSize(double height, double depth, Style style) const;
    [[nodiscard]] MathBox delimiterBox(const Delimiter& delimiter, double size, Style style);
    [[nodiscard]] MathBox ruleBox(double width, double bottom, double top, BoxRole role) const;
    [[nodiscard]] MathBox kern(double width) const;

    const MathFont& font_;
    const MathConstants& constants_;
    TextShaper& shaper_;
    AtomColor color_;
};

}  // namespace platform::math
