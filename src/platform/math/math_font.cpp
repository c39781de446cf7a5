/*
 * Loads an OpenType math font through HarfBuzz and answers questions about its glyphs in design
 * units. fromData checks the face, sets the scale and then copies the layout constants and the
 * metrics of every glyph into tables, so later lookups of those are plain reads. Size variants and
 * assemblies are fetched from HarfBuzz on each call instead. The same bytes also feed the Qt raw
 * fonts, which rawFont makes on demand and keeps by pixel size.
 */
#include "platform/math/math_font.h"

#include "platform/math/font_lookup.h"

#include <QDebug>
#include <QFile>

#include <hb-ot.h>
#include <hb.h>

namespace platform::math {
namespace {

// Reaching this many pixel sizes empties the whole cache, so the next new size is then stored
// alone.
constexpr std::size_t kRawFontSizesKept = 24;

}  // namespace

// Returns null for data that is no usable math font. The steps depend on their order: the blob
// needs bytes_ in place, and both read functions need the scaled font_ and unitsPerEm_.
std::shared_ptr<const MathFont> MathFont::fromData(QByteArray bytes, int faceIndex) {
    std::shared_ptr<MathFont> font(new MathFont());
    font->bytes_ = std::move(bytes);
    font->faceIndex_ = faceIndex;
    // The blob points into bytes_, which the font keeps unchanged for its lifetime.
    font->blob_ = hb_blob_create(font->bytes_.constData(), static_cast<unsigned>(font->bytes_.size()),
                                 HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    font->face_ = hb_face_create(font->blob_, static_cast<unsigned>(faceIndex));
    // Empty or unreadable data ends here too, because HarfBuzz answers with an empty face and not
    // with a null pointer. The face and blob made so far are left to the destructor.
    if (!hb_ot_math_has_data(font->face_) || hb_face_get_glyph_count(font->face_) == 0) return nullptr;
    font->font_ = hb_font_create(font->face_);
    font->unitsPerEm_ = hb_face_get_upem(font->face_);
    // Scale = units per em, so every position HarfBuzz gives is in design units.
    hb_font_set_scale(font->font_, static_cast<int>(font->unitsPerEm_), static_cast<int>(font->unitsPerEm_));
    font->readConstants();
    font->readGlyphs();
    return font;
}

// The search runs on the first call only and its answer is kept, a null one included. A font
// installed later is therefore not noticed until the process starts again.
std::shared_ptr<const MathFont> MathFont::system() {
    // Never destroyed: its raw fonts must not outlive the application's font database at exit.
    static const auto* font = new std::shared_ptr<const MathFont>([]() -> std::shared_ptr<const MathFont> {
        const auto file = findFontFile(QString::fromLatin1(kFamily));
        if (!file) return nullptr;
        QFile input(file->path);
        if (!input.open(QIODevice::ReadOnly)) return nullptr;
        return fromData(input.readAll(), file->faceIndex);
    }());
    return *font;
}

// HarfBuzz objects are reference counted, and these calls give up the font's own references. They
// run before the members are destroyed, so bytes_ is still there when the blob goes.
MathFont::~MathFont() {
    if (font_) hb_font_destroy(font_);
    if (face_) hb_face_destroy(face_);
    if (blob_) hb_blob_destroy(blob_);
}

// Must run after the scale is set, since HarfBuzz scales the lengths it returns. At 1000 units per
// em, an axis height of 250 in the font arrives as 250.
void MathFont::readConstants() {
    const auto value = [this](hb_ot_math_constant_t constant) {
        return static_cast<double>(hb_ot_math_get_constant(font_, constant));
    };
    auto& c = constants_;
    // These three come as plain percentages, whatever the font's scale.
    c.scriptScaleDown = value(HB_OT_MATH_CONSTANT_SCRIPT_PERCENT_SCALE_DOWN) / 100.0;
    c.scriptScriptScaleDown = value(HB_OT_MATH_CONSTANT_SCRIPT_SCRIPT_PERCENT_SCALE_DOWN) / 100.0;
    c.radicalDegreeBottomRaise = value(HB_OT_MATH_CONSTANT_RADICAL_DEGREE_BOTTOM_RAISE_PERCENT) / 100.0;
    // A factor of zero or less would make scripts vanish or flip, so a font without usable values
    // gets 70 and 50 percent.
    if (c.scriptScaleDown <= 0) c.scriptScaleDown = 0.7;
    if (c.scriptScriptScaleDown <= 0) c.scriptScriptScaleDown = 0.5;

    c.delimitedSubFormulaMinHeight = value(HB_OT_MATH_CONSTANT_DELIMITED_SUB_FORMULA_MIN_HEIGHT);
    c.displayOperatorMinHeight = value(HB_OT_MATH_CONSTANT_DISPLAY_OPERATOR_MIN_HEIGHT);
    c.mathLeading = value(HB_OT_MATH_CONSTANT_MATH_LEADING);
    c.axisHeight = value(HB_OT_MATH_CONSTANT_AXIS_HEIGHT);
    c.accentBaseHeight = value(HB_OT_MATH_CONSTANT_ACCENT_BASE_HEIGHT);
    c.flattenedAccentBaseHeight = value(HB_OT_MATH_CONSTANT_FLATTENED_ACCENT_BASE_HEIGHT);
    // Values named as a shift down or a drop are positive downwards by the OpenType convention,
    // although y points up in the box tree. A position below the baseline is therefore found by
    // subtracting them.
    c.subscriptShiftDown = value(HB_OT_MATH_CONSTANT_SUBSCRIPT_SHIFT_DOWN);
    c.subscriptTopMax = value(HB_OT_MATH_CONSTANT_SUBSCRIPT_TOP_MAX);
    c.subscriptBaselineDropMin = value(HB_OT_MATH_CONSTANT_SUBSCRIPT_BASELINE_DROP_MIN);
    c.superscriptShiftUp = value(HB_OT_MATH_CONSTANT_SUPERSCRIPT_SHIFT_UP);
    c.superscriptShiftUpCramped = value(HB_OT_MATH_CONSTANT_SUPERSCRIPT_SHIFT_UP_CRAMPED);
    c.superscriptBottomMin = value(HB_OT_MATH_CONSTANT_SUPERSCRIPT_BOTTOM_MIN);
    c.superscriptBaselineDropMax = value(HB_OT_MATH_CONSTANT_SUPERSCRIPT_BASELINE_DROP_MAX);
    c.subSuperscriptGapMin = value(HB_OT_MATH_CONSTANT_SUB_SUPERSCRIPT_GAP_MIN);
    c.superscriptBottomMaxWithSubscript = value(HB_OT_MATH_CONSTANT_SUPERSCRIPT_BOTTOM_MAX_WITH_SUBSCRIPT);
    c.spaceAfterScript = value(HB_OT_MATH_CONSTANT_SPACE_AFTER_SCRIPT);
    c.upperLimitGapMin = value(HB_OT_MATH_CONSTANT_UPPER_LIMIT_GAP_MIN);
    c.upperLimitBaselineRiseMin = value(HB_OT_MATH_CONSTANT_UPPER_LIMIT_BASELINE_RISE_MIN);
    c.lowerLimitGapMin = value(HB_OT_MATH_CONSTANT_LOWER_LIMIT_GAP_MIN);
    c.lowerLimitBaselineDropMin = value(HB_OT_MATH_CONSTANT_LOWER_LIMIT_BASELINE_DROP_MIN);
    // In the MATH table a stack is a fraction without a rule, and a stretch stack has a stretched
    // glyph with material above or below it.
    c.stackTopShiftUp = value(HB_OT_MATH_CONSTANT_STACK_TOP_SHIFT_UP);
    c.stackTopDisplayStyleShiftUp = value(HB_OT_MATH_CONSTANT_STACK_TOP_DISPLAY_STYLE_SHIFT_UP);
    c.stackBottomShiftDown = value(HB_OT_MATH_CONSTANT_STACK_BOTTOM_SHIFT_DOWN);
    c.stackBottomDisplayStyleShiftDown = value(HB_OT_MATH_CONSTANT_STACK_BOTTOM_DISPLAY_STYLE_SHIFT_DOWN);
    c.stackGapMin = value(HB_OT_MATH_CONSTANT_STACK_GAP_MIN);
    c.stackDisplayStyleGapMin = value(HB_OT_MATH_CONSTANT_STACK_DISPLAY_STYLE_GAP_MIN);
    c.stretchStackTopShiftUp = value(HB_OT_MATH_CONSTANT_STRETCH_STACK_TOP_SHIFT_UP);
    c.stretchStackBottomShiftDown = value(HB_OT_MATH_CONSTANT_STRETCH_STACK_BOTTOM_SHIFT_DOWN);
    c.stretchStackGapAboveMin = value(HB_OT_MATH_CONSTANT_STRETCH_STACK_GAP_ABOVE_MIN);
    c.stretchStackGapBelowMin = value(HB_OT_MATH_CONSTANT_STRETCH_STACK_GAP_BELOW_MIN);
    c.fractionNumeratorShiftUp = value(HB_OT_MATH_CONSTANT_FRACTION_NUMERATOR_SHIFT_UP);
    c.fractionNumeratorDisplayStyleShiftUp = value(HB_OT_MATH_CONSTANT_FRACTION_NUMERATOR_DISPLAY_STYLE_SHIFT_UP);
    c.fractionDenominatorShiftDown = value(HB_OT_MATH_CONSTANT_FRACTION_DENOMINATOR_SHIFT_DOWN);
    c.fractionDenominatorDisplayStyleShiftDown = value(HB_OT_MATH_CONSTANT_FRACTION_DENOMINATOR_DISPLAY_STYLE_SHIFT_DOWN);
    c.fractionNumeratorGapMin = value(HB_OT_MATH_CONSTANT_FRACTION_NUMERATOR_GAP_MIN);
    c.fractionNumDisplayStyleGapMin = value(HB_OT_MATH_CONSTANT_FRACTION_NUM_DISPLAY_STYLE_GAP_MIN);
    c.fractionRuleThickness = value(HB_OT_MATH_CONSTANT_FRACTION_RULE_THICKNESS);
    c.fractionDenominatorGapMin = value(HB_OT_MATH_CONSTANT_FRACTION_DENOMINATOR_GAP_MIN);
    c.fractionDenomDisplayStyleGapMin = value(HB_OT_MATH_CONSTANT_FRACTION_DENOM_DISPLAY_STYLE_GAP_MIN);
    c.overbarVerticalGap = value(HB_OT_MATH_CONSTANT_OVERBAR_VERTICAL_GAP);
    c.overbarRuleThickness = value(HB_OT_MATH_CONSTANT_OVERBAR_RULE_THICKNESS);
    c.overbarExtraAscender = value(HB_OT_MATH_CONSTANT_OVERBAR_EXTRA_ASCENDER);
    c.underbarVerticalGap = value(HB_OT_MATH_CONSTANT_UNDERBAR_VERTICAL_GAP);
    c.underbarRuleThickness = value(HB_OT_MATH_CONSTANT_UNDERBAR_RULE_THICKNESS);
    c.underbarExtraDescender = value(HB_OT_MATH_CONSTANT_UNDERBAR_EXTRA_DESCENDER);
    c.radicalVerticalGap = value(HB_OT_MATH_CONSTANT_RADICAL_VERTICAL_GAP);
    c.radicalDisplayStyleVerticalGap = value(HB_OT_MATH_CONSTANT_RADICAL_DISPLAY_STYLE_VERTICAL_GAP);
    c.radicalRuleThickness = value(HB_OT_MATH_CONSTANT_RADICAL_RULE_THICKNESS);
    c.radicalExtraAscender = value(HB_OT_MATH_CONSTANT_RADICAL_EXTRA_ASCENDER);
    c.radicalKernBeforeDegree = value(HB_OT_MATH_CONSTANT_RADICAL_KERN_BEFORE_DEGREE);
    // Fonts usually make this kern negative, which pulls the radical sign back under the degree.
    c.radicalKernAfterDegree = value(HB_OT_MATH_CONSTANT_RADICAL_KERN_AFTER_DEGREE);
}

// Fills glyphs_ so that the index is the glyph id, which lets metrics look a glyph up without a
// search.
void MathFont::readGlyphs() {
    const auto count = hb_face_get_glyph_count(face_);
    glyphs_.resize(count);
    for (unsigned glyph = 0; glyph < count; ++glyph) {
        auto& m = glyphs_[glyph];
        m.advance = hb_font_get_glyph_h_advance(font_, glyph);
        hb_glyph_extents_t extents{};
        // A glyph whose extents cannot be read keeps the initial ink values, while its advance and
        // the fields below are still filled in.
        if (hb_font_get_glyph_extents(font_, glyph, &extents)) {
            m.inkLeft = extents.x_bearing;
            m.inkRight = extents.x_bearing + extents.width;
            m.inkTop = extents.y_bearing;
            // HarfBuzz measures the extent height downwards from the top, so it is normally
            // negative: a bearing of 700 and a height of -710 put the bottom at -10.
            m.inkBottom = extents.y_bearing + extents.height;
        }
        m.italicCorrection = hb_ot_math_get_glyph_italics_correction(font_, glyph);
        // HarfBuzz answers half the advance for a glyph without an
        // attachment point, which is the fallback TeX's rules want anyway.
        m.topAccent = hb_ot_math_get_glyph_top_accent_attachment(font_, glyph);
        m.extendedShape = hb_ot_math_is_glyph_extended_shape(face_, glyph);
    }
    // Has to follow the loop, because the x-height is the ink top of the letter x. Without that
    // glyph it is estimated as 0.43 em, or 430 at 1000 units per em.
    const auto x = glyphFor(U'x');
    xHeight_ = x ? glyphs_[x].inkTop : 0.43 * unitsPerEm_;
}

// Returns 0 for a character the font lacks. Glyph 0 is the missing-glyph shape, so callers can
// test the result as a condition.
GlyphId MathFont::glyphFor(char32_t character) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font_, character, &glyph)) return 0;
    return glyph;
}

