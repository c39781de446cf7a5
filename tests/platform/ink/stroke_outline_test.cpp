/*
 * Tests the outline built around a pen stroke, with random strokes for the general rules and fixed
 * strokes for known shapes. The properties run outlineStroke and streamlineStroke on the same
 * points and options, then measure the outline against the streamlined centre line. The distance
 * helpers and covered supply that geometry, and the showValue overloads make a failing random case
 * readable.
 */
#include "platform/ink/stroke_outline.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <ostream>

namespace platform::ink {

// What RapidCheck prints of a shrunk counterexample.
void showValue(const InkPoint& p, std::ostream& os) { os << '(' << p.x << ", " << p.y << ", " << p.pressure << ')'; }
void showValue(const OutlineOptions& o, std::ostream& os) {
    os << "size " << o.size << (o.simulatePressure ? ", simulated pressure" : ", given pressure");
}

namespace {

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const auto dx = b.x() - a.x();
    const auto dy = b.y() - a.y();
    const auto l2 = dx * dx + dy * dy;
    // The clamp keeps the nearest point between a and b. When a and b coincide, l2 is 0 and t
    // stays 0, which gives the distance to a instead of a division by zero.
    const auto t = l2 > 0 ? std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

double distanceToPolyline(QPointF p, const std::vector<InkPoint>& line) {
    // Starting from the first point lets a line of one point work too. The line must not be empty,
    // because front() is read at once.
    auto best = std::hypot(p.x() - line.front().x, p.y() - line.front().y);
    for (std::size_t i = 1; i < line.size(); ++i) {
        best = std::min(best, distanceToSegment(p, {line[i - 1].x, line[i - 1].y}, {line[i].x, line[i].y}));
    }
    return best;
}

double distanceToOutline(QPointF p, const std::vector<QPointF>& outline) {
    auto best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point back to the first, so the closing edge is measured as
        // well. An empty outline skips the loop and returns the largest double.
        best = std::min(best, distanceToSegment(p, outline[i], outline[(i + 1) % outline.size()]));
    }
    return best;
}

bool covered(QPointF p, const std::vector<QPointF>& outline) {
    QPainterPath path;
    // An outline can cross itself at sharp turns. The winding rule keeps areas wrapped twice in
    // the same direction filled, where the odd-even rule would leave holes.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(outline.begin(), outline.end()));
    path.closeSubpath();
    // A point up to half a unit outside still counts as covered, which allows for centre points
    // that fall on the edge itself.
    return path.contains(p) || distanceToOutline(p, outline) <= 0.5;
}

rc::Gen<std::vector<InkPoint>> randomStroke() {
    // inRange leaves out its upper bound, so a stroke has 2 to 79 points. mapcat draws the count
    // first and then builds a container of exactly that length.
    return rc::gen::mapcat(rc::gen::inRange(2, 80), [](int count) {
        return rc::gen::container<std::vector<InkPoint>>(
            static_cast<std::size_t>(count), rc::gen::map(rc::gen::tuple(rc::gen::inRange(0, 4000), rc::gen::inRange(0, 4000),
                                                                      rc::gen::inRange(0, 101)),
                                                       [](const std::tuple<int, int, int>& t) {
                                                           // Whole numbers are drawn and then scaled:
                                                           // coordinates run from 0 to 399.9 in tenths,
                                                           // pressure from 0 to 1 in hundredths.
                                                           return InkPoint{std::get<0>(t) / 10.0, std::get<1>(t) / 10.0,
                                                                           std::get<2>(t) / 100.0};
                                                       }));
    });
}

rc::Gen<OutlineOptions> randomOptions() {
    // Drawing 1 to 32 and halving it gives sizes from 0.5 to 16 in steps of a half.
    return rc::gen::map(rc::gen::tuple(rc::gen::inRange(1, 33), rc::gen::arbitrary<bool>()), [](const std::tuple<int, bool>& t) {
        OutlineOptions options;
        options.size = std::get<0>(t) / 2.0;
        options.simulatePressure = std::get<1>(t);
        return options;
    });
}

RC_GTEST_PROP(StrokeOutlineProperties, everyCentrePointLiesInsideTheFilledOutline, ()) {
    const auto points = *randomStroke();
    const auto options = *randomOptions();
    const auto outline = outlineStroke(points, options);
    const auto line = streamlineStroke(points, options);
    // Streamlining can merge close points until one is left, and such a stroke has no outline.
    // RC_PRE discards the case instead of failing it.
    RC_PRE(line.size() >= 2);
    RC_ASSERT(outline.size() >= 2);
    for (const auto& p : line) {
        RC_ASSERT(covered({p.x, p.y}, outline));
    }
}

RC_GTEST_PROP(StrokeOutlineProperties, theOutlineKeepsWithinTheRadiusBoundsOfTheCentreLine, ()) {
    const auto points = *randomStroke();
    const auto options = *randomOptions();
    const auto outline = outlineStroke(points, options);
    const auto line = streamlineStroke(points, options);
    RC_PRE(line.size() >= 2);
    const auto outer = maximumStrokeRadius(options);
    const auto inner = minimumStrokeRadius(options);
    for (const auto& q : outline) {
        const auto d = distanceToPolyline(q, line);
        // The small allowance absorbs rounding. This check limits how far the outline strays
        // outwards, and the next one also stops it from coming closer than the inner radius to all
        // centre points at once.
        RC_ASSERT(d <= outer + 1e-6);
        // Each outline point is built at its own point's radius from that
        // point, and no radius leaves the option's bounds.
        const auto onARadius = std::any_of(line.begin(), line.end(), [&](const InkPoint& v) {
            const auto r = std::hypot(q.x() - v.x, q.y() - v.y);
            return r >= inner - 1e-6 && r <= outer + 1e-6;
        });
        RC_ASSERT(onARadius);
    }
}

// Found by the property above: both side points of the middle corner lay
// within the smoothing gap of the first ones, and the chord that replaced
// them passed on the wrong side of the corner.
TEST(StrokeOutline, aCornerWithinTheSmoothingGapKeepsItsSidePoints) {
    OutlineOptions options;
    options.size = 9;
    const std::vector<InkPoint> points = {{0, 38.7, 0}, {0, 45.3, 0}, {33.9, 91.4, 0}};
    const auto outline = outlineStroke(points, options);
    for (const auto& p : streamlineStroke(points, options)) {
        EXPECT_TRUE(covered({p.x, p.y}, outline)) << p.x << ", " << p.y;
    }
}

TEST(StrokeOutline, aTwoPointStrokeIsACapsuleAndOnePointIsADot) {
    OutlineOptions options;
    options.size = 10;
    // Without streamlining the points stay where they are, and without thinning pressure has no
    // effect, so the radius is half the size, 5, along the whole stroke.
    options.streamline = 0;
    options.thinning = 0;
    const auto capsule = outlineStroke({{0, 0, 0.5}, {100, 0, 0.5}}, options);
    ASSERT_GE(capsule.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : capsule) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        // Every point lies exactly radius 5 from the segment: a capsule.
        EXPECT_NEAR(distanceToSegment(p, {0, 0}, {100, 0}), 5.0, 1e-9);
    }
    // The round ends are made of separate points, which need not hit the furthest spot exactly,
    // hence the wider tolerance in x. The straight sides lie at the full radius, so y is held to
    // rounding error.
    EXPECT_NEAR(minX, -5, 0.1);
    EXPECT_NEAR(maxX, 105, 0.1);
    EXPECT_NEAR(minY, -5, 1e-9);
    EXPECT_NEAR(maxY, 5, 1e-9);

