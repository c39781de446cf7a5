#pragma once

namespace platform::ui {

// A cubic Bézier timing curve from (0, 0) to (1, 1) given by its two
// control points, as CSS writes cubic-bezier(x1, y1, x2, y2); the x values
// are clamped into 0..1 so that the curve is a function of time. An
// animation runs linearly and its value is read through at(): the kit's
// named curves have no such shape.
class CubicCurve {
public:
    constexpr CubicCurve(double x1, double y1, double x2, double y2)
        : x1_(x1 < 0 ? 0 : x1 > 1 ? 1 : x1), y1_(y1), x2_(x2 < 0 ? 0 : x2 > 1 ? 1 : x2), y2_(y2) {}
    // The share of the way at progress t (0..1).
    [[nodiscard]] double at(double t) const;

private:
    double x1_;
    double y1_;
    double x2_;
    double y2_;
};

}  // namespace platform::ui
