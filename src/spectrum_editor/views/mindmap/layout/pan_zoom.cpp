#include "spectrum_editor/views/mindmap/layout/pan_zoom.h"

#include <algorithm>
#include <cmath>

namespace mindmap::layout {

namespace {

// One axis of the pan rule: the translation that keeps the visible span of
// the map inside [-margin, length + margin].
double clampAxis(double translation, double scale, double length, double viewport, double margin) {
    const double visible = viewport / scale;
    const double boundary = length + 2 * margin;
    if (visible > boundary) return 0;  // smaller than the viewport: keep the start edge
    const double start = std::clamp(-translation / scale, -margin, length + margin - visible);
    return -start * scale;
}

}  // namespace

double minimumMapScale(QSizeF map, QSizeF viewport) {
    // Until both have a size there is nothing to fit, and no zooming out.
    if (!(viewport.width() > 0 && viewport.height() > 0)) return 1.0;
    double fit = 1.0;
    bool any = false;
    if (map.width() > 0) {
        fit = viewport.width() / map.width();
        any = true;
    }
    if (map.height() > 0) {
        fit = any ? std::min(fit, viewport.height() / map.height()) : viewport.height() / map.height();
        any = true;
    }
    if (!any || !std::isfinite(fit) || fit <= 0) return 1.0;
    return std::min(1.0, fit / 4);
}

void PanZoom::setSizes(QSizeF map, QSizeF viewport) {
    map_ = map;
    viewport_ = viewport;
    minimumScale_ = minimumMapScale(map, viewport);
    setTransform(transform_);
}

void PanZoom::zoomAbout(QPointF viewPoint, double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double scale = std::clamp(transform_.scale * factor, minimumScale_, maximumScale());
    const QPointF mapPoint = transform_.toMap(viewPoint);
    transform_.scale = scale;
    transform_.translation = viewPoint - mapPoint * scale;
    clampTranslation();
}

void PanZoom::panBy(QPointF viewDelta) {
    transform_.translation += viewDelta;
    clampTranslation();
}

void PanZoom::setTransform(const ViewTransform& transform) {
    transform_ = transform;
    if (!std::isfinite(transform_.scale)) transform_.scale = 1.0;
    transform_.scale = std::clamp(transform_.scale, minimumScale_, maximumScale());
    clampTranslation();
}

void PanZoom::clampTranslation() {
    auto& t = transform_.translation;
    t.setX(clampAxis(t.x(), transform_.scale, map_.width(), viewport_.width(), margin_));
    t.setY(clampAxis(t.y(), transform_.scale, map_.height(), viewport_.height(), margin_));
}

}  // namespace mindmap::layout
