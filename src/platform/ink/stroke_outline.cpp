#include "platform/ink/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ink {

namespace {

// Points closer than this share of the size add nothing but noise.
constexpr double mergeShare = 0.1;
// How far the drawn pressure moves towards a point's own pressure, and
// towards the pressure that the speed suggests.
constexpr double ownPressureEasing = 0.6;
constexpr double simulatedPressureEasing = 0.3;
constexpr double absoluteRadiusFloor = 0.25;
// Points on each cap and on the outer side of a sharp turn.
constexpr int capSteps = 8;
// Turns sharper than this (the cosine between the two directions) get a
// round join on their outer side, so the outline does not fold.
constexpr double sharpTurnCosine = 0.0;
// A side point near the side's last one is dropped only while the line has
// turned less than this (the cosine, about 15°) since that point was kept:
// the chord over a dropped corner would otherwise cut inside the centre line.
constexpr double gentleTurnCosine = 0.966;

struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double length(Vec a) { return std::hypot(a.x, a.y); }
Vec leftNormal(Vec d) { return {-d.y, d.x}; }

Vec unit(Vec a, Vec fallback) {
    const auto l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : fallback;
}

Vec at(const InkPoint& p) { return {p.x, p.y}; }
QPointF toPoint(Vec v) { return {v.x, v.y}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The points of the arc around `centre` from direction `from` to direction
// `to`, turning the short way, without its two ends.
void appendArc(std::vector<QPointF>& out, Vec centre, double radius, Vec from, Vec to, int steps) {
    const auto start = std::atan2(from.y, from.x);
    const auto sweep = std::atan2(cross(from, to), dot(from, to));
    for (int i = 1; i < steps; ++i) {
        const auto angle = start + sweep * i / steps;
        out.push_back(toPoint(centre + Vec{std::cos(angle), std::sin(angle)} * radius));
    }
}

// Half a turn around `centre`, from direction `from`, clockwise in screen
// terms (the same way for both caps), without its two ends.
void appendCap(std::vector<QPointF>& out, Vec centre, double radius, Vec from) {
    const auto start = std::atan2(from.y, from.x);
    for (int i = 1; i < capSteps; ++i) {
        const auto angle = start - std::numbers::pi * i / capSteps;
        out.push_back(toPoint(centre + Vec{std::cos(angle), std::sin(angle)} * radius));
    }
}

// One side of the outline, with the direction the line had where the side
// last took a point.
struct Side {
    std::vector<QPointF> points;
    Vec keptDirection{1, 0};
};

// Appends a side point unless it lies nearer than `minGap` to the side's
// previous one while the line has hardly turned since; `keep` forces it in.
void appendSide(Side& side, Vec point, Vec direction, double minGap, bool keep) {
    if (!keep && !side.points.empty() && dot(side.keptDirection, direction) >= gentleTurnCosine) {
        const auto& last = side.points.back();
        if (std::hypot(point.x - last.x(), point.y - last.y()) < minGap) {
            return;
        }
    }
    side.points.push_back(toPoint(point));
    side.keptDirection = direction;
}

}  // namespace

double minimumStrokeRadius(const OutlineOptions& options) {
    return std::max(absoluteRadiusFloor, options.size * (0.5 - clamp01(options.thinning) * 0.5));
}

double maximumStrokeRadius(const OutlineOptions& options) {
    return std::max(absoluteRadiusFloor, options.size * (0.5 + clamp01(options.thinning) * 0.5));
}

double strokeRadius(double pressure, const OutlineOptions& options) {
    const auto r = options.size * (0.5 - clamp01(options.thinning) * (0.5 - clamp01(pressure)));
    return std::max(absoluteRadiusFloor, r);
}

std::vector<InkPoint> streamlineStroke(const std::vector<InkPoint>& points, const OutlineOptions& options) {
    std::vector<InkPoint> out;
    if (points.empty()) {
        return out;
    }
    out.reserve(points.size());
    const auto pull = 1.0 - std::clamp(options.streamline, 0.0, 0.99);
    const auto mergeDistance = options.size * mergeShare;
    const auto size = std::max(options.size, 1e-6);
    auto first = points.front();
    first.pressure = options.simulatePressure ? 0.5 : clamp01(first.pressure);
    out.push_back(first);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& raw = points[i];
        const auto& previous = out.back();
        const Vec pulled = at(previous) + (at(raw) - at(previous)) * pull;
        const auto distance = length(pulled - at(previous));
        const bool isLast = i + 1 == points.size();
        if (distance < mergeDistance && !(isLast && options.complete)) {
            continue;
        }
        double pressure;
        if (options.simulatePressure) {
            // Faster is thinner: the target falls from 1 at rest towards 0.
            const auto target = 1.0 / (1.0 + distance / size);
            pressure = previous.pressure + (target - previous.pressure) * simulatedPressureEasing;
        } else {
            pressure = previous.pressure + (clamp01(raw.pressure) - previous.pressure) * ownPressureEasing;
        }
        out.push_back({pulled.x, pulled.y, clamp01(pressure)});
    }
    return out;
}

