/*
 * Lays a tree of math boxes out flat once, in the constructor, and then measures and paints it at
 * any pixel size. flatten fills lists of glyph groups, rules and texts in font units with y
 * pointing down, and the later methods scale them by pixelSize / unitsPerEm. paint first tries an
 * image from the shared PaintCache and otherwise draws directly with paintUncached, which also
 * draws the images that go into the cache.
 */
#include "platform/math/box_math_layout.h"

#include "platform/math/paint_cache.h"
#include "platform/math/text_shaper.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace platform::math {
namespace {

QColor colorOf(const AtomColor& own, const QColor& fallback) {
    return own ? QColor::fromRgba(*own) : fallback;
}

// Glyph runs reach raster and PDF engines intact; other devices (SVG,
// pictures) get outlines, which every engine draws the same.
bool drawsGlyphRuns(const QPainter& painter) {
    const auto* engine = painter.paintEngine();
    if (!engine) return false;
    return engine->type() == QPaintEngine::Raster || engine->type() == QPaintEngine::Pdf;
}

// glyphs and positions run in parallel. Positions are relative to origin and already in painter
// units.
void drawGlyphs(QPainter& painter, const QRawFont& font, const QList<quint32>& glyphs, const QList<QPointF>& positions,
                QPointF origin, const QColor& color, bool asRun) {
    if (asRun) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.setPen(color);
        painter.drawGlyphRun(origin, run);
        return;
    }
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        painter.fillPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]), color);
    }
}

}  // namespace

// The hash is taken once here, as each cached paint puts it in its key. flatten runs in the body
// because it needs font_ and root_ in place.
BoxMathLayout::BoxMathLayout(std::shared_ptr<const MathFont> font, MathBox root, QString latex, MathStyle style,
                             std::shared_ptr<PaintCache> cache)
    : font_(std::move(font)),
      root_(std::move(root)),
      latex_(std::move(latex)),
      latexHash_(qHash(latex_)),
      style_(style),
      cache_(std::move(cache)) {
    flatten(root_, 0, 0);
}

// x and y are the box's baseline origin in font units with y up; the stored items have y negated
// to match the painter.
void BoxMathLayout::flatten(const MathBox& box, double x, double y) {
    switch (box.kind) {
    case MathBox::Kind::glyph: {
        // Glyphs of equal scale and color share a group wherever they stand in the tree, so each
        // group can be drawn as one run. Drawing order is therefore by group, not by tree.
        auto group = std::find_if(glyphs_.begin(), glyphs_.end(),
                                  [&](const GlyphGroup& g) { return g.scale == box.scale && g.color == box.color; });
        if (group == glyphs_.end()) group = glyphs_.insert(glyphs_.end(), GlyphGroup{box.scale, box.color, {}, {}});
        group->glyphs.push_back(box.glyph);
        group->positions.push_back(QPointF(x, -y));
        const auto& m = font_->metrics(box.glyph);
        // Uses the glyph's ink edges rather than the box's width, so ink that overhangs the box is
        // covered.
        const QRectF ink(x + m.inkLeft * box.scale, -y - m.inkTop * box.scale, (m.inkRight - m.inkLeft) * box.scale,
                         (m.inkTop - m.inkBottom) * box.scale);
        if (!ink.isEmpty()) ink_ = ink_.united(ink);
        return;
    }
    case MathBox::Kind::rule: {
        const QRectF rect(x, -y - box.height, box.width, box.height + box.depth);
        // A rule without area is dropped here; paintUncached would otherwise widen it to a visible
        // device pixel.
        if (box.width > 0 && box.height + box.depth > 0) {
            rules_.push_back(RuleItem{rect, box.color});
            ink_ = ink_.united(rect);
        }
        return;
    }
    case MathBox::Kind::text: {
        texts_.push_back(TextItem{box.text, QPointF(x, -y), box.scale, box.color});
        // The box's own extent stands in for the ink of a text.
        const QRectF ink(x, -y - box.height, box.width, box.height + box.depth);
        if (!ink.isEmpty()) ink_ = ink_.united(ink);
        return;
    }
    case MathBox::Kind::list:
        // Child offsets are relative to their parent, so they add up on the way down.
        for (const auto& child : box.children) flatten(child.box, x + child.x, y + child.y);
        return;
    }
}

// With 1000 units per em and 20 pixels, k is 0.02 and a width of 500 units becomes 10.
MathMetrics BoxMathLayout::metrics(double pixelSize) const {
    const double k = pixelSize / font_->unitsPerEm();
    return {root_.width * k, root_.height * k, root_.depth * k, font_->constants().axisHeight * k};
}

QRectF BoxMathLayout::inkBounds(double pixelSize) const {
    const double k = pixelSize / font_->unitsPerEm();
    return QRectF(ink_.x() * k, ink_.y() * k, ink_.width() * k, ink_.height() * k);
}

