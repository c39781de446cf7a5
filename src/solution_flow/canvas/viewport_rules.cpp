/*
 * Computes where the canvas's transform should go: zooming, fitting, clamping and bringing a
 * rectangle into view. Most rules map a scene rectangle into viewport units with mapRect, work out
 * a shift for each axis and add it to the translation, which applies after scaling and so takes
 * viewport units directly. Tiled rules work at scale 1 with x fixed at 0, while the free ones keep
 * the current scale. The functions hold no state, and many return their input when no real
 * movement is needed.
 */
#include "solution_flow/canvas/viewport_rules.h"

#include <algorithm>
#include <cmath>

namespace solution_flow::canvas {

namespace {

// One axis of the fit-padding clamp: a span longer than the limits must
// cover them, a shorter one must lie inside.
double axisShift(double start, double end, double lo, double hi) {
    // With limits 0 to 100, a span of 20 to 180 moves by -20 so that no gap is left at the start.
    if (end - start > hi - lo) {
        if (start > lo) return lo - start;
        if (end < hi) return hi - end;
        return 0;
    }
    if (start < lo) return lo - start;
    if (end > hi) return hi - end;
    return 0;
}

// One axis of centreing: too long aligns an edge, else centres.
double centerShift(double start, double end, double spanStart, double spanLength) {
    // A span of 100 to 140 in a window of 0 to 100 moves by -70, to 30 to 70.
    const double length = end - start;
    const double spanEnd = spanStart + spanLength;
    if (length > spanLength) {
        if (start > spanStart) return spanStart - start;
        if (end < spanEnd) return spanEnd - end;
        return 0;
    }
    return spanStart + (spanLength - length) / 2 - start;
}

// One axis of revealing: the least movement that shows the span.
double revealShift(double start, double end, double spanStart, double spanLength) {
    const double length = end - start;
    const double spanEnd = spanStart + spanLength;
    if (length > spanLength) {
        if (start > spanStart) return spanStart - start;
        if (end < spanEnd) return spanEnd - end;
        return 0;
    }
    // A span of 90 to 130 in a window of 0 to 100 moves by -30, just far enough to show its end.
    if (start < spanStart) return spanStart - start;
    if (end > spanEnd) return spanEnd - end;
    return 0;
}

// How much of a rectangle's height must stay on screen: all of it, up to half the viewport. In a
// viewport 600 high, a 50-high card keeps 50 and a 900-high one keeps 300.
double keepFor(double height, double viewportHeight) {
    if (height <= 0 || viewportHeight <= 0) return 0;
    return std::min(height, viewportHeight / 2);
}

// How far the rectangle falls short of showing `keep`, past either the top or the bottom edge; 0
// when the rule is met.
double overflowOf(const QRectF& placed, double keep, double H) {
    return std::max({keep - placed.bottom(), placed.top() - (H - keep), 0.0});
}

}  // namespace

QMarginsF fitPadding() { return {24, 56, 24, 96}; }

bool hasArea(QSizeF viewport) { return viewport.width() > 0 && viewport.height() > 0; }

// The scale must be positive as well as finite because zoomAboutPoint and overhangMargins divide
// by it.
bool isUsableTransform(const Transform4& t) {
    for (const double e : t.entries())
        if (!std::isfinite(e)) return false;
    return t.scale() > 0;
}

QRectF mapRect(const Transform4& t, const QRectF& r) {
    const double s = t.scale();
    return {r.x() * s + t.translateX(), r.y() * s + t.translateY(), r.width() * s, r.height() * s};
}

Transform4 withTranslation(const Transform4& t, double x, double y) {
    auto out = t;
    out.setEntry(12, x);
    out.setEntry(13, y);
    out.setEntry(14, 0);
    return out;
}

Transform4 scaledTransform(double scale, double x, double y) { return Transform4::scaleTranslate(scale, x, y, 0); }

bool matricesEqual(const Transform4& a, const Transform4& b, double tolerance) {
    // The negated comparison makes a NaN entry count as different, even from another NaN.
    for (int i = 0; i < 16; ++i)
        if (!(std::abs(a.entry(i) - b.entry(i)) <= tolerance)) return false;
    return true;
}

// One notch down (120) divides the scale by 1.2 and one notch up multiplies it, so equal turns up
// and down cancel out.
double wheelZoomFactor(double dy) { return dy == 0 ? 1 : std::pow(1.2, -dy / 120); }

Transform4 zoomAboutPoint(const Transform4& t, QPointF p, double factor, double minScale, double maxScale) {
    if (!isUsableTransform(t) || !std::isfinite(factor)) return t;
    const double s = t.scale();
    // std::clamp needs ordered bounds, so the minimum wins when the maximum lies below it.
    const double next = std::clamp(factor * s, minScale, std::max(minScale, maxScale));
    if (std::abs(next - s) < 0.0001) return t;
    // Keeps the scene point under `p` in place: going from scale 1 and x 0 to scale 2 about x 100
    // gives -100, and 100 * 2 - 100 is 100 again.
    return scaledTransform(next, p.x() - (p.x() - t.translateX()) / s * next,
                           p.y() - (p.y() - t.translateY()) / s * next);
}

double fitScale(const QRectF& rect, QSizeF viewport) {
    if (!hasArea(viewport)) return 1;
    // The cap of 1 means fitting shrinks but never enlarges. An 800 by 2000 rectangle in a 400 by
    // 500 viewport gives 0.25, where coverScale gives 0.5. The floor of 1 on each side avoids
    // dividing by zero.
    return std::min({viewport.width() / std::max(rect.width(), 1.0), viewport.height() / std::max(rect.height(), 1.0),
                     1.0});
}

double coverScale(const QRectF& rect, QSizeF viewport) {
    return std::max(viewport.width() / std::max(rect.width(), 1.0), viewport.height() / std::max(rect.height(), 1.0));
}

Transform4 clampTiled(const QRectF& rect, const Transform4& t, QSizeF viewport) {
    double y = t.translateY();
    if (hasArea(viewport) && std::isfinite(y)) {
        const double H = viewport.height();
        if (rect.height() > H) {
            // For a rectangle from 0 to 1000 in a viewport 600 high, y stays within -400 to 0, so
            // neither end pulls away from its edge.
            y = std::clamp(y, H - rect.bottom(), -rect.top());
        } else {
            if (rect.top() + y < 0) y = -rect.top();
            else if (rect.bottom() + y > H) y = H - rect.bottom();
        }
    }
    if (!std::isfinite(y)) y = 0;
    return Transform4::translation(0, y, 0);
}

Transform4 clampWithFitPadding(const QRectF& rect, const Transform4& t, QSizeF viewport) {
    if (!hasArea(viewport)) return t;
    const double W = viewport.width();
    const double H = viewport.height();
    const QRectF o = mapRect(t, rect);
    const auto pad = fitPadding();
    // Content that fills an axis, within one unit, is held to the bare viewport edges; smaller
    // content is held to the padded ones. At a width of 400 the padded limits are 24 and 376, so
    // content 380 wide must still cover that span.
    const bool wide = o.width() >= W - 1;
    const bool tall = o.height() >= H - 1;
    const double dx = axisShift(o.left(), o.right(), wide ? 0 : pad.left(), wide ? W : W - pad.right());
    const double dy = axisShift(o.top(), o.bottom(), tall ? 0 : pad.top(), tall ? H : H - pad.bottom());
    auto out = t;
    out.setEntry(12, t.translateX() + dx);
    out.setEntry(13, t.translateY() + dy);
    return out;
}

Transform4 keepAcrossInView(const QRectF& rect, const Transform4& t, QSizeF viewport) {
    if (!hasArea(viewport) || rect.isEmpty() || !isUsableTransform(t)) return t;
    const QRectF o = mapRect(t, rect);
    if (!std::isfinite(o.left()) || !std::isfinite(o.right())) return t;
    const auto pad = fitPadding();
    double lo = pad.left();
    double hi = viewport.width() - pad.right();
    // The side padding leaves nothing usable in a viewport narrower than 49, so the whole width is
    // used instead.
    if (hi - lo < 1) {
        lo = 0;
        hi = viewport.width();
    }
    // Goes negative when the content is wholly outside, which makes `missing` large enough to
    // bring it back in.
    const double shown = std::min(o.right(), hi) - std::max(o.left(), lo);
    const double wanted = std::min(o.width(), hi - lo);
    const double missing = wanted - shown;
    if (missing < 0.01) return t;
    double dx = 0;
    // Capping at `missing` stops wide content from moving too far: between limits 24 and 376,
    // content at 300 to 900 moves by -276 to start at 24, not by -524.
    if (o.right() > hi) dx = -std::min(o.right() - hi, missing);
    else if (o.left() < lo) dx = std::min(lo - o.left(), missing);
    return withTranslation(t, t.translateX() + dx, t.translateY());
}

Transform4 keepRectVisible(const QRectF& rect, const Transform4& t, QSizeF viewport,
                           const std::optional<Transform4>& from) {
    const double H = viewport.height();
    if (!(H > 0) || rect.isEmpty() || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) ||
        !std::isfinite(rect.width()) || !std::isfinite(rect.height()))
        return t;
    const QRectF o = mapRect(t, rect);
    const double keep = keepFor(o.height(), H);
    const auto ruleWithout = [&] {
        if (o.bottom() < keep) return keep - o.bottom();
        if (o.top() > H - keep) return (H - keep) - o.top();
        return 0.0;
    };
    double shift = 0;
    if (from) {
        const QRectF f = mapRect(*from, rect);
        const double overflowNow = overflowOf(o, keep, H);
        const double overflowFrom = overflowOf(f, keepFor(f.height(), H), H);
        if (overflowNow <= overflowFrom + 0.01) return t;
        // An overflow already present in `from` is tolerated but may not grow. If 100 must stay
        // visible and `from` showed 40, a move that leaves 20 is pushed back by 20, to 40 again.
        if (overflowFrom > 0.01) {
            if (o.bottom() < keep) shift = (keep - overflowFrom) - o.bottom();
            else shift = (H - keep + overflowFrom) - o.top();
        } else {
            shift = ruleWithout();
        }
    } else {
        shift = ruleWithout();
    }
    if (std::abs(shift) < 0.01) return t;
    auto out = t;
    out.setEntry(13, t.translateY() + shift);
    return out;
}

