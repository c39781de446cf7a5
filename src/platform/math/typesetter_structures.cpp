/*
 * Builds the boxes for the compound parts of a formula, from fractions, radicals and accents to
 * delimiters, frames and phantoms. A method typically lays out its contents through list or
 * appendItems in a style derived from its own, measures the result, and places it in a new
 * MathBox. Vertical positions grow upward from the baseline, while a box's depth is a positive
 * distance below it. Font constants are multiplied by scale(style) and em lengths by em(style), so
 * both follow the script level. Measurements needed later are copied out before a box is moved
 * into its parent.
 */
#include "platform/math/glyph_stretcher.h"
#include "platform/math/text_shaper.h"
#include "platform/math/typesetter.h"

#include <algorithm>

namespace platform::math {
namespace {

// TeX's \nulldelimiterspace (1.2 pt), \delimiterfactor (901) and
// \delimitershortfall (5 pt), against a 10 pt design size.
constexpr double kNullDelimiterEm = 0.12;
constexpr double kDelimiterFactor = 0.901;
constexpr double kDelimiterShortfallEm = 0.5;

// The heights of \big, \Big, \bigg and \Bigg: the sizes of TeX's extension
// font, which Latin Modern Math's variants repeat.
constexpr double kBigSizesEm[] = {1.2, 1.8, 2.4, 3.0};

// \fboxsep and \fboxrule.
constexpr double kBoxPaddingEm = 0.3;
// At the 10 pt design size this is 0.4 pt, and the padding above is 3 pt.
constexpr double kBoxRuleEm = 0.04;

}  // namespace

// Takes twice the farther reach from the axis, because delimiterBox centres the glyph there. The
// glyph may fall short by a factor or by a fixed amount, whichever leaves it larger. With an em of
// 1, a half of 1 gives 1.802 rather than 1.5, and a half of 3 gives 5.5 rather than 5.406.
double Typesetter::delimiterSize(double height, double depth, Style style) const {
    const double axis = constants_.axisHeight * scale(style);
    const double half = std::max(height - axis, depth + axis);
    return std::max(2 * half * kDelimiterFactor, 2 * half - kDelimiterShortfallEm * em(style));
}

// An absent delimiter (code 0) and one the font has no glyph for both become a blank of 0.12 em,
// whatever size was asked for.
MathBox Typesetter::delimiterBox(const Delimiter& delimiter, double size, Style style) {
    const auto glyph = delimiter.code ? font_.glyphFor(delimiter.code) : 0;
    if (!glyph) return kern(kNullDelimiterEm * em(style));
    const double s = scale(style);
    // The delimiter's own colour wins; zero means it has none and takes the current one.
    auto glyphs = stretchVertical(font_, glyph, size, s, delimiter.color ? delimiter.color : color_);
    // Delimiters centre on the axis, whatever they cover.
    const double shift = constants_.axisHeight * s - (glyphs.height - glyphs.depth) / 2;
    const double width = glyphs.width;
    MathBox box;
    box.role = BoxRole::delimiter;
    // The glyph's middle lies (height - depth) / 2 above its own baseline. With height 1.5, depth
    // 0.5 and the axis at 0.25, the shift is 0.25 - 0.5 = -0.25.
    box.add(std::move(glyphs), 0, shift);
    box.width = width;
    return box;
}

// --- fractions and radicals ------------------------------------------------------

MathBox Typesetter::fraction(const FractionNucleus& fraction, Style style) {
    const auto& c = constants_;
    // A fraction can fix its own level, but whether it is cramped still comes from the
    // surroundings. From here on own decides sizes, shifts and delimiters, not style.
    const Style own = fraction.level ? Style{*fraction.level, style.cramped} : style;
    auto numerator = list(fraction.numerator, own.numerator());
    auto denominator = list(fraction.denominator, own.denominator());
    numerator.role = BoxRole::numerator;
    denominator.role = BoxRole::denominator;
    const double s = scale(own);
    const double axis = c.axisHeight * s;
    const bool display = own.display();
    double up = 0;
    double down = 0;
    double thickness = 0;
    if (fraction.rule) {
        thickness = c.fractionRuleThickness * s;
        up = (display ? c.fractionNumeratorDisplayStyleShiftUp : c.fractionNumeratorShiftUp) * s;
        down = (display ? c.fractionDenominatorDisplayStyleShiftDown : c.fractionDenominatorShiftDown) * s;
        const double numeratorGap = (display ? c.fractionNumDisplayStyleGapMin : c.fractionNumeratorGapMin) * s;
        const double denominatorGap = (display ? c.fractionDenomDisplayStyleGapMin : c.fractionDenominatorGapMin) * s;
        // Raises the numerator until its lowest point clears the top of the rule by the gap. With
        // axis 0.25, thickness 0.04, gap 0.12 and depth 0.2, up is at least 0.59.
        up = std::max(up, axis + thickness / 2 + numeratorGap + numerator.depth);
        // The mirror case: the denominator's top, at height - down, must stay the gap below the
        // rule's lower edge. With height 0.7 and the same numbers, down is at least 0.7 + 0.12 -
        // 0.23 = 0.59.
        down = std::max(down, denominator.height + denominatorGap - (axis - thickness / 2));
    } else {
        up = (display ? c.stackTopDisplayStyleShiftUp : c.stackTopShiftUp) * s;
        down = (display ? c.stackBottomDisplayStyleShiftDown : c.stackBottomShiftDown) * s;
        const double gap = (display ? c.stackDisplayStyleGapMin : c.stackGapMin) * s;
        // With no rule to clear, only the distance between the two parts counts; it is negative
        // when they overlap. The shortage is split evenly: a gap of 0.3 and a clearance of 0.1
        // move each part by 0.1.
        const double clearance = (up - numerator.depth) - (denominator.height - down);
        if (clearance < gap) {
            up += (gap - clearance) / 2;
            down += (gap - clearance) / 2;
        }
    }
    const double width = std::max(numerator.width, denominator.width);
    MathBox stack;
    const double numeratorX = (width - numerator.width) / 2;
    const double denominatorX = (width - denominator.width) / 2;
    stack.add(std::move(numerator), numeratorX, up);
    stack.add(std::move(denominator), denominatorX, -down);
    // The rule spans the wider part and straddles the axis, which is where the gaps above were
    // measured from.
    if (fraction.rule) stack.add(ruleBox(width, axis - thickness / 2, axis + thickness / 2, BoxRole::fractionRule), 0, 0);
    stack.width = width;

    const Delimiter none;
    // One delimiter is enough to ask for a size; the side without one still gets the blank from
    // delimiterBox.
    const bool delimited = fraction.left.code || fraction.right.code;
    double size = 0;
    if (delimited) {
        // Rule 15e asks for delimiters of 2.39 em in display style and 1.01 em
        // otherwise; covering the stack keeps tall contents inside them.
        size = std::max((display ? 2.39 : 1.01) * em(own), delimiterSize(stack.height, stack.depth, own));
    }
    // All three pieces enter as ord atoms, unlike the open and close types that delimited gives
    // its delimiters.
    std::vector<Item> items;
    items.push_back(Item{delimiterBox(delimited ? fraction.left : none, size, own), false, AtomType::ord, AtomType::ord, own});
    items.push_back(Item{std::move(stack), false, AtomType::ord, AtomType::ord, own});
    items.push_back(Item{delimiterBox(delimited ? fraction.right : none, size, own), false, AtomType::ord, AtomType::ord, own});
    return pack(items);
}

// Sets the radicand cramped, stretches the sign to cover it with gap and rule, then starts the
// rule and the radicand at the sign's right edge. The radicand keeps its baseline; the sign is
// moved to fit it.
MathBox Typesetter::radical(const RadicalNucleus& radical, Style style) {
    const auto& c = constants_;
    const double s = scale(style);
    auto body = list(radical.radicand, style.cramp());
    body.role = BoxRole::radicand;
    const double thickness = c.radicalRuleThickness * s;
    double gap = (style.display() ? c.radicalDisplayStyleVerticalGap : c.radicalVerticalGap) * s;
    const double target = body.height + body.depth + gap + thickness;
    auto sign = stretchVertical(font_, font_.glyphFor(0x221A), target, s, color_);
    sign.role = BoxRole::radicalSign;
    const double signSize = sign.height + sign.depth;
    // A sign that came out taller than asked passes half the excess to the gap, and the other half
    // hangs below the radicand. For a target of 1.2 and a sign of 1.6, the gap grows by 0.2.
    if (signSize > target) gap += (signSize - target) / 2;
    const double ruleBottom = body.height + gap;
    // The sign's top is the rule's top.
    const double signY = ruleBottom + thickness - sign.height;
    const double signBottom = signY - sign.depth;

    MathBox result;
    double signX = 0;
    if (radical.degree) {
        // The degree is set at the smallest level, whatever the style of the radical.
        auto degree = list(*radical.degree, Style{MathLevel::scriptScript, false});
        degree.role = BoxRole::degree;
        double degreeX = c.radicalKernBeforeDegree * s;
        signX = degreeX + degree.width + c.radicalKernAfterDegree * s;
        // A negative kern after a narrow degree can put the sign left of the origin, so both move
        // right together. Kerns of 0.28 and -0.56 around a width of 0.2 give signX -0.08; degreeX
        // then becomes 0.36 and signX 0.
        if (signX < 0) {
            degreeX -= signX;
            signX = 0;
        }
        // The raise is a proportion of the sign's size, which is already scaled, so s does not
        // appear here. A raise of 0.6 on a sign of 1.6 puts the degree's baseline 0.96 above the
        // sign's bottom.
        const double degreeY = signBottom + c.radicalDegreeBottomRaise * signSize;
        result.add(std::move(degree), degreeX, degreeY);
    }
    const double signWidth = sign.width;
    const double bodyWidth = body.width;
    result.add(std::move(sign), signX, signY);
    result.add(ruleBox(bodyWidth, ruleBottom, ruleBottom + thickness, BoxRole::radicalRule), signX + signWidth, 0);
    result.add(std::move(body), signX + signWidth, 0);
    // Leaves the font's extra space above the rule, unless a raised degree already reaches higher.
    result.height = std::max(result.height, ruleBottom + thickness + c.radicalExtraAscender * s);
    result.width = signX + signWidth + bodyWidth;
    return result;
}

// --- accents and stacks -----------------------------------------------------------

MathBox Typesetter::accent(const AccentNucleus& accent, Style style) {
    const auto& c = constants_;
    const double s = scale(style);
    // Bars and stretched marks are finished inside the switch. Only mark and wideMark leave it, to
    // be placed by attachment point below.
    switch (accent.kind) {
    case AccentKind::overline: {
        auto base = list(accent.base, style.cramp());
        const double top = base.height;
        const double width = base.width;
        const double bottom = top + c.overbarVerticalGap * s;
        const double thickness = c.overbarRuleThickness * s;
        MathBox result;
        result.add(std::move(base), 0, 0);
        result.add(ruleBox(width, bottom, bottom + thickness, BoxRole::overbar), 0, 0);
        // Counts blank space above the bar as part of the box, so that what is stacked on top
        // keeps its distance.
        result.height = bottom + thickness + c.overbarExtraAscender * s;
        return result;
    }
    case AccentKind::underline: {
        auto base = list(accent.base, style);
        const double width = base.width;
        // A position below the baseline, hence negative: depth 0.2 and gap 0.15 give -0.35. A bar
        // 0.05 thick then runs from -0.40 to -0.35, and the box depth turns the sign back to 0.40
        // before adding the extra space.
        const double top = -(base.depth + c.underbarVerticalGap * s);
        const double thickness = c.underbarRuleThickness * s;
        MathBox result;
        result.add(std::move(base), 0, 0);
        result.add(ruleBox(width, top - thickness, top, BoxRole::underbar), 0, 0);
        result.depth = -(top - thickness) + c.underbarExtraDescender * s;
        return result;
    }
    case AccentKind::overStretch:
    case AccentKind::underStretch: {
        auto base = list(accent.base, accent.kind == AccentKind::overStretch ? style.cramp() : style);
        // The base's width is only a request. The mark may come out wider or narrower, so both are
        // centred in the wider of the two.
        auto mark = stretchHorizontal(font_, font_.glyphFor(accent.mark), base.width, s, color_);
        mark.role = BoxRole::accent;
        const double width = std::max(base.width, mark.width);
        const double gap = c.overbarVerticalGap * s;
        // The mark's own depth (or height, when it goes below) is included, so that its nearest
        // edge and not its baseline sits one gap from the base.
        const double markY = accent.kind == AccentKind::overStretch ? base.height + gap + mark.depth
                                                                     : -(base.depth + gap + mark.height);
        const double baseX = (width - base.width) / 2;
        const double markX = (width - mark.width) / 2;
        MathBox result;
        result.add(std::move(base), baseX, 0);
        result.add(std::move(mark), markX, markY);
        result.width = width;
        return result;
    }
    case AccentKind::mark:
    case AccentKind::wideMark:
        break;
    }
    // A single character keeps its own attachment point, so the accent sits
    // over the slanted letter's visual centre.
    Laid base;
    const Style baseStyle = style.cramp();
    // Only a bare symbol qualifies. With a superscript or subscript the letter's attachment point
    // would no longer describe the whole base.
    if (accent.base.size() == 1) {
        if (const auto* atom = std::get_if<Atom>(&accent.base.front().value);
            atom && !atom->superscript && !atom->subscript && std::holds_alternative<SymbolNucleus>(atom->nucleus)) {
            // This path calls symbol directly, so the atom's colour is applied here. It is put
            // back before the mark is drawn, which keeps the accent in the surrounding colour.
            const auto outer = color_;
            if (atom->color) color_ = atom->color;
            base = symbol(std::get<SymbolNucleus>(atom->nucleus), atom->type, baseStyle);
            color_ = outer;
            if (!base.character) base.accentAttachment = NAN;
        }
    }
    // Everything else, including a symbol that did not yield a character, is laid out as an
    // ordinary list.
    if (!base.character) base = Laid{list(accent.base, baseStyle)};
    auto markGlyph = font_.glyphFor(accent.mark);
    // Without a glyph for the accent, the base is returned unaccented.
    if (!markGlyph) return std::move(base.box);
    if (accent.kind == AccentKind::wideMark) {
        // Keeps the last variant that is no wider than the base, which relies on variants coming
        // in growing width. For a base of 0.9 and advances of 0.5, 0.8 and 1.2, the second is
        // taken. The starting glyph is let through even when it is too wide, so there is always a
        // mark.
        for (const auto& variant : font_.variants(markGlyph, false)) {
            if (variant.advance * s > base.box.width && variant.glyph != markGlyph) break;
            markGlyph = variant.glyph;
        }
    }
    // NAN stands for no known attachment point; the middle of the base is used then.
    const double attachment = std::isnan(base.accentAttachment) ? base.box.width / 2 : base.accentAttachment;
    auto mark = glyphBox(font_, markGlyph, s, color_);
    mark.role = BoxRole::accent;
    // Brings the mark's attachment point over the base's: 0.3 on the base and 0.25 on the mark
    // give 0.05. The result can be negative.
    const double markX = attachment - font_.metrics(markGlyph).topAccent * s;
    // The mark is raised only by what the base exceeds accentBaseHeight. With 0.45 there, a base
    // of 0.7 lifts it by 0.25, and one of 0.4 leaves it where the font drew it.
    const double markY = std::max(0.0, base.box.height - c.accentBaseHeight * s);
    const double width = base.box.width + base.italic;
    MathBox result;
    result.add(std::move(base.box), 0, 0);
    result.add(std::move(mark), markX, markY);
    // The width follows the base and its italic correction alone, so an overhanging accent does
    // not push its neighbours away.
    result.width = width;
    return result;
}

// Puts optional texts over and under a base, which is either an arrow stretched to fit them or a
// list of its own. Either text may be missing and then counts as zero width for the arrow.
MathBox Typesetter::stack(const StackNucleus& stack, Style style) {
    std::optional<MathBox> over;
    std::optional<MathBox> under;
    if (stack.over) over = list(*stack.over, style.superscript());
    if (stack.under) under = list(*stack.under, style.subscript());
    MathBox base;
    if (stack.stretchArrow) {
        // The arrow reaches half an em beyond the longer text on each side.
        const double textWidth = std::max(over ? over->width : 0.0, under ? under->width : 0.0);
        base = stretchHorizontal(font_, font_.glyphFor(stack.stretchArrow), textWidth + em(style), scale(style), color_);
    } else {
        base = list(stack.base, style);
    }
    return placeLimits(std::move(base), 0, std::move(over), std::move(under), style);
}

// --- delimiters -------------------------------------------------------------------

MathBox Typesetter::delimited(const DelimitedNucleus& delimited, Style style) {
    // The body is laid out once; its extent sizes every delimiter, and the
    // delimiters then join the body's items so that spacing sees them as the
    // open and close atoms they are.
    std::vector<std::vector<Item>> parts(delimited.parts.size());
    // One current serves all the parts in turn, while the delimiters and their size keep the outer
    // style.
    Style current = style;
    double height = 0;
    double depth = 0;
    for (std::size_t i = 0; i < delimited.parts.size(); ++i) {
        appendItems(delimited.parts[i], current, parts[i]);
        for (const auto& item : parts[i]) {
            height = std::max(height, item.box.height);
            depth = std::max(depth, item.box.depth);
        }
    }
    const double size = delimiterSize(height, depth, style);
    std::vector<Item> items;
    for (std::size_t i = 0; i < delimited.delimiters.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == delimited.delimiters.size();
        // A \middle delimiter closes what is before it and opens what follows.
        const auto leftType = first ? AtomType::open : AtomType::close;
        const auto rightType = last ? AtomType::close : AtomType::open;
        // With three delimiters the left and right types are open and open, close and open, close
        // and close. A single one would be open on its left and close on its right.
        items.push_back(Item{delimiterBox(delimited.delimiters[i], size, style), true, leftType, rightType, style});
        // Part i follows delimiter i, so the closing delimiter normally has no part after it.
        if (i < parts.size()) {
            for (auto& item : parts[i]) items.push_back(std::move(item));
        }
    }
    return pack(items);
}

// Sizes outside 1 to 4 are clamped, so the table is never read out of bounds: 0 acts as 1, and 7
// as 4. Asking for 1 percent less than the nominal size, 1.188 em for 1.2, leaves room for a
// variant slightly below it.
MathBox Typesetter::sizedDelimiter(const SizedDelimiterNucleus& sized, Style style) {
    const int index = std::clamp(sized.size, 1, 4) - 1;
    return delimiterBox(sized.delimiter, kBigSizesEm[index] * 0.99 * em(style), style);
}

// --- text, boxes and the rest -------------------------------------------------------

MathBox Typesetter::text(const TextNucleus& text, Style style) {
    // The items are set left to right on one baseline, with x as the pen position.
    MathBox result;
    double x = 0;
    for (const auto& item : text.items) {
        if (const auto* run = std::get_if<TextRun>(&item)) {
            auto box = textBox(shaper_.shape(run->text, run->face), style, run->color ? run->color : color_);
            const double advance = box.width;
            result.add(std::move(box), x, 0);
            x += advance;
        } else if (const auto* space = std::get_if<TextSpace>(&item)) {
            // A space adds no box and only moves the pen. A negative one moves it back, which is
            // why the final width is held at 0 or more.
            x += space->em * em(style);
        } else {
            const auto& math = std::get<TextMath>(item);
            // Formulas inside text drop from display to text level; script levels stay as they
            // are.
            const Style inner{style.display() ? MathLevel::text : style.level, false};
            auto box = list(math.body, inner);
            const double advance = box.width;
            result.add(std::move(box), x, 0);
            x += advance;
        }
    }
    result.width = std::max(0.0, x);
    return result;
}

MathBox Typesetter::boxed(const BoxedNucleus& boxed, Style style) {
    // As amsmath's \boxed, the content is set in display style.
    const Style inner = style.script() ? Style{style.level, false} : Style{MathLevel::display, false};
    auto body = list(boxed.body, inner);
    const double pad = kBoxPaddingEm * em(style);
    const double rule = kBoxRuleEm * em(style);
    // Padding and rule count on both sides: with an em of 1, a body 2 wide gives 2 + 2 * 0.34 =
    // 2.68.
    const double width = body.width + 2 * (pad + rule);
    const double top = body.height + pad + rule;
    const double bottom = -(body.depth + pad + rule);
    MathBox result;
    // The body moves right but not up, so the framed formula keeps its baseline.
    result.add(std::move(body), pad + rule, 0);
    result.add(ruleBox(width, top - rule, top, BoxRole::frame), 0, 0);
    result.add(ruleBox(width, bottom, bottom + rule, BoxRole::frame), 0, 0);
    result.add(ruleBox(rule, bottom, top, BoxRole::frame), 0, 0);
    result.add(ruleBox(rule, bottom, top, BoxRole::frame), width - rule, 0);
    result.width = width;
    return result;
}

// Separates what is drawn from the room it takes: visible decides whether the body appears, and
// the keep flags decide which of its extents count.
MathBox Typesetter::phantom(const PhantomNucleus& phantom, Style style) {
    auto body = list(phantom.body, style);
    MathBox result;
    if (phantom.visible) {
        const double width = body.width;
        result.add(std::move(body), 0, 0);
        result.width = width;
    } else {
        result.width = body.width;
        result.height = body.height;
        result.depth = body.depth;
    }
    // These must come after the body is added, since they override the extents of the box while
    // its contents stay.
    if (!phantom.keepWidth) result.width = 0;
    if (!phantom.keepHeight) result.height = 0;
    if (!phantom.keepDepth) result.depth = 0;
    return result;
}

// All lengths are in em of the current style. A raise of 0.2 and a height of 0.5 draw from 0.2 to
// 0.7 em; a negative raise starts below the baseline.
MathBox Typesetter::rule(const RuleNucleus& rule, Style style) {
    const double unit = em(style);
    const double width = rule.width * unit;
    const double bottom = rule.raise * unit;
    MathBox result;
    result.add(ruleBox(width, bottom, bottom + rule.height * unit, BoxRole::none), 0, 0);
    result.width = width;
    return result;
}

// Draws a slash through the middle of the base, widening the box if the slash's ink is wider.
MathBox Typesetter::negated(const NegatedNucleus& negated, Style style) {
    const double s = scale(style);
    auto base = list(negated.base, style);
    auto slash = font_.glyphFor(0x338);
    // A font without the combining slash falls back to the ordinary one.
    if (!slash) slash = font_.glyphFor(U'/');
    const auto& metrics = font_.metrics(slash);
    const double inkWidth = (metrics.inkRight - metrics.inkLeft) * s;
    const double width = std::max(base.width, inkWidth);
    const double baseX = (width - base.width) / 2;
    // Centres the ink and not the advance, as a combining glyph may be drawn left of its origin.
    // With ink from -0.6 to -0.1, s of 1 and a width of 0.8, slashX is 0.75 and the ink covers
    // 0.15 to 0.65.
    const double slashX = width / 2 - (metrics.inkLeft + metrics.inkRight) / 2 * s;
    MathBox result;
    result.add(std::move(base), baseX, 0);
    result.add(glyphBox(font_, slash, s, color_), slashX, 0);
    result.width = width;
    return result;
}

}  // namespace platform::math
