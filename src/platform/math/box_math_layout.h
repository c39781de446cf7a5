#pragma once

#include "platform/math/math_box.h"
#include "platform/math/math_font.h"
#include "platform/math/math_layout.h"
#include "platform/math/math_style.h"

#include <QList>
#include <QRectF>

#include <memory>
#include <vector>

namespace platform::math {

class PaintCache;
struct ShapedText;

// A formula laid out by the LaTeX renderer: its box tree in design units,
// flattened once into glyph runs, rules and text runs for painting.
class BoxMathLayout final : public MathLayout {
public:
    BoxMathLayout(std::shared_ptr<const MathFont> font, MathBox root, QString latex, MathStyle style,
                  std::shared_ptr<PaintCache> cache);

    [[nodiscard]] MathMetrics metrics(double pixelSize) const override;
    // Raster painters with at most a translation use the painting cache;
    // vector devices, scaled or rotated painters and paintings over the
    // image budget paint straight from the layout.
    void paint(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const override;

    // Paints straight from the layout, never from the cache.
    void paintUncached(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const;

    // Where ink may fall, in logical pixels from the baseline origin (y down).
    [[nodiscard]] QRectF inkBounds(double pixelSize) const;

    [[nodiscard]] const MathBox& root() const { return root_; }
    [[nodiscard]] const MathFont& font() const { return *font_; }

private:
    struct GlyphGroup {
        double scale = 1;
        AtomColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;  // design units, y down
    };
    struct RuleItem {
        QRectF rect;  // design units, y down
        AtomColor color;
    };
    struct TextItem {
        std::shared_ptr<const ShapedText> text;
        QPointF origin;  // design units, y down
        double scale = 1;
        AtomColor color;
    };

    void flatten(const MathBox& box, double x, double y);
    [[nodiscard]] bool paintFromCache(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const;

    std::shared_ptr<const MathFont> font_;
    MathBox root_;
    QString latex_;
    std::size_t latexHash_;
    MathStyle style_;
    std::shared_ptr<PaintCache> cache_;
    std::vector<GlyphGroup> glyphs_;
    std::vector<RuleItem> rules_;
    std::vector<TextItem> texts_;
    QRectF ink_;  // design units, y down
};

}  // namespace platform::math