Transform4 centerHorizontallyOn(const QRectF& rect, const Transform4& t, QSizeF viewport) {
    auto out = t;
    out.setEntry(12, viewport.width() / 2 - rect.center().x() * t.scale());
    return out;
}

Transform4 coverViewport(const QRectF& sceneRect, const Transform4& t, QSizeF viewport, const QRectF& focusRect) {
    if (!hasArea(viewport)) return t;
    const double W = viewport.width();
    const double H = viewport.height();
    auto base = t;
    // Centring on the focus comes first and the edge shifts below may undo part of it, so covering
    // the viewport takes priority. A focus rectangle half a unit or less on a side is ignored.
    if (focusRect.width() > 0.5 && focusRect.height() > 0.5) {
        const double s = t.scale();
        base = withTranslation(t, W / 2 - focusRect.center().x() * s, H / 2 - focusRect.center().y() * s);
    }
    const QRectF o = mapRect(base, sceneRect);
    double dx = 0, dy = 0;
    if (o.left() > 0) dx = -o.left();
    else if (o.right() < W) dx = W - o.right();
    if (o.top() > 0) dy = -o.top();
    else if (o.bottom() < H) dy = H - o.bottom();
    if (std::abs(dx) < 0.01 && std::abs(dy) < 0.01) return base;
    return withTranslation(base, base.translateX() + dx, base.translateY() + dy);
}

