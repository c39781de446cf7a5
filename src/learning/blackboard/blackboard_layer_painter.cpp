#include "learning/blackboard/blackboard_layer_painter.h"

#include "platform/ink/gaussian_blur.h"
#include "platform/ink/stroke_outline.h"

#include <QPainter>
#include <QPolygonF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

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

// An outline away from a cut does not change. Before the cut the piece is
// the same line up to its new end and cap; after it, streamlining and the
// eased pressure forget the fresh start within this many points (0.4^10 of
// a position's pull and 0.7^10 of a pressure step remain: under a tenth of
// a pixel at the widest pen).
constexpr std::ptrdiff_t cutReachBefore = 3;
constexpr std::ptrdiff_t cutReachAfter = 10;

QRectF pointsBounds(std::span<const BlackboardPoint> points, double margin) {
    double left = points.front().position.x(), right = left;
    double top = points.front().position.y(), bottom = top;
    for (const auto& p : points) {
        left = std::min(left, p.position.x());
        right = std::max(right, p.position.x());
        top = std::min(top, p.position.y());
        bottom = std::max(bottom, p.position.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-margin, -margin, margin, margin);
}

double strokeMargin(const BlackboardStroke& stroke) { return stroke.width() + 2; }

// Where the ink changed when the strokes `gone` (of one id, in list order)
// became the pieces `came` (of the same id, in list order): around every run
// of points the pieces lack. False when the pieces are no runs of the gone
// strokes' points (an undo, a clearing), so the caller takes whole bounds.
bool cutAreas(const std::vector<const BlackboardStroke*>& gone, const std::vector<const BlackboardStroke*>& came,
              std::vector<QRectF>& areas) {
    std::size_t piece = 0;
    std::size_t next = 0;
    for (const auto* stroke : gone) {
        const auto points = stroke->points();
        const auto n = std::ptrdiff_t(points.size());
        const auto window = [&](std::ptrdiff_t first, std::ptrdiff_t last) {
            const auto from = std::max<std::ptrdiff_t>(0, first - cutReachBefore);
            const auto to = std::min<std::ptrdiff_t>(n - 1, last + cutReachAfter);
            areas.push_back(pointsBounds(points.subspan(from, to - from + 1), strokeMargin(*stroke)));
        };
        std::ptrdiff_t runStart = -1;
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            const bool kept = piece < came.size() && points[i] == came[piece]->points()[next];
            if (!kept) {
                if (runStart < 0) runStart = i;
                continue;
            }
            if (runStart >= 0) window(std::exchange(runStart, -1), i - 1);
            if (++next == came[piece]->size()) {
                ++piece;
                next = 0;
            }
        }
        if (runStart >= 0) window(runStart, n - 1);
        if (next != 0) return false;  // a piece ran past its stroke
    }
    return piece == came.size();
}

// Whether some segment of the stroke comes within its margin of a rectangle.
bool reachesAny(const BlackboardStroke& stroke, const std::vector<QRectF>& rects) {
    const auto points = stroke.points();
    const auto margin = strokeMargin(stroke);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto a = points[i].position;
        const auto b = points[i + 1 < points.size() ? i + 1 : i].position;
        const QRectF segment =
            QRectF(a, b).normalized().adjusted(-margin, -margin, margin, margin);
        for (const auto& rect : rects)
            if (segment.intersects(rect)) return true;
    }
    return false;
}

// Joins overlapping rectangles until none overlap: an eraser's cuts lie
// close together, so a move leaves one or two areas to redraw.
std::vector<QRectF> mergedAreas(std::vector<QRectF> rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!rects[i].intersects(rects[j])) continue;
                rects[i] |= rects[j];
                rects.erase(rects.begin() + std::ptrdiff_t(j));
                merged = true;
                break;
            }
    }
    return rects;
}