// An id past the end of the table yields shared empty metrics. Otherwise the reference points into
// glyphs_ and lives no longer than the font.
const GlyphMetrics& MathFont::metrics(GlyphId glyph) const {
    static const GlyphMetrics none{};
    return glyph < glyphs_.size() ? glyphs_[glyph] : none;
}

std::vector<GlyphVariant> MathFont::variants(GlyphId glyph, bool vertical) const {
    const auto direction = vertical ? HB_DIRECTION_BTT : HB_DIRECTION_LTR;
    // The first call, given no buffer, only returns how many variants exist. The second fills the
    // buffer and sets count to the number written, which is why the loop below uses count and not
    // total.
    const auto total = hb_ot_math_get_glyph_variants(font_, glyph, direction, 0, nullptr, nullptr);
    std::vector<hb_ot_math_glyph_variant_t> raw(total);
    unsigned count = total;
    hb_ot_math_get_glyph_variants(font_, glyph, direction, 0, &count, raw.data());
    std::vector<GlyphVariant> result;
    result.reserve(count);
    // The advance is measured along the direction of growth, so for vertical variants it is a
    // height. The order is the font's own, which OpenType defines as increasing size.
    for (unsigned i = 0; i < count; ++i) result.push_back({raw[i].glyph, static_cast<double>(raw[i].advance)});
    return result;
}

