#include "learning/blackboard/blackboard_layer_painter.h"

#include "platform/ink/gaussian_blur.h"
#include "platform/ink/stroke_outline.h"

#include <QPainter>
#include <QPolygonF>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace learning {

namespace {

constexpr double laserSigma = 3.0;
// The blur reaches three sigma beyond the line.
constexpr double glowReach = 3 * laserSigma;

bool hasOwnPressure(const BlackboardStroke& stroke) {
    const auto points = stroke.points();
    return std::any_of(points.begin(), points.end(),
                       [](const BlackboardPoint& p) { return std::abs(p.pressure - 0.5) > 0.01; });
}

}  // namespace

QPainterPath penStrokePath(const BlackboardStroke& stroke) {
    std::vector<platform::ink::InkPoint> points;
    points.reserve(stroke.size());
    for (const auto& p : stroke.points()) points.push_back({p.position.x(), p.position.y(), p.pressure});
    platform::ink::OutlineOptions options;
    options.size = stroke.width();
    options.thinning = 0.6;
    options.smoothing = 0.5;
    options.streamline = 0.4;
    options.simulatePressure = !hasOwnPressure(stroke);
    options.complete = true;
    const auto outline = platform::ink::outlineStroke(points, options);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (outline.size() >= 2) {
        path.addPolygon(QPolygonF(outline.begin(), outline.end()));
        path.closeSubpath();
    } else {
        const auto r = stroke.width() / 2;
        path.addEllipse(stroke.points().front().position, r, r);
    }
    return path;
}

QPainterPath laserStrokePath(const BlackboardStroke& stroke) {
    const auto points = stroke.points();
    QPainterPath path(points.front().position);
    if (points.size() == 1) return path;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto previous = points[i - 1].position;
        path.quadTo(previous, (previous + points[i].position) / 2);
    }
    path.lineTo(points.back().position);
    return path;
}

QRectF strokeBounds(const BlackboardStroke& stroke) {
    const auto points = stroke.points();
    if (points.empty()) return {};
    double left = points.front().position.x(), right = left;
    double top = points.front().position.y(), bottom = top;
    for (const auto& p : points) {
        left = std::min(left, p.position.x());
        right = std::max(right, p.position.x());
        top = std::min(top, p.position.y());
        bottom = std::max(bottom, p.position.y());
    }
    // The outline never reaches past the widest radius; the glow adds its reach.
    const auto margin = stroke.width() + (stroke.isLaser() ? glowReach : 0) + 2;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-margin, -margin, margin, margin);
}

const QPainterPath& BlackboardLayerPainter::pathOf(const BlackboardStroke& stroke) {
    const StrokeKey key{stroke.bufferIdentity(), stroke.size()};
    auto found = paths_.find(key);
    if (found == paths_.end()) found = paths_.insert(key, penStrokePath(stroke));
    return *found;
}

void BlackboardLayerPainter::drawPen(QPainter& painter, const BlackboardStroke& stroke) {
    painter.fillPath(pathOf(stroke), QColor::fromRgba(stroke.color()));
}

