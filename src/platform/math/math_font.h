#pragma once

#include <QByteArray>
#include <QRawFont>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace platform::math {

using GlyphId = std::uint32_t;

// The font's MATH constants in design units (the two script scale-downs and
// the degree raise as fractions of one).
struct MathConstants {
    double scriptScaleDown = 0.7;
    double scriptScriptScaleDown = 0.5;
    double delimitedSubFormulaMinHeight = 0;
    double displayOperatorMinHeight = 0;
    double mathLeading = 0;
    double axisHeight = 0;
    double accentBaseHeight = 0;
    double flattenedAccentBaseHeight = 0;
    double subscriptShiftDown = 0;
    double subscriptTopMax = 0;
    double subscriptBaselineDropMin = 0;
    double superscriptShiftUp = 0;
    double superscriptShiftUpCramped = 0;
    double superscriptBottomMin = 0;
    double superscriptBaselineDropMax = 0;
    double subSuperscriptGapMin = 0;
    double superscriptBottomMaxWithSubscript = 0;
    double spaceAfterScript = 0;
    double upperLimitGapMin = 0;
    double upperLimitBaselineRiseMin = 0;
    double lowerLimitGapMin = 0;
    double lowerLimitBaselineDropMin = 0;
    double stackTopShiftUp = 0;
    double stackTopDisplayStyleShiftUp = 0;
    double stackBottomShiftDown = 0;
    double stackBottomDisplayStyleShiftDown = 0;
    double stackGapMin = 0;
    double stackDisplayStyleGapMin = 0;
    double stretchStackTopShiftUp = 0;
    double stretchStackBottomShiftDown = 0;
    double stretchStackGapAboveMin = 0;
    double stretchStackGapBelowMin = 0;
    double fractionNumeratorShiftUp = 0;
    double fractionNumeratorDisplayStyleShiftUp = 0;
    double fractionDenominatorShiftDown = 0;
    double fractionDenominatorDisplayStyleShiftDown = 0;
    double fractionNumeratorGapMin = 0;
    double fractionNumDisplayStyleGapMin = 0;
    double fractionRuleThickness = 0;
    double fractionDenominatorGapMin = 0;
    double fractionDenomDisplayStyleGapMin = 0;
    double overbarVerticalGap = 0;
    double overbarRuleThickness = 0;
    double overbarExtraAscender = 0;
    double underbarVerticalGap = 0;
    double underbarRuleThickness = 0;
    double underbarExtraDescender = 0;
    double radicalVerticalGap = 0;
    double radicalDisplayStyleVerticalGap = 0;
    double radicalRuleThickness = 0;
    double radicalExtraAscender = 0;
    double radicalKernBeforeDegree = 0;
    double radicalKernAfterDegree = 0;
    double radicalDegreeBottomRaise = 0.6;
};

// One glyph's metrics in design units, y pointing up as in the font.
struct GlyphMetrics {
    double advance = 0;
    double inkLeft = 0;
    double inkRight = 0;
    double inkTop = 0;
    double inkBottom = 0;
    double italicCorrection = 0;
    double topAccent = 0;
    bool extendedShape = false;
};

struct GlyphVariant {
    GlyphId glyph = 0;
    double advance = 0;  // along the stretch direction
};

// A piece of a glyph assembly, listed bottom to top or left to right.
struct GlyphPart {
    GlyphId glyph = 0;
    double startConnector = 0;
    double endConnector = 0;
    double fullAdvance = 0;
    bool extender = false;
};

// Latin Modern Math, read once. HarfBuzz and every QRawFont are built from
// the same bytes, so glyph ids and metrics agree between layout and painting.
// Lives on the UI thread; the raw-font cache is not guarded.
class MathFont {
public:
    static constexpr auto kFamily = "Latin Modern Math";

    // Null when the bytes are not an OpenType font with a MATH table.
    [[nodiscard]] static std::shared_ptr<const MathFont> fromData(QByteArray bytes, int faceIndex = 0);
    // Latin Modern Math through fontconfig, looked up and read once per
    // process; null when it is not installed.
    [[nodiscard]] static std::shared_ptr<const MathFont> system();

    ~MathFont();
    MathFont(const MathFont&) = delete;
    MathFont& operator=(const MathFont&) = delete;

    [[nodiscard]] double unitsPerEm() const { return unitsPerEm_; }
    [[nodiscard]] const MathConstants& constants() const { return constants_; }
    [[nodiscard]] double xHeight() const { return xHeight_; }

    // 0 when the font has no glyph for the character.
    [[nodiscard]] GlyphId glyphFor(char32_t character) const;
    [[nodiscard]] const GlyphMetrics& metrics(GlyphId glyph) const;
    [[nodiscard]] std::vector<GlyphVariant> variants(GlyphId glyph, bool vertical) const;
    [[nodiscard]] std::vector<GlyphPart> assembly(GlyphId glyph, bool vertical) const;
    [[nodiscard]] double minConnectorOverlap(bool vertical) const;

    // Unhinted, at `pixelSize`; a few recent sizes are kept.
    [[nodiscard]] QRawFont rawFont(double pixelSize) const;
    [[nodiscard]] const QByteArray& bytes() const { return bytes_; }

private:
    MathFont() = default;
    void readConstants();
    void readGlyphs();

    QByteArray bytes_;
    int faceIndex_ = 0;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    double unitsPerEm_ = 1000;
    double xHeight_ = 0;
    MathConstants constants_;
    std::vector<GlyphMetrics> glyphs_;
    mutable QRawFont baseRawFont_;
    mutable std::map<double, QRawFont> rawFonts_;
};

}  // namespace platform::math