bool coversViewport(const QRectF& rect, const Transform4& t, QSizeF viewport) {
    if (!hasArea(viewport)) return true;
    const QRectF o = mapRect(t, rect);
    return o.left() <= 1 && o.right() >= viewport.width() - 1 && o.top() <= 1 && o.bottom() >= viewport.height() - 1;
}

Transform4 clampKeepingFocus(const QRectF& focusRect, const Transform4& t, const QRectF& rect, QSizeF viewport,
                             const std::optional<Transform4>& from) {
    auto a = clampWithFitPadding(rect, t, viewport);
    auto d = keepRectVisible(focusRect, a, viewport, from);
    // Keeping the focus visible may have opened a gap, so the padding clamp runs once more; the
    // focus rule still goes last and wins any conflict.
    if (!coversViewport(rect, d, viewport))
        d = keepRectVisible(focusRect, clampWithFitPadding(rect, d, viewport), viewport, from);
    // Content narrower than the viewport keeps its horizontal position; only the vertical result
    // is taken over.
    if (mapRect(t, rect).width() < viewport.width() - 1) a = t;
    if (std::abs(a.translateX() - t.translateX()) < 0.01 && std::abs(d.translateY() - t.translateY()) < 0.01)
        return t;
    auto out = t;
    out.setEntry(12, a.translateX());
    out.setEntry(13, d.translateY());
    return out;
}

