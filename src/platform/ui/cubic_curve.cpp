#include "platform/ui/cubic_curve.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

double CubicCurve::at(double t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // x(s) and y(s) of the Bézier from (0,0) over the two points to (1,1).
    const auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    const auto slope = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
    };
    // Newton's steps from s = t; halving where the slope is too flat.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(x1_, x2_, s) - t;
        if (std::abs(error) < 1e-7) return bezier(y1_, y2_, s);
        const double d = slope(x1_, x2_, s);
        if (std::abs(d) < 1e-6) break;
        s = std::clamp(s - error / d, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    s = t;
    for (int i = 0; i < 40; ++i) {
        const double x = bezier(x1_, x2_, s);
        if (std::abs(x - t) < 1e-7) break;
        (x < t ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(y1_, y2_, s);
}

}  // namespace platform::ui