std::vector<QPointF> outlineStroke(const std::vector<InkPoint>& points, const OutlineOptions& options) {
    const auto line = streamlineStroke(points, options);
    const auto n = line.size();
    if (n < 2) {
        return {};
    }
    const auto minGap = std::max(0.0, options.smoothing) * options.size;

    // Unit direction of each segment; a zero-length one takes its neighbour's.
    std::vector<Vec> directions(n - 1);
    Vec lastDirection{1, 0};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        lastDirection = unit(at(line[i + 1]) - at(line[i]), lastDirection);
        directions[i] = lastDirection;
    }

    Side left;
    Side right;
    left.points.reserve(n + capSteps);
    right.points.reserve(n + capSteps);
    std::vector<double> radii(n);
    for (std::size_t i = 0; i < n; ++i) {
        radii[i] = strokeRadius(line[i].pressure, options);
    }

    for (std::size_t i = 0; i < n; ++i) {
        const Vec p = at(line[i]);
        const auto r = radii[i];
        const bool end = i == 0 || i + 1 == n;
        const Vec in = directions[i == 0 ? 0 : i - 1];
        const Vec out = directions[i + 1 == n ? n - 2 : i];
        const Vec nIn = leftNormal(in);
        const Vec nOut = leftNormal(out);
        if (!end && dot(in, out) < sharpTurnCosine) {
            // A sharp turn: a round join on the outer side, one point inside.
            const Vec inner = unit(nIn + nOut, in * -1.0);
            if (cross(in, out) < 0) {
                appendSide(left, p + nIn * r, out, 0, true);
                appendArc(left.points, p, r, nIn, nOut, capSteps);
                appendSide(left, p + nOut * r, out, 0, true);
                appendSide(right, p - inner * r, out, 0, true);
            } else {
                appendSide(right, p - nIn * r, out, 0, true);
                appendArc(right.points, p, r, nIn * -1.0, nOut * -1.0, capSteps);
                appendSide(right, p - nOut * r, out, 0, true);
                appendSide(left, p + inner * r, out, 0, true);
            }
            continue;
        }
        const Vec normal = leftNormal(unit(in + out, in));
        appendSide(left, p + normal * r, out, minGap, end);
        appendSide(right, p - normal * r, out, minGap, end);
    }

    std::vector<QPointF> polygon;
    polygon.reserve(left.points.size() + right.points.size() + 2 * capSteps);
    polygon.insert(polygon.end(), left.points.begin(), left.points.end());
    const Vec endNormal = leftNormal(directions.back());
    appendCap(polygon, at(line.back()), radii.back(), endNormal);
    polygon.insert(polygon.end(), right.points.rbegin(), right.points.rend());
    const Vec startNormal = leftNormal(directions.front());
    appendCap(polygon, at(line.front()), radii.front(), startNormal * -1.0);
    return polygon;
}

}  // namespace platform::ink
