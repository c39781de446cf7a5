#pragma once

#include "spectrum_editor/views/mindmap/layout/branch_line.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <variant>
#include <vector>

namespace mindmap::layout {

// A circular arc. Angles are in radians from the positive x axis towards the
// positive y axis, that is clockwise on screen; a positive sweep turns
// clockwise. Qt's arc calls count degrees the other way round, so the painter
// takes `qtStartDegrees()` and `qtSweepDegrees()`, and must start the contour
// with `arcMoveTo` (a plain `arcTo` first joins the current point, (0, 0), to
// the arc's start with a stray line).
struct ArcContour {
    QPointF centre;
    double radius = 0;
    double startAngle = 0;
    double sweep = 0;

    [[nodiscard]] double length() const;
    [[nodiscard]] QPointF pointAt(double distance) const;
    [[nodiscard]] QPointF start() const { return pointAt(0); }
    [[nodiscard]] QPointF end() const { return pointAt(length()); }
    [[nodiscard]] QRectF boundingSquare() const;
    [[nodiscard]] double qtStartDegrees() const;
    [[nodiscard]] double qtSweepDegrees() const;
    // The part of the arc from `from` to `to` along it.
    [[nodiscard]] ArcContour piece(double from, double to) const;

    friend bool operator==(const ArcContour&, const ArcContour&) = default;
};

struct LineContour {
    QPointF from;
    QPointF to;

    [[nodiscard]] double length() const;
    [[nodiscard]] QPointF pointAt(double distance) const;
    [[nodiscard]] QPointF start() const { return from; }
    [[nodiscard]] QPointF end() const { return to; }
    [[nodiscard]] LineContour piece(double from, double to) const;

    friend bool operator==(const LineContour&, const LineContour&) = default;
};

using Contour = std::variant<ArcContour, LineContour>;

[[nodiscard]] double lengthOf(const Contour& contour);
[[nodiscard]] Contour pieceOf(const Contour& contour, double from, double to);
[[nodiscard]] Contour translated(const Contour& contour, QPointF by);

// The path of a branch line in a box of `box` size with its origin at the top
// left: each contour starts where the pen is put down.
struct BranchLinePath {
    std::vector<Contour> contours;

    [[nodiscard]] BranchLinePath translated(QPointF by) const;
};

// The straight run through the middle of the box, or for the first and last
// child an elbow: a quarter circle of radius 10 out of the trunk at x = 0 and
// then the run from x = 10 to the right edge.
[[nodiscard]] BranchLinePath branchLinePath(BranchLinePosition position, QSizeF box = kBranchLineSize);

inline constexpr double kDashLength = 5;
inline constexpr double kDashGap = 4;

// One dash along a contour, as distances from the contour's start.
struct DashPiece {
    double from = 0;
    double to = 0;

    friend bool operator==(const DashPiece&, const DashPiece&) = default;
};

// The dashes of a contour `length` long: every 9 from its start, each 5 long
// or up to the end. Every contour starts with a dash of its own.
[[nodiscard]] std::vector<DashPiece> dashPieces(double length);

// What a stroke of `style` draws of `path`: the contours themselves, or each
// contour's dashes as contours of their own.
[[nodiscard]] std::vector<Contour> strokedContours(const BranchLinePath& path, MindmapBranchLineStyle style);

}  // namespace mindmap::layout