void BlackboardLayerPainter::drawLaser(QPainter& painter, const std::vector<const BlackboardStroke*>& lasers,
                                       const QRectF& area, qreal devicePixelRatio, QPointF shift) {
    QRectF bounds;
    for (const auto* stroke : lasers) bounds |= strokeBounds(*stroke).translated(-shift);
    bounds &= area;
    if (bounds.isEmpty()) return;
    const auto pixels = bounds.toAlignedRect();
    QImage glow(pixels.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    glow.setDevicePixelRatio(devicePixelRatio);
    glow.fill(Qt::transparent);
    {
        QPainter ink(&glow);
        ink.setRenderHint(QPainter::Antialiasing);
        ink.translate(-pixels.topLeft() - shift);
        for (const auto* stroke : lasers) {
            QPen pen(QColor::fromRgba(stroke->color()), stroke->width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            ink.setPen(pen);
            if (stroke->size() == 1) {
                ink.drawPoint(stroke->points().front().position);
            } else {
                ink.drawPath(laserStrokePath(*stroke));
            }
        }
    }
    platform::ink::gaussianBlur(glow, laserSigma * devicePixelRatio);
    glow.setDevicePixelRatio(devicePixelRatio);
    painter.drawImage(pixels.topLeft(), glow);
}

void BlackboardLayerPainter::paint(QPainter& painter, QSize size, qreal devicePixelRatio, const BlackboardStrokes& strokes,
                                   const BlackboardPaintFrame& frame, bool growing) {
    painter.save();
    if (frame.clipBottom) painter.setClipRect(QRectF(0, 0, size.width(), *frame.clipBottom), Qt::IntersectClip);
    if (frame.region) painter.setClipRect(*frame.region, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);

    // The finished pen ink: every stroke before the one in progress.
    const auto finishedCount = growing && !strokes.empty() ? strokes.size() - 1 : strokes.size();
    std::vector<StrokeKey> finished;
    finished.reserve(finishedCount);
    for (std::size_t i = 0; i < finishedCount; ++i)
        if (!strokes[i].isLaser()) finished.push_back({strokes[i].bufferIdentity(), strokes[i].size()});

    const QSize pixels = size * devicePixelRatio;
    const bool sameFrame = raster_.size() == pixels && qFuzzyCompare(raster_.devicePixelRatio(), devicePixelRatio) &&
                           rasterOffset_ == frame.paintOffset;
    const bool extends = sameFrame && rasterStrokes_.size() <= finished.size() &&
                         std::equal(rasterStrokes_.begin(), rasterStrokes_.end(), finished.begin());
    if (!extends && !(sameFrame && patchRaster(strokes, finishedCount, finished, frame.paintOffset))) {
        raster_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        raster_.setDevicePixelRatio(devicePixelRatio);
        raster_.fill(Qt::transparent);
        rasterStrokes_.clear();
        rasterBounds_.clear();
        rasterOffset_ = frame.paintOffset;
        ++rasterRebuilds_;
        // Outlines of strokes no longer shown go with the old raster.
        QHash<StrokeKey, QPainterPath> kept;
        for (const auto& stroke : strokes) {
            const StrokeKey key{stroke.bufferIdentity(), stroke.size()};
            if (const auto found = paths_.constFind(key); found != paths_.cend()) kept.insert(key, *found);
        }
        paths_ = std::move(kept);
    }
    if (rasterStrokes_.size() < finished.size()) {
        QPainter ink(&raster_);
        ink.setRenderHint(QPainter::Antialiasing);
        ink.translate(-frame.paintOffset);
        std::size_t seen = 0;
        for (std::size_t i = 0; i < finishedCount; ++i) {
            if (strokes[i].isLaser()) continue;
            if (seen++ < rasterStrokes_.size()) continue;
            drawPen(ink, strokes[i]);
            rasterBounds_.push_back(strokeBounds(strokes[i]));
        }
        rasterStrokes_ = std::move(finished);
    }
    // Laser strokes between pen strokes still paint in list order: the
    // raster holds the pen ink, the glow goes over it, the live stroke last.
    painter.drawImage(QPointF(0, 0), raster_);
    std::vector<const BlackboardStroke*> lasers;
    for (const auto& stroke : strokes)
        if (stroke.isLaser()) lasers.push_back(&stroke);
    if (!lasers.empty()) drawLaser(painter, lasers, QRectF(QPointF(0, 0), QSizeF(size)), devicePixelRatio, frame.paintOffset);
    if (growing && !strokes.empty() && !strokes.back().isLaser()) {
        painter.translate(-frame.paintOffset);
        // The live stroke changes every move: outline it afresh, uncached.
        painter.fillPath(penStrokePath(strokes.back()), QColor::fromRgba(strokes.back().color()));
    }
    painter.restore();
}

bool BlackboardLayerPainter::patchRaster(const BlackboardStrokes& strokes, std::size_t finishedCount,
                                         const std::vector<StrokeKey>& finished, QPointF offset) {
    // The strokes that went and the ones that came; everything else stays.
    QHash<StrokeKey, std::size_t> before;
    for (std::size_t i = 0; i < rasterStrokes_.size(); ++i) before.insert(rasterStrokes_[i], i);
    QSet<StrokeKey> after(finished.begin(), finished.end());
    QRectF dirty;
    std::size_t gone = 0;
    for (std::size_t i = 0; i < rasterStrokes_.size(); ++i) {
        if (after.contains(rasterStrokes_[i])) continue;
        dirty |= rasterBounds_[i];
        ++gone;
    }
    // Only worth it for a change of a few strokes in place (the eraser's
    // pieces); anything larger is drawn afresh.
    if (gone == 0 || gone > 64) return false;
    std::vector<QRectF> bounds;
    bounds.reserve(finished.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < finishedCount; ++i) {
        if (strokes[i].isLaser()) continue;
        const auto& key = finished[k++];
        if (const auto old = before.constFind(key); old != before.cend()) {
            bounds.push_back(rasterBounds_[*old]);
        } else {
            bounds.push_back(strokeBounds(strokes[i]));
            dirty |= bounds.back();
        }
    }
    QPainter ink(&raster_);
    ink.setRenderHint(QPainter::Antialiasing);
    ink.translate(-offset);
    ink.setClipRect(dirty);
    ink.setCompositionMode(QPainter::CompositionMode_Clear);
    ink.fillRect(dirty, Qt::transparent);
    ink.setCompositionMode(QPainter::CompositionMode_SourceOver);
    k = 0;
    for (std::size_t i = 0; i < finishedCount; ++i) {
        if (strokes[i].isLaser()) continue;
        if (bounds[k++].intersects(dirty)) drawPen(ink, strokes[i]);
    }
    rasterStrokes_ = finished;
    rasterBounds_ = std::move(bounds);
    return true;
}

void BlackboardLayerPainter::paintDirect(QPainter& painter, const BlackboardStrokes& strokes, const QRectF& clip) {
    if (paths_.size() > static_cast<qsizetype>(2 * strokes.size() + 64)) paths_.clear();
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<const BlackboardStroke*> lasers;
    for (const auto& stroke : strokes) {
        if (stroke.isLaser()) {
            lasers.push_back(&stroke);
        } else {
            drawPen(painter, stroke);
        }
    }
    if (!lasers.empty()) drawLaser(painter, lasers, clip, 1.0, {});
    painter.restore();
}

void paintEraserCursor(QPainter& painter, QPointF position, double radius, bool erasing) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(erasing ? QColor(255, 255, 255, 128) : QColor(Qt::transparent));
    painter.drawEllipse(position, radius, radius);
    painter.setPen(QPen(Qt::white, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(position, radius, radius);
    painter.restore();
}

}  // namespace learning
