#pragma once

#include "learning/blackboard/blackboard_stroke.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace learning {

// What one layer paints, besides its strokes.
struct BlackboardPaintFrame {
    QPointF paintOffset;               // outer layer: strokes shift by minus this
    std::optional<double> clipBottom;  // outer layer: nothing below this y
    std::optional<QRectF> region;      // inner layer: the annotated area
};

// The pen stroke's filled outline (or its dot) and the laser's line, as
// paths: what a stroke value draws, computed once per value.
[[nodiscard]] QPainterPath penStrokePath(const BlackboardStroke& stroke);
[[nodiscard]] QPainterPath laserStrokePath(const BlackboardStroke& stroke);
// The stroke's extent on the board, with room for its width and glow.
[[nodiscard]] QRectF strokeBounds(const BlackboardStroke& stroke);

// Paints a layer's strokes in list order. Pen outlines are cached per stroke
// value; the finished pen ink is kept as a raster per device pixel ratio and
// size, grown stroke by stroke and remade only when earlier ink changes
// (erasing, undo, clearing, a board switch, a new offset). Laser strokes
// glow through a Gaussian blur of sigma 3, drawn only while they exist.
class BlackboardLayerPainter {
public:
    // `growing`: the last stroke is in progress and is painted live.
    void paint(QPainter& painter, QSize size, qreal devicePixelRatio, const BlackboardStrokes& strokes,
               const BlackboardPaintFrame& frame, bool growing);

    // Under a moving, zooming transform a raster would blur: the inner board
    // over the flow canvas paints its cached paths directly, clipped to
    // `clip` (canvas coordinates).
    void paintDirect(QPainter& painter, const BlackboardStrokes& strokes, const QRectF& clip);

    // For tests and benchmarks: how often the raster was rebuilt whole.
    [[nodiscard]] int rasterRebuilds() const { return rasterRebuilds_; }

private:
    struct StrokeKey {
        const void* buffer;
        std::size_t size;
        friend bool operator==(const StrokeKey&, const StrokeKey&) = default;
    };
    friend size_t qHash(const StrokeKey& key, size_t seed) { return qHashMulti(seed, key.buffer, key.size); }

    const QPainterPath& pathOf(const BlackboardStroke& stroke);
    void drawPen(QPainter& painter, const BlackboardStroke& stroke);
    // Only the part of the stroke inside `area` (board coordinates).
    void drawPenWithin(QPainter& painter, const BlackboardStroke& stroke, const QRectF& area);
    void drawLaser(QPainter& painter, const std::vector<const BlackboardStroke*>& lasers, const QRectF& area,
                   qreal devicePixelRatio, QPointF shift);

    QHash<StrokeKey, QPainterPath> paths_;
    // Redraws the raster only where the finished ink changed (an eraser's
    // swath, an undo), when the rest of the list is unchanged.
    bool patchRaster(const BlackboardStrokes& strokes, std::size_t finishedCount, const std::vector<StrokeKey>& finished,
                     QPointF offset);

    QImage raster_;
    std::vector<StrokeKey> rasterStrokes_;
    // The values drawn into the raster, kept so that a patch can tell which
    // of a stroke's points an eraser took.
    BlackboardStrokes rasterValues_;
    std::vector<QRectF> rasterBounds_;
    QPointF rasterOffset_;
    int rasterRebuilds_ = 0;
};

// The eraser's cursor: a circle of the radius, filled white at 50 % while
// erasing, outlined in white 2 px wide.
void paintEraserCursor(QPainter& painter, QPointF position, double radius, bool erasing);

}  // namespace learning
