/*
 * Shapes a string with Qt's text layout into glyph runs and measures its advance and ink, for
 * boxes that the math font cannot supply. A request is looked up by text and face together; a miss
 * builds the font, lays out one unwrapped line, moves its runs to the baseline and stores the
 * result. Results are shared pointers, so a holder keeps its text alive whatever happens to the
 * cache.
 */
#include "platform/math/text_shaper.h"

#include <QFont>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace platform::math {
namespace {

// Bold, italic and boldItalic fall to the default family and differ by the flags below. The size
// loses any fraction.
QFont fontFor(TextFace face, double pixelSize) {
    QStringList families;
    switch (face) {
    case TextFace::sans: families << QStringLiteral("Latin Modern Sans"); break;
    case TextFace::mono: families << QStringLiteral("Latin Modern Mono"); break;
    default: families << QStringLiteral("Latin Modern Roman"); break;
    }
    families << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC");
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    font.setBold(face == TextFace::bold || face == TextFace::boldItalic);
    font.setItalic(face == TextFace::italic || face == TextFace::boldItalic);
    return font;
}

std::shared_ptr<const ShapedText> shapeNow(const QString& text, TextFace face, double unitsPerEm) {
    auto shaped = std::make_shared<ShapedText>();
    QTextLayout layout(text, fontFor(face, unitsPerEm));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    auto line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return shaped;
    }
    line.setLineWidth(std::numeric_limits<int>::max() / 4.0);
    layout.endLayout();
    shaped->width = line.horizontalAdvance();
    const double baseline = line.ascent();
    // The bounds start inverted, so text without ink, such as a space, fails the test after the
    // loop and keeps zero ink but its full width.
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    for (auto run : layout.glyphRuns()) {
        // Positions come relative to the line's top; move them to the baseline.
        auto positions = run.positions();
        const auto font = run.rawFont();
        const auto glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            positions[i].ry() -= baseline;
            const auto ink = font.boundingRect(glyphs[i]);
            if (ink.isEmpty()) continue;
            top = std::min(top, positions[i].y() + ink.top());
            bottom = std::max(bottom, positions[i].y() + ink.bottom());
        }
        run.setPositions(positions);
        shaped->runs.push_back(std::move(run));
    }
    // Qt's y grows downwards, so the signs flip: ink from -700 to 200 gives inkTop 700 and
    // inkBottom -200.
    if (top <= bottom) {
        shaped->inkTop = -top;
        shaped->inkBottom = -bottom;
    }
    return shaped;
}

}  // namespace

TextShaper::TextShaper(double unitsPerEm, std::size_t capacity) : unitsPerEm_(unitsPerEm), cache_(capacity) {}

std::shared_ptr<const ShapedText> TextShaper::shape(const QString& text, TextFace face) {
    const Key key{text, face};
    if (const auto* found = cache_.find(key)) return *found;
    auto shaped = shapeNow(text, face, unitsPerEm_);
    cache_.insert(key, shaped);
    return shaped;
}

}  // namespace platform::math