// The polygon cut to a rectangle (Sutherland-Hodgman against each edge).
// Qt rasterises a whole path before clipping its spans, so a long stroke
// redrawn into a small area costs its whole length unless it is cut first.
QPolygonF clippedTo(const QPolygonF& polygon, const QRectF& rect) {
    QPolygonF in = polygon;
    QPolygonF out;
    const auto pass = [&](auto inside, auto cross) {
        out.clear();
        for (qsizetype i = 0; i < in.size(); ++i) {
            const auto a = in[i];
            const auto b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out << a;
                if (!inside(b)) out << cross(a, b);
            } else if (inside(b)) {
                out << cross(a, b);
            }
        }
        std::swap(in, out);
    };
    const auto atX = [](QPointF a, QPointF b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    const auto atY = [](QPointF a, QPointF b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    pass([&](QPointF p) { return p.x() >= rect.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, rect.left()); });
    pass([&](QPointF p) { return p.x() <= rect.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, rect.right()); });
    pass([&](QPointF p) { return p.y() >= rect.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, rect.top()); });
    pass([&](QPointF p) { return p.y() <= rect.bottom(); }, [&](QPointF a, QPointF b) { return atY(a, b, rect.bottom()); });
    return in;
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
    if (stroke.size() == 0) return {};
    // The outline never reaches past the widest radius; the glow adds its reach.
    return pointsBounds(stroke.points(), strokeMargin(stroke) + (stroke.isLaser() ? glowReach : 0));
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

void BlackboardLayerPainter::drawPenWithin(QPainter& painter, const BlackboardStroke& stroke, const QRectF& area) {
    const auto& path = pathOf(stroke);
    // A dot is small; an outline is one polygon, cut a little outside the
    // area so that the cut's own edges fall outside the painter's clip.
    if (path.elementCount() < 3 || path.elementAt(1).type != QPainterPath::LineToElement) {
        drawPen(painter, stroke);
        return;
    }
    QPolygonF outline;
    outline.reserve(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i) outline << QPointF(path.elementAt(i));
    const auto cut = clippedTo(outline, area.adjusted(-2, -2, 2, 2));
    if (cut.size() < 3) return;
    QPainterPath piece;
    piece.setFillRule(Qt::WindingFill);
    piece.addPolygon(cut);
    painter.fillPath(piece, QColor::fromRgba(stroke.color()));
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
        rasterValues_.clear();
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
            rasterValues_.push_back(strokes[i]);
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
    std::map<int, std::pair<std::vector<const BlackboardStroke*>, std::vector<const BlackboardStroke*>>> changedById;
    std::size_t gone = 0;
    for (std::size_t i = 0; i < rasterStrokes_.size(); ++i) {
        if (after.contains(rasterStrokes_[i])) continue;
        changedById[rasterValues_[i].id()].first.push_back(&rasterValues_[i]);
        ++gone;
    }
    // Only worth it for a change of a few strokes in place (the eraser's
    // pieces); anything larger is drawn afresh.
    if (gone == 0 || gone > 64) return false;
    std::vector<QRectF> bounds;
    bounds.reserve(finished.size());
    BlackboardStrokes values;
    values.reserve(finished.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < finishedCount; ++i) {
        if (strokes[i].isLaser()) continue;
        const auto& key = finished[k++];
        values.push_back(strokes[i]);
        if (const auto old = before.constFind(key); old != before.cend()) {
            bounds.push_back(rasterBounds_[*old]);
        } else {
            bounds.push_back(strokeBounds(strokes[i]));
            changedById[strokes[i].id()].second.push_back(&strokes[i]);
        }
    }
    // An eraser's cut changes the ink only near it; a stroke that went
    // without pieces (an undo) changes all of its own.
    std::vector<QRectF> dirty;
    for (const auto& [id, change] : changedById) {
        const auto& [went, pieces] = change;
        const auto mark = dirty.size();
        if (cutAreas(went, pieces, dirty)) continue;
        dirty.resize(mark);
        for (const auto* stroke : went) dirty.push_back(strokeBounds(*stroke));
        for (const auto* stroke : pieces) dirty.push_back(strokeBounds(*stroke));
    }
    QPainter ink(&raster_);
    ink.setRenderHint(QPainter::Antialiasing);
    ink.translate(-offset);
    for (const auto& area : mergedAreas(std::move(dirty))) {
        const QRectF pixels = area.toAlignedRect();
        ink.setClipRect(pixels);
        ink.setCompositionMode(QPainter::CompositionMode_Clear);
        ink.fillRect(pixels, Qt::transparent);
        ink.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const std::vector<QRectF> one{pixels};
        for (std::size_t i = 0; i < values.size(); ++i)
            if (bounds[i].intersects(pixels) && reachesAny(values[i], one)) drawPenWithin(ink, values[i], pixels);
    }
    rasterStrokes_ = finished;
    rasterValues_ = std::move(values);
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
