/*
 * Lays out a formula by recursion: a list becomes items, each atom becomes a nucleus box with its
 * scripts or limits, and the items are then packed side by side with the spaces their types ask
 * for. Nuclei and scripts that hold lists come back through the same path in a style derived from
 * the parent's. Styles travel by value except inside one list, where a style change affects what
 * follows. The current colour is a member, which atoms set and restore around their contents, so
 * boxes pick it up when they are built.
 */
#include "platform/math/typesetter.h"

#include "platform/math/atom_spacing.h"
#include "platform/math/glyph_stretcher.h"
#include "platform/math/text_shaper.h"

#include <algorithm>

namespace platform::math {
namespace {

// Joins one lambda per alternative into a single visitor, so std::visit stops compiling when an
// alternative that no lambda accepts joins the variant.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// An op with Limits::display, such as a sum, takes limits in display style only; in text style its
// scripts go to the side.
bool takesLimits(const Atom& atom, bool display) {
    if (atom.type != AtomType::op) return false;
    return atom.limits == Limits::always || (atom.limits == Limits::display && display);
}

}  // namespace

// Display and text both go to script, the other levels to scriptScript. Crampedness is inherited
// here, while subscript() reuses the level and forces it on.
Typesetter::Style Typesetter::Style::superscript() const {
    const auto next = level == MathLevel::display || level == MathLevel::text ? MathLevel::script : MathLevel::scriptScript;
    return {next, cramped};
}

Typesetter::Style Typesetter::Style::numerator() const {
    switch (level) {
    case MathLevel::display: return {MathLevel::text, cramped};
    case MathLevel::text: return {MathLevel::script, cramped};
    default: return {MathLevel::scriptScript, cramped};
    }
}

Typesetter::Typesetter(const MathFont& font, TextShaper& shaper)
    : font_(font), constants_(font.constants()), shaper_(shaper) {}

// The colour is cleared first so that a formula starts without one, whatever an earlier call left.
MathBox Typesetter::typeset(const NodeList& formula, MathStyle style) {
    color_.reset();
    return list(formula, Style{style == MathStyle::display ? MathLevel::display : MathLevel::text, false});
}

// The factor is relative to the formula's size and not to the parent's style, so a box laid out in
// its own style must not be scaled again by its parent.
double Typesetter::scale(Style style) const {
    switch (style.level) {
    case MathLevel::script: return constants_.scriptScaleDown;
    case MathLevel::scriptScript: return constants_.scriptScriptScaleDown;
    default: return 1;
    }
}

MathBox Typesetter::kern(double width) const {
    MathBox box;
    box.width = width;
    return box;
}

// Both edges are y up from the baseline, and depth counts downwards: bottom 230 and top 270 give
// height 270 and depth -230, a rule 40 thick that floats above the baseline.
MathBox Typesetter::ruleBox(double width, double bottom, double top, BoxRole role) const {
    MathBox box;
    box.kind = MathBox::Kind::rule;
    box.role = role;
    box.width = width;
    box.height = top;
    box.depth = -bottom;
    box.color = color_;
    return box;
}

// --- lists --------------------------------------------------------------------

MathBox Typesetter::list(const NodeList& nodes, Style style) {
    std::vector<Item> items;
    items.reserve(nodes.size());
    appendItems(nodes, style, items);
    return pack(items);
}

// The style is a reference so that a change lasts to the end of this list; list() passes its own
// copy, so it never reaches the enclosing one. A change also drops crampedness.
void Typesetter::appendItems(const NodeList& nodes, Style& style, std::vector<Item>& items) {
    for (const auto& node : nodes) {
        std::visit(Overloaded{
                       [&](const Atom& a) { items.push_back(Item{atom(a, style), true, a.type, a.type, style}); },
                       [&](const Space& space) {
                           // A mu is 1/18 of the current style's em: 3 mu at an em of 1000 is
                           // about 167 units. The kern is not an atom, so pack() looks past it
                           // when it compares neighbours.
                           const double unit = space.mu ? em(style) / 18 : em(style);
                           items.push_back(Item{kern(space.amount * unit), false, AtomType::ord, AtomType::ord, style});
                       },
                       [&](const StyleChange& change) { style = Style{change.level, false}; },
                   },
                   node.value);
    }
}

// Types are settled in a full pass before any spacing, because a later atom can still change an
// earlier bin. The boxes are moved out, so the items are spent afterwards.
MathBox Typesetter::pack(std::vector<Item>& items) {
    // A bin that has nothing to operate on is an ord (TeX's rules 5 and 6):
    // "-1" and "(-x" get no bin spacing.
    const auto binBefore = [](AtomType type) {
        return type == AtomType::bin || type == AtomType::op || type == AtomType::rel || type == AtomType::open ||
               type == AtomType::punct;
    };
    Item* previous = nullptr;
    for (auto& item : items) {
        if (!item.atom) continue;
        // In "a+-b" the first bin follows an ord and stays, and the second follows a bin and
        // becomes an ord.
        if (item.leftType == AtomType::bin && (!previous || binBefore(previous->rightType))) {
            item.leftType = item.rightType = AtomType::ord;
        } else if ((item.leftType == AtomType::rel || item.leftType == AtomType::close || item.leftType == AtomType::punct) &&
                   previous && previous->rightType == AtomType::bin) {
            // In "(a+)" the closing atom leaves the bin without a right operand, so the earlier
            // item is changed after the fact.
            previous->leftType = previous->rightType = AtomType::ord;
        }
        previous = &item;
    }
    // A bin at the end of the list has no right operand either.
    if (previous && previous->rightType == AtomType::bin) previous->leftType = previous->rightType = AtomType::ord;

    MathBox box;
    box.children.reserve(items.size());
    double x = 0;
    const Item* left = nullptr;
    for (auto& item : items) {
        if (item.atom) {
            if (left) {
                // The right-hand atom's style decides both the table column and the em. Kerns
                // leave `left` alone, so an explicit space adds to the space between atoms instead
                // of replacing it.
                const int mu = interAtomSpaceMu(left->rightType, item.leftType, item.style.script());
                x += mu * em(item.style) / 18;
            }
            left = &item;
        }
        // The width is read before the box is moved away.
        const double advance = item.box.width;
        box.add(std::move(item.box), x, 0);
        x += advance;
    }
    // Negative kerns can pull the pen left of the origin; the list's width then stops at 0.
    box.width = std::max(0.0, x);
    return box;
}

// --- atoms ----------------------------------------------------------------------

MathBox Typesetter::atom(const Atom& atom, Style style) {
    // The atom's colour covers its nucleus and its scripts, and an atom without one keeps the
    // enclosing colour. It has to be restored before returning, or the next sibling would inherit
    // it.
    const auto outerColor = color_;
    if (atom.color) color_ = atom.color;
    auto laid = nucleus(atom, style);
    MathBox result;
    // limits() places no primes, so an operator with primes goes to scripts() even where it would
    // take limits.
    if (takesLimits(atom, style.display()) && !atom.primes) {
        result = limits(std::move(laid), atom, style);
    } else if (atom.superscript || atom.subscript || atom.primes) {
        result = scripts(std::move(laid), atom, style);
    } else {
        result = std::move(laid.box);
        // A glyph of advance 500 and correction 30 gets a wrapper 530 wide. Large operators are
        // left out because their advance already covers the slant.
        if (laid.italic > 0 && !laid.largeOperator) {
            // TeX sets a character with its italic correction when nothing is attached.
            MathBox wrapped;
            const double width = result.width + laid.italic;
            wrapped.add(std::move(result), 0, 0);
            wrapped.width = width;
            result = std::move(wrapped);
        }
    }
    color_ = outerColor;
    return result;
}

// Only symbol() reports an italic correction, an accent position or the character flag. Everything
// else keeps the defaults, so even a group around a single letter has its scripts placed from the
// box's edges.
Typesetter::Laid Typesetter::nucleus(const Atom& atom, Style style) {
    return std::visit(
        Overloaded{
            [&](const SymbolNucleus& n) { return symbol(n, atom.type, style); },
            [&](const GroupNucleus& n) { return Laid{list(n.body, style)}; },
            [&](const FractionNucleus& n) { return Laid{fraction(n, style)}; },
            [&](const RadicalNucleus& n) { return Laid{radical(n, style)}; },
            [&](const AccentNucleus& n) { return Laid{accent(n, style)}; },
            [&](const StackNucleus& n) { return Laid{stack(n, style)}; },
            [&](const DelimitedNucleus& n) { return Laid{delimited(n, style)}; },
            [&](const SizedDelimiterNucleus& n) { return Laid{sizedDelimiter(n, style)}; },
            [&](const ArrayNucleus& n) { return Laid{array(n, style)}; },
            [&](const TextNucleus& n) { return Laid{text(n, style)}; },
            [&](const BoxedNucleus& n) { return Laid{boxed(n, style)}; },
            [&](const PhantomNucleus& n) { return Laid{phantom(n, style)}; },
            [&](const RuleNucleus& n) { return Laid{rule(n, style)}; },
            [&](const NegatedNucleus& n) { return Laid{negated(n, style)}; },
        },
        atom.nucleus);
}

// A character the font lacks comes from the text font, with no italic correction but still as a
// character, so its scripts start from the baseline.
Typesetter::Laid Typesetter::symbol(const SymbolNucleus& symbol, AtomType type, Style style) {
    const auto glyph = font_.glyphFor(symbol.code);
    if (!glyph) return Laid{fallbackCharacter(symbol.code, style), 0, NAN, true};
    const double s = scale(style);
    // The large form needs both the symbol's flag and an op atom; with any other atom type the
    // symbol is set as a plain glyph.
    if (!symbol.largeOperator || type != AtomType::op) {
        const auto& metrics = font_.metrics(glyph);
        return Laid{glyphBox(font_, glyph, s, color_), metrics.italicCorrection * s, metrics.topAccent * s, true};
    }
    auto chosen = glyph;
    if (style.display()) {
        // Takes the first variant that reaches the minimum height: for a minimum of 1300 and
        // advances 1000, 1400 and 2000 that is 1400. If none reaches it, the last one tried stays.
        const auto variants = font_.variants(glyph, true);
        for (const auto& variant : variants) {
            chosen = variant.glyph;
            if (variant.advance >= constants_.displayOperatorMinHeight) break;
        }
    }
    auto op = glyphBox(font_, chosen, s, color_);
    // Large operators centre on the axis (rule 13); the shifted box is no
    // longer a character, so scripts follow its top and bottom.
    const double shift = constants_.axisHeight * s - (op.height - op.depth) / 2;
    const double width = op.width;
    MathBox centred;
    // With the axis at 250, height 900 and depth 500, the shift is 250 - 200 = 50, and the glyph
    // spans 950 to -450, centred on 250.
    centred.add(std::move(op), 0, shift);
    centred.width = width;
    // The metrics must be those of the chosen variant, not of the base glyph.
    const auto& metrics = font_.metrics(chosen);
    return Laid{std::move(centred), metrics.italicCorrection * s, metrics.topAccent * s, false, true};
}

MathBox Typesetter::fallbackCharacter(char32_t code, Style style) {
    // The math font lacks it (Chinese typed into a formula, say): an ord
    // drawn from the text font, never a failure.
    return textBox(shaper_.shape(QString::fromUcs4(&code, 1), TextFace::roman), style, color_);
}

// Height and depth come from the ink, width from the advance. inkBottom is y up, so -200 becomes a
// depth of 200 before scaling. The pointer is moved last because the lines above still read it.
MathBox Typesetter::textBox(std::shared_ptr<const ShapedText> shaped, Style style, AtomColor color) const {
    const double s = scale(style);
    MathBox box;
    box.kind = MathBox::Kind::text;
    box.scale = s;
    box.color = color;
    box.width = shaped->width * s;
    box.height = shaped->inkTop * s;
    box.depth = -shaped->inkBottom * s;
    box.text = std::move(shaped);
    return box;
}

// The shifts `up` and `down` are found first, both as positive distances from the baseline;
// horizontal positions follow. The scripts are set in smaller styles, but the clearances scale
// with the base's style.
MathBox Typesetter::scripts(Laid base, const Atom& atom, Style style) {
    const auto& c = constants_;
    const double s = scale(style);
    std::optional<MathBox> sup;
    std::optional<MathBox> sub;
    if (atom.superscript) {
        sup = list(*atom.superscript, style.superscript());
        sup->role = BoxRole::superscript;
    }
    if (atom.subscript) {
        sub = list(*atom.subscript, style.subscript());
        sub->role = BoxRole::subscript;
    }
    // Rule 18: a character's scripts start from its baseline; a box's follow its top and bottom.
    double up = base.character ? 0 : base.box.height - c.superscriptBaselineDropMax * s;
    double down = base.character ? 0 : base.box.depth + c.subscriptBaselineDropMin * s;
    if (sub && !sup) {
        // The last term keeps the subscript's top from rising above its limit: a height of 600
        // against a maximum of 350 needs a drop of at least 250.
        down = std::max({down, c.subscriptShiftDown * s, sub->height - c.subscriptTopMax * s});
    } else if (sup) {
        const double shiftUp = (style.cramped ? c.superscriptShiftUpCramped : c.superscriptShiftUp) * s;
        // The last term keeps the superscript's bottom a minimum distance above the baseline,
        // however deep the superscript is.
        up = std::max({up, shiftUp, sup->depth + c.superscriptBottomMin * s});
        if (sub) {
            down = std::max(down, c.subscriptShiftDown * s);
            // With up 400, depth 50, subscript height 450 and down 200, the gap is 350 - 250 =
            // 100. For a minimum of 160, down grows to 260. If the superscript's bottom should
            // reach 380, psi is 30 and both scripts rise, to up 430 and down 230, which leaves the
            // gap at 160.
            const double gap = (up - sup->depth) - (sub->height - down);
            if (gap < c.subSuperscriptGapMin * s) {
                down += c.subSuperscriptGapMin * s - gap;
                const double psi = c.superscriptBottomMaxWithSubscript * s - (up - sup->depth);
                if (psi > 0) {
                    up += psi;
                    down -= psi;
                }
            }
        }
    }
    // A large operator's advance already covers its ink: its italic
    // correction only pulls the subscript in under the slant.
    const double baseWidth = base.box.width;
    // For width 500 and correction 40, a letter's superscript starts at 540 and its subscript at
    // 500; a large operator's start at 500 and 460.
    const double supX = baseWidth + (base.largeOperator ? 0 : base.italic);
    const double subX = baseWidth - (base.largeOperator ? base.italic : 0);
    double width = supX;
    MathBox result;
    result.add(std::move(base.box), 0, 0);
    double primesWidth = 0;
    if (atom.primes) {
        // The font's primes are drawn at superscript height already: set them
        // at the base's size, raised only as far as a tall base lifts its
        // superscript.
        auto primes = primeBox(atom.primes, style);
        primesWidth = primes.width;
        // `up` holds the base's own raise even without a superscript: a box 1000 high, with a drop
        // of 250 and a normal shift of 360, lifts its primes by 750 - 360 = 390.
        const double lift = base.character ? 0 : std::max(0.0, up - c.superscriptShiftUp * s);
        result.add(std::move(primes), supX, lift);
    }
    width = std::max(width, supX + primesWidth);
    // The superscript starts after the primes, while the subscript below ignores them. The total
    // width is the furthest right edge of the parts.
    if (sup) {
        width = std::max(width, supX + primesWidth + sup->width);
        result.add(std::move(*sup), supX + primesWidth, up);
    }
    if (sub) {
        width = std::max(width, subX + sub->width);
        result.add(std::move(*sub), subX, -down);
    }
    result.width = width + c.spaceAfterScript * s;
    return result;
}

// Takes the longest joined prime first, so five primes become one quadruple and one single. If the
// font lacks a joined form, one single prime is set and the rest are tried again; each pass uses
// up at least one, so the loop ends.
MathBox Typesetter::primeBox(int count, Style style) {
    const char32_t joined[] = {0x2032, 0x2033, 0x2034, 0x2057};
    const double s = scale(style);
    MathBox box;
    double x = 0;
    int left = count;
    while (left > 0) {
        const int take = std::min(left, 4);
        auto glyph = font_.glyphFor(joined[take - 1]);
        int used = take;
        if (!glyph) {
            glyph = font_.glyphFor(joined[0]);
            used = 1;
        }
        auto prime = glyphBox(font_, glyph, s, color_);
        const double advance = prime.width;
        box.add(std::move(prime), x, 0);
        x += advance;
        left -= used;
    }
    box.width = x;
    return box;
}

MathBox Typesetter::limits(Laid base, const Atom& atom, Style style) {
    std::optional<MathBox> over;
    std::optional<MathBox> under;
    if (atom.superscript) over = list(*atom.superscript, style.superscript());
    if (atom.subscript) under = list(*atom.subscript, style.subscript());
    return placeLimits(std::move(base.box), base.italic, std::move(over), std::move(under), style);
}

MathBox Typesetter::placeLimits(MathBox base, double italic, std::optional<MathBox> over, std::optional<MathBox> under,
                                Style style) {
    const auto& c = constants_;
    const double s = scale(style);
    const double width = std::max({base.width, over ? over->width : 0.0, under ? under->width : 0.0});
    // Rule 13a: the limits straddle the italic correction of a slanted operator.
    const double baseX = (width - base.width) / 2;
    // For a base 1000 wide, limits 600 wide and a correction of 100, the upper limit starts at 200
    // + 50 = 250 and the lower at 200 - 50 = 150.
    const double overX = over ? (width - over->width) / 2 + italic / 2 : 0;
    const double underX = under ? (width - under->width) / 2 - italic / 2 : 0;
    // A wide limit can start left of the origin: a base of 400 under-set by 1000 with correction
    // 100 puts the lower limit at -50, so all parts move right by 50.
    const double shift = std::max(0.0, -std::min({baseX, overX, underX}));
    // The base's extents are kept because the base is moved away before the limits are placed.
    const double top = base.height;
    const double bottom = base.depth;
    MathBox result;
    result.add(std::move(base), baseX + shift, 0);
    if (over) {
        over->role = BoxRole::upperLimit;
        // The rise runs from the base's top to the limit's baseline. With a minimum rise of 111, a
        // gap of 200 and a depth of 50, the gap wins and gives 250. The lower limit mirrors this
        // with its height.
        const double rise = std::max(c.upperLimitBaselineRiseMin * s, c.upperLimitGapMin * s + over->depth);
        result.add(std::move(*over), overX + shift, top + rise);
    }
    if (under) {
        under->role = BoxRole::lowerLimit;
        const double drop = std::max(c.lowerLimitBaselineDropMin * s, c.lowerLimitGapMin * s + under->height);
        result.add(std::move(*under), underX + shift, -(bottom + drop));
    }
    result.width = std::max(result.width, width + shift);
    return result;
}

}  // namespace platform::math