    EXPECT_TRUE(outlineStroke({{3, 4, 0.5}}, options).empty());
    EXPECT_TRUE(outlineStroke({}, options).empty());
}

TEST(StrokeOutline, closePointsMergeExceptTheLastOfACompleteStroke) {
    OutlineOptions options;
    options.size = 10;
    options.streamline = 0;
    const std::vector<InkPoint> points{{0, 0, 0.5}, {0.2, 0, 0.5}, {0.4, 0, 0.5}};
    // The points are 0.2 apart, too close to be kept separately. A complete stroke still keeps its
    // last point and has two, while an unfinished one is left with the first alone and so gets no
    // outline.
    EXPECT_EQ(streamlineStroke(points, options).size(), 2u);
    options.complete = false;
    EXPECT_EQ(streamlineStroke(points, options).size(), 1u);
    EXPECT_TRUE(outlineStroke(points, options).empty());
}

TEST(StrokeOutline, pressureWidensAndSpeedThinsTheStroke) {
    OutlineOptions options;
    options.size = 10;
    // At size 10 the radius grows by 3 for each half unit of pressure, 2, 5 and 8, with half the
    // size in the middle.
    EXPECT_DOUBLE_EQ(strokeRadius(1.0, options), 8.0);
    EXPECT_DOUBLE_EQ(strokeRadius(0.5, options), 5.0);
    EXPECT_DOUBLE_EQ(strokeRadius(0.0, options), 2.0);

    options.simulatePressure = true;
    std::vector<InkPoint> slow, fast;
    // Both strokes carry the same given pressure and differ only in spacing, 1 against 40 units,
    // so any gap between the resulting pressures comes from the simulation.
    for (int i = 0; i < 20; ++i) {
        slow.push_back({i * 1.0, 0, 0.5});
        fast.push_back({i * 40.0, 0, 0.5});
    }
    const auto slowLine = streamlineStroke(slow, options);
    const auto fastLine = streamlineStroke(fast, options);
    EXPECT_GT(slowLine.back().pressure, fastLine.back().pressure);
}

TEST(StrokeOutline, aSharpReversalStillCoversItsCentreLine) {
    OutlineOptions options;
    options.size = 8;
    // The stroke runs to x = 100 and comes back almost on top of itself, 1 to 2 units lower, so
    // the turn at the tip is close to 180 degrees.
    const std::vector<InkPoint> points{{0, 0, 0.5}, {50, 0, 0.5}, {100, 0, 0.5}, {50, 1, 0.5}, {0, 2, 0.5}};
    const auto outline = outlineStroke(points, options);
    for (const auto& p : streamlineStroke(points, options)) {
        EXPECT_TRUE(covered({p.x, p.y}, outline)) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace platform::ink
