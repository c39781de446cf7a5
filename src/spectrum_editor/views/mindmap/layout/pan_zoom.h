#pragma once

#include <QPointF>
#include <QSizeF>

namespace mindmap::layout {

// Scale then translate: a map point p shows at p × scale + translation.
struct ViewTransform {
    double scale = 1;
    QPointF translation;

    [[nodiscard]] QPointF toView(QPointF mapPoint) const { return mapPoint * scale + translation; }
    [[nodiscard]] QPointF toMap(QPointF viewPoint) const { return (viewPoint - translation) / scale; }

    friend bool operator==(const ViewTransform&, const ViewTransform&) = default;
};

// The smallest scale the map may be zoomed out to: a quarter of the scale at
// which the whole padded map fits the viewport, never above 1.0. Zooming out
// without limit would, in floating point, make the transform singular long
// before the scale reaches 0: pointer mapping and hit tests would fail, the
// map would vanish, and zooming back would take thousands of steps.
[[nodiscard]] double minimumMapScale(QSizeF map, QSizeF viewport);

// The pan and zoom of a map in a viewport. The map starts at identity, with
// its top-left at the viewport's top-left; the scale stays between the floor
// and 1.0; panning keeps the visible area inside the map grown by the boundary
// margin, and in an axis where that area is smaller than the viewport the map
// keeps its start edge there.
class PanZoom {
public:
    explicit PanZoom(double boundaryMargin = 16) : margin_(boundaryMargin) {}

    // The map or the viewport changed size: the floor is worked out again and
    // the transform brought back within its limits.
    void setSizes(QSizeF map, QSizeF viewport);
    // Multiplies the scale by `factor`, keeping the map point under `viewPoint` there.
    void zoomAbout(QPointF viewPoint, double factor);
    void panBy(QPointF viewDelta);
    // Takes `transform` as near as the limits allow.
    void setTransform(const ViewTransform& transform);

    [[nodiscard]] const ViewTransform& transform() const { return transform_; }
    [[nodiscard]] double minimumScale() const { return minimumScale_; }
    [[nodiscard]] static constexpr double maximumScale() { return 1.0; }

private:
    void clampTranslation();

    double margin_;
    QSizeF map_;
    QSizeF viewport_;
    double minimumScale_ = 1.0;
    ViewTransform transform_;
};

}  // namespace mindmap::layout
