/*
 * Builds a branch line's path from arcs and straight runs, and cuts it into the pieces to stroke.
 * branchLinePath() gives the contours in the line box's coordinates, translated() moves them, and
 * strokedContours() returns them whole or as dashes. Cutting works by distance along a contour,
 * which lets arcs and lines share the same dash code.
 */
#include "spectrum_editor/views/mindmap/layout/branch_line_geometry.h"

#include <cmath>
#include <numbers>

namespace mindmap::layout {

namespace {

constexpr double kElbowRadius = 10;
constexpr double kPi = std::numbers::pi;

double degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

double ArcContour::length() const { return std::abs(sweep) * radius; }

QPointF ArcContour::pointAt(double distance) const {
    // Distance is positive along the contour whichever way it turns, so the sweep's sign supplies
    // the direction. A radius of 0 skips the division and yields the centre.
    const double direction = sweep < 0 ? -1.0 : 1.0;
    const double angle = radius > 0 ? startAngle + direction * distance / radius : startAngle;
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

QRectF ArcContour::boundingSquare() const {
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// Angles here grow clockwise on screen because y points down, while Qt's arc angles grow
// counter-clockwise, hence the negation: a start of -π becomes 180 degrees.
double ArcContour::qtStartDegrees() const { return -degrees(startAngle); }

double ArcContour::qtSweepDegrees() const { return -degrees(sweep); }

// Both distances count from this arc's start and are not clamped, so the caller keeps them within
// length().
ArcContour ArcContour::piece(double from, double to) const {
    const double direction = sweep < 0 ? -1.0 : 1.0;
    ArcContour part = *this;
    if (radius <= 0) return part;
    part.startAngle = startAngle + direction * from / radius;
    part.sweep = direction * (to - from) / radius;
    return part;
}

double LineContour::length() const { return std::hypot(to.x() - from.x(), to.y() - from.y()); }

QPointF LineContour::pointAt(double distance) const {
    const double total = length();
    if (total <= 0) return from;
    return from + (to - from) * (distance / total);
}

LineContour LineContour::piece(double start, double stop) const { return {pointAt(start), pointAt(stop)}; }

double lengthOf(const Contour& contour) {
    return std::visit([](const auto& c) { return c.length(); }, contour);
}

Contour pieceOf(const Contour& contour, double from, double to) {
    return std::visit([&](const auto& c) -> Contour { return c.piece(from, to); }, contour);
}

Contour translated(const Contour& contour, QPointF by) {
    if (const auto* arc = std::get_if<ArcContour>(&contour)) {
        auto moved = *arc;
        moved.centre += by;
        return moved;
    }
    const auto& line = std::get<LineContour>(contour);
    return LineContour{line.from + by, line.to + by};
}

BranchLinePath BranchLinePath::translated(QPointF by) const {
    BranchLinePath moved;
    moved.contours.reserve(contours.size());
    // Qualified because the member function of the same name hides the free one.
    for (const auto& contour : contours) moved.contours.push_back(mindmap::layout::translated(contour, by));
    return moved;
}

BranchLinePath branchLinePath(BranchLinePosition position, QSizeF box) {
    const double w = box.width();
    const double midY = box.height() / 2;
    // The run follows the box's height but the elbows below use fixed y values, so they join only
    // in a box 20 high, where midY is 10.
    const LineContour run{QPointF(kElbowRadius, midY), QPointF(w, midY)};
    switch (position) {
    case BranchLinePosition::first:
        // From the trunk at (0, 20) up and to the right, ending level at (10, 10).
        return {{ArcContour{QPointF(kElbowRadius, 20), kElbowRadius, -kPi, kPi / 2}, run}};
    case BranchLinePosition::last:
        // From (10, 10) back to the trunk, ending at its bottom end (0, 0).
        return {{ArcContour{QPointF(kElbowRadius, 0), kElbowRadius, -3 * kPi / 2, kPi / 2}, run}};
    case BranchLinePosition::middle:
        break;
    }
    return {{LineContour{QPointF(0, midY), QPointF(w, midY)}}};
}

std::vector<DashPiece> dashPieces(double length) {
    std::vector<DashPiece> pieces;
    // Written as a negation so that NaN is refused too; an infinite length would never end the
    // loop below.
    if (!(length > 0) || !std::isfinite(length)) return pieces;
    // Multiples of the period rather than a running sum, so that long runs
    // accumulate no rounding.
    for (long k = 0;; ++k) {
        const double from = double(k) * (kDashLength + kDashGap);
        if (from >= length) break;
        // The last dash is cut at the contour's end, so no piece reaches past it.
        pieces.push_back({from, std::min(from + kDashLength, length)});
    }
    return pieces;
}

std::vector<Contour> strokedContours(const BranchLinePath& path, MindmapBranchLineStyle style) {
    if (style == MindmapBranchLineStyle::solid) return path.contours;
    std::vector<Contour> dashes;
    // The dash pattern restarts on each contour, so the straight run begins with a dash wherever
    // the elbow's pattern stopped.
    for (const auto& contour : path.contours) {
        for (const auto& piece : dashPieces(lengthOf(contour))) dashes.push_back(pieceOf(contour, piece.from, piece.to));
    }
    return dashes;
}

}  // namespace mindmap::layout