void BoxMathLayout::paint(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const {
    // Written as a negation so that NaN is turned away too, along with zero and negative sizes.
    if (!(pixelSize > 0) || !std::isfinite(pixelSize)) return;
    if (!paintFromCache(painter, baselineOrigin, pixelSize, color)) paintUncached(painter, baselineOrigin, pixelSize, color);
}

// Returns true when the painting is dealt with, also when there is nothing to draw; false asks
// paint to draw directly.
bool BoxMathLayout::paintFromCache(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const {
    if (!cache_ || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) return false;
    // Under scaling or rotation the image would be resampled and blur, so only plain translations
    // use it.
    if (painter.worldTransform().type() > QTransform::TxTranslate) return false;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const PaintCache::Key key{latex_, latexHash_, style_, pixelSize, color.rgba(), dpr};
    const auto* painting = cache_->find(key);
    if (!painting) {
        const auto ink = inkBounds(pixelSize);
        if (ink.isEmpty()) return true;  // nothing to draw
        // Whole device pixels around the ink, with a pixel to spare for antialiasing.
        const double left = std::floor(ink.left() * dpr) - 1;
        const double top = std::floor(ink.top() * dpr) - 1;
        // With ink from 0.3 to 10.2 and dpr 2, left is 0 - 1 = -1 and right is 21 + 1 = 22, so the
        // image is 23 pixels wide.
        const double right = std::ceil(ink.right() * dpr) + 1;
        const double bottom = std::ceil(ink.bottom() * dpr) + 1;
        // Four bytes per pixel, reckoned in double so that a huge size is compared with the limit
        // before the casts to int.
        const double bytes = (right - left) * (bottom - top) * 4;
        if (bytes > static_cast<double>(cache_->maxImageBytes())) return false;
        QImage image(static_cast<int>(right - left), static_cast<int>(bottom - top), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return false;
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter imagePainter(&image);
            imagePainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // Shifts the origin so that the image's corner falls on left and top. Calling paint
            // here instead would miss the cache again and recurse without end.
            paintUncached(imagePainter, QPointF(-left / dpr, -top / dpr), pixelSize, color);
        }
        // The offset leads from the baseline origin to the image's corner, in logical units.
        cache_->insert(key, PaintCache::Painting{std::move(image), QPointF(left / dpr, top / dpr)});
        // Looked up again because the painting was moved into the cache; if it was not kept, the
        // caller draws directly.
        painting = cache_->find(key);
        if (!painting) return false;
    }
    // The image was drawn with the origin on a device pixel; land it on one.
    // The painter only translates here, so device pixels are 1/dpr apart.
    const auto at = painter.deviceTransform().map(baselineOrigin);
    // If the origin maps to device x 10.4 at dpr 2, it moves by -0.4 / 2 = -0.2 logical units to
    // land on 10.
    const QPointF snap((std::round(at.x()) - at.x()) / dpr, (std::round(at.y()) - at.y()) / dpr);
    painter.drawImage(baselineOrigin + snap + painting->offset, painting->image);
    return true;
}

void BoxMathLayout::paintUncached(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const {
    if (!(pixelSize > 0) || !std::isfinite(pixelSize)) return;
    const double k = pixelSize / font_->unitsPerEm();
    const bool runs = drawsGlyphRuns(painter);
    painter.save();
    for (const auto& group : glyphs_) {
        QList<QPointF> positions;
        positions.reserve(group.positions.size());
        // Positions take only k, since flatten stored them in layout units; the group's scale
        // affects the glyph size alone.
        for (const auto& p : group.positions) positions.push_back(p * k);
        drawGlyphs(painter, font_->rawFont(pixelSize * group.scale), group.glyphs, positions, baselineOrigin,
                   colorOf(group.color, color), runs);
    }
    for (const auto& item : texts_) {
        // Positions inside a shaped run are not yet scaled by the item, so they take its scale as
        // well, while item.origin takes only k.
        const double textScale = pixelSize * item.scale / font_->unitsPerEm();
        for (const auto& shaped : item.text->runs) {
            auto raw = shaped.rawFont();
            // Sets the size on a local copy, so the shaped text can be painted again at another
            // size.
            raw.setPixelSize(pixelSize * item.scale);
            QList<QPointF> positions;
            positions.reserve(shaped.positions().size());
            for (const auto& p : shaped.positions()) positions.push_back(p * textScale);
            drawGlyphs(painter, raw, shaped.glyphIndexes(), positions, baselineOrigin + item.origin * k,
                       colorOf(item.color, color), runs);
        }
    }
    // Rules never thinner than one device pixel, so a fraction bar survives
    // any size.
    const auto device = painter.deviceTransform();
    // Size of a device pixel in painter units: 0.5 under a scale of 2. The lower bound keeps a
    // collapsed transform from dividing by zero.
    const double pixelX = 1 / std::max(1e-9, std::hypot(device.m11(), device.m12()));
    const double pixelY = 1 / std::max(1e-9, std::hypot(device.m21(), device.m22()));
    for (const auto& rule : rules_) {
        QRectF rect(baselineOrigin + rule.rect.topLeft() * k, rule.rect.size() * k);
        // Grows evenly about the center: a height of 0.2 with a pixel of 1 gains 0.4 above and 0.4
        // below.
        if (rect.height() < pixelY) rect.adjust(0, (rect.height() - pixelY) / 2, 0, (pixelY - rect.height()) / 2);
        if (rect.width() < pixelX) rect.adjust((rect.width() - pixelX) / 2, 0, (pixelX - rect.width()) / 2, 0);
        painter.fillRect(rect, colorOf(rule.color, color));
    }
    painter.restore();
}

}  // namespace platform::math
