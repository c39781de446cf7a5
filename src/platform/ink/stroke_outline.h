#pragma once

#include <QPointF>

#include <vector>

// Our own freehand stroke outliner: a centre line of pressure-sampled points
// becomes the polygon of a smooth, pressure-thinned stroke with round caps.
// Linear in the number of points.
namespace platform::ink {

struct InkPoint {
    double x = 0;
    double y = 0;
    double pressure = 0.5;
};

struct OutlineOptions {
    double size = 3;         // diameter at pressure 0.5
    double thinning = 0.6;   // how strongly pressure changes the width, 0 … 1
    double smoothing = 0.5;  // share of the size under which side points merge
    double streamline = 0.4; // how strongly each point is pulled to the previous one
    bool simulatePressure = false;  // derive pressure from speed instead of the points
    bool complete = true;    // the stroke has ended: its last point is always kept
};

// The centre line after streamlining and merging, with the pressure each point
// is drawn with; the outline is built around exactly these points.
[[nodiscard]] std::vector<InkPoint> streamlineStroke(const std::vector<InkPoint>& points, const OutlineOptions& options);

// The radius a pressure gives, never below the floor.
[[nodiscard]] double strokeRadius(double pressure, const OutlineOptions& options);
[[nodiscard]] double minimumStrokeRadius(const OutlineOptions& options);
[[nodiscard]] double maximumStrokeRadius(const OutlineOptions& options);

// The closed polygon: the left side, the end cap, the right side reversed,
// the start cap. Fewer than two points means the caller draws a dot.
[[nodiscard]] std::vector<QPointF> outlineStroke(const std::vector<InkPoint>& points, const OutlineOptions& options);

}  // namespace platform::ink