namespace {

using AxisShift = double (*)(double start, double end, double spanStart, double spanLength);

// The translation that brings `rect` into view: free, both axes (centred
// across, `vertical` down); tiled, in scene units and vertically only, where
// an unchanged target is still a target when `tiledAlwaysMoves`.
std::optional<Transform4> shiftToShow(bool free, const QRectF& rect, const Transform4& current, QSizeF viewport,
                                      const QMarginsF& insets, AxisShift vertical, bool tiledAlwaysMoves) {
    // Insets larger than the viewport would give a negative span, hence the floor of 1.
    const double spanX = std::max(viewport.width() - insets.left() - insets.right(), 1.0);
    const double spanY = std::max(viewport.height() - insets.top() - insets.bottom(), 1.0);
    if (free) {
        const QRectF o = mapRect(current, rect);
        const double dx = centerShift(o.left(), o.right(), insets.left(), spanX);
        const double dy = vertical(o.top(), o.bottom(), insets.top(), spanY);
        if (dx == 0 && dy == 0) return std::nullopt;
        return withTranslation(current, current.translateX() + dx, current.translateY() + dy);
    }
    const double y = current.translateY();
    const double top = rect.top() + y;
    const double dy = vertical(top, top + rect.height(), insets.top(), spanY);
    // Tiled centring returns a target even when nothing moves, while tiled revealing returns none
    // if the span is already in view.
    if (dy == 0 && !tiledAlwaysMoves) return std::nullopt;
    return Transform4::translation(0, y + dy, 0);
}

}  // namespace

std::optional<Transform4> centerRectTarget(bool free, const QRectF& rect, const Transform4& current, QSizeF viewport,
                                           const QMarginsF& insets) {
    return shiftToShow(free, rect, current, viewport, insets, centerShift, true);
}

std::optional<Transform4> revealRectTarget(bool free, const QRectF& rect, const Transform4& current, QSizeF viewport,
                                           const QMarginsF& insets) {
    return shiftToShow(free, rect, current, viewport, insets, revealShift, false);
}

OverhangMargins overhangMargins(const QRectF& scrollRect, const Transform4& t, QSizeF viewport) {
    if (!isUsableTransform(t) || !hasArea(viewport)) return {};
    const double s = t.scale();
    const QRectF o = mapRect(t, scrollRect);
    // Dividing by the scale turns the empty strips around the content into scene units: a gap of
    // 100 at scale 0.5 is 200.
    return {std::max(o.left(), 0.0) / s, std::max(o.top(), 0.0) / s, std::max(viewport.width() - o.right(), 0.0) / s,
            std::max(viewport.height() - o.bottom(), 0.0) / s};
}

}  // namespace solution_flow::canvas