// Lists the pieces from which a glyph of any size can be built, from left to right or from bottom
// to top. The result is empty when the font has no assembly for the glyph.
std::vector<GlyphPart> MathFont::assembly(GlyphId glyph, bool vertical) const {
    const auto direction = vertical ? HB_DIRECTION_BTT : HB_DIRECTION_LTR;
    const auto total = hb_ot_math_get_glyph_assembly(font_, glyph, direction, 0, nullptr, nullptr, nullptr);
    std::vector<hb_ot_math_glyph_part_t> raw(total);
    unsigned count = total;
    hb_ot_math_get_glyph_assembly(font_, glyph, direction, 0, &count, raw.data(), nullptr);
    std::vector<GlyphPart> result;
    result.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // The connector lengths say how far a piece may overlap its neighbours at either end. The
        // last field marks an extender, a piece that may be repeated or left out to reach the
        // wanted size.
        result.push_back({raw[i].glyph, static_cast<double>(raw[i].start_connector_length),
                          static_cast<double>(raw[i].end_connector_length), static_cast<double>(raw[i].full_advance),
                          (raw[i].flags & HB_OT_MATH_GLYPH_PART_FLAG_EXTENDER) != 0});
    }
    return result;
}

// Neighbouring pieces of an assembly must overlap by at least this much. Two pieces of 500 units
// joined with an overlap of 20 measure 980.
double MathFont::minConnectorOverlap(bool vertical) const {
    return hb_ot_math_get_min_connector_overlap(font_, vertical ? HB_DIRECTION_BTT : HB_DIRECTION_LTR);
}

// Fills the base font and the cache although it is const. The key is the exact pixel size, so
// sizes that differ by a tiny fraction get separate entries.
QRawFont MathFont::rawFont(double pixelSize) const {
    if (const auto found = rawFonts_.find(pixelSize); found != rawFonts_.end()) return found->second;
    // The bytes are loaded at the first request, and each further size starts from a copy of this
    // base.
    if (!baseRawFont_.isValid()) baseRawFont_ = QRawFont(bytes_, unitsPerEm_, QFont::PreferNoHinting);
    auto font = baseRawFont_;
    font.setPixelSize(pixelSize);
    // Clearing comes before the insertion so that the new size survives it. Callers receive fonts
    // by value, so those they already hold stay valid.
    if (rawFonts_.size() >= kRawFontSizesKept) rawFonts_.clear();
    rawFonts_.emplace(pixelSize, font);
    return font;
}

}  // namespace platform::math
