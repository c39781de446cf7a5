// The blackboard's hot paths, each measured against a baseline in the same
// process: outlining and filling a pen stroke against Qt's own stroking of
// the same polyline, drawing with 2,000 finished strokes on a full-HD layer,
// erasing a swath across them, and a board switch.
#include "learning/blackboard/blackboard_board_store.h"
#include "learning/blackboard/blackboard_controller.h"
#include "learning/blackboard/blackboard_layer_painter.h"
#include "platform/async/clock.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using learning::BlackboardLayerKind;
using learning::BlackboardPoint;

double millisecondsOf(const std::function<void()>& work, int repeats) {
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

struct Spread {
    double median = 0;
    double p95 = 0;
};

Spread spreadOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[static_cast<std::size_t>(samples.size() * 0.95)]};
}

std::vector<BlackboardPoint> wavyStroke(int points, double y, std::mt19937& random) {
    std::uniform_real_distribution<double> jitter(-1.5, 1.5);
    std::vector<BlackboardPoint> out;
    for (int i = 0; i < points; ++i)
        out.push_back({{20 + i * (1800.0 / points), y + 40 * std::sin(i / 9.0) + jitter(random)}, 0.5});
    return out;
}

learning::BlackboardStroke strokeOf(const std::vector<BlackboardPoint>& points) {
    learning::BlackboardStroke stroke(1, points.front(), 0xFFFF5252, 3.0, false);
    for (std::size_t i = 1; i < points.size(); ++i) stroke = stroke.withPoint(points[i]);
    return stroke;
}

void outlineAgainstQt() {
    std::mt19937 random(7);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const auto five = wavyStroke(500, 500, random);
    const auto twoThousand = wavyStroke(2000, 500, random);
    const auto ours = [&](const std::vector<BlackboardPoint>& points) {
        return millisecondsOf(
            [&] {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(learning::penStrokePath(strokeOf(points)), QColor(255, 82, 82));
            },
            60);
    };
    const auto qt = millisecondsOf(
        [&] {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(255, 82, 82), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPolygonF line;
            for (const auto& p : five) line << p.position;
            painter.drawPolyline(line);
        },
        60);
    const auto ours500 = ours(five);
    const auto ours2000 = ours(twoThousand);
    std::printf("outline+fill 500 points: %.3f ms, Qt stroking: %.3f ms, ratio %.2f (target <= 2)\n", ours500, qt,
                ours500 / qt);
    std::printf("outline+fill 2000 points: %.3f ms, ratio to 500: %.2f (target <= 4.4)\n", ours2000, ours2000 / ours500);
}

// Writes one finished stroke on the outer layer, point by point.
void write(learning::BlackboardController& controller, const std::vector<BlackboardPoint>& points) {
    controller.beginStroke(BlackboardLayerKind::outer, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) controller.addPoint(BlackboardLayerKind::outer, points[i]);
    controller.endStroke(BlackboardLayerKind::outer);
}

// What the layer does on each notification: clear `dirty` and paint the
// outer ink there, the stroke in progress live.
std::function<void()> layerRepaint(QImage& layer, learning::BlackboardLayerPainter& painter,
                                   const learning::BlackboardController& controller, const QRectF& dirty) {
    return [&layer, &painter, &controller, &dirty] {
        QPainter p(&layer);
        p.setClipRect(dirty);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(dirty, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.paint(p, layer.size(), 1.0, controller.strokesOf(BlackboardLayerKind::outer), {},
                      controller.activeStrokeLayer().has_value());
    };
}

// A swath down the board, one eraser move at a time, each with the layer's
// repaint; the pen comes back afterwards.
Spread eraseSwath(learning::BlackboardController& controller, const std::function<void()>& repaint, QRectF& dirty) {
    controller.setTool(learning::BlackboardTool::eraser);
    std::vector<double> erases;
    for (int i = 0; i < 60; ++i) {
        const auto start = Clock::now();
        controller.eraseAt(BlackboardLayerKind::outer, {900 + i * 3.0, 20.0 + i * 17});
        dirty = QRectF(0, 0, 1920, 1080);
        repaint();
        erases.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    controller.setTool(learning::BlackboardTool::pen);
    return spreadOf(erases);
}

// 2,000 strokes of 100 points each, every one across the whole width (the
// board hatched from edge to edge), erased down the middle.
void erasingAcrossTheWholeWidth() {
    platform::async::VirtualClock clock;
    learning::BlackboardController controller(&clock);
    std::mt19937 random(13);
    std::uniform_real_distribution<double> ys(60, 1020);
    for (int s = 0; s < 2000; ++s) write(controller, wavyStroke(100, ys(random), random));
    QImage layer(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    learning::BlackboardLayerPainter painter;
    QRectF dirty(0, 0, 1920, 1080);
    const auto repaint = layerRepaint(layer, painter, controller, dirty);
    repaint();
    const auto erasing = eraseSwath(controller, repaint, dirty);
    std::printf("erasing move across 2000 whole-width strokes: median %.3f ms, p95 %.3f ms, %d full redraws (target < 16.7)\n",
                erasing.median, erasing.p95, painter.rasterRebuilds());
}

void drawingWithAFullBoard() {
    platform::async::VirtualClock clock;
    learning::BlackboardController controller(&clock);
    learning::BlackboardBoardStore store;
    store.switchBoard(controller, QStringLiteral("board:a"));
    std::mt19937 random(11);
    // Handwriting: each stroke a word-sized wave of 100 points somewhere on
    // the board.
    std::uniform_real_distribution<double> xs(20, 1700);
    std::uniform_real_distribution<double> ys(60, 1020);
    for (int s = 0; s < 2000; ++s) {
        const double x0 = xs(random);
        const double y0 = ys(random);
        std::vector<BlackboardPoint> points;
        for (int i = 0; i < 100; ++i) points.push_back({{x0 + i * 2.0, y0 + 12 * std::sin(i / 5.0)}, 0.5});
        write(controller, points);
    }
    QImage layer(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    learning::BlackboardLayerPainter painter;
    // What the layer does on each notification: repaint the dirty rectangle.
    QRectF dirty(0, 0, 1920, 1080);
    auto subscription = controller.addListener([&] {
        const auto& strokes = controller.strokesOf(BlackboardLayerKind::outer);
        if (controller.activeStrokeLayer() && !strokes.empty()) dirty = learning::strokeBounds(strokes.back());
    });
    const auto repaint = layerRepaint(layer, painter, controller, dirty);
    repaint();  // the raster of the finished ink, once
    controller.beginStroke(BlackboardLayerKind::outer, {{100, 540}, 0.5});
    std::vector<double> moves;
    for (int i = 0; i < 400; ++i) {
        const auto start = Clock::now();
        controller.addPoint(BlackboardLayerKind::outer, {{100 + i * 4.0, 540 + 30 * std::sin(i / 10.0)}, 0.5});
        repaint();
        moves.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    controller.endStroke(BlackboardLayerKind::outer);
    const auto drawing = spreadOf(moves);
    std::printf("pointer move with 2000 strokes (1920x1080): median %.3f ms, p95 %.3f ms (target < 16.7)\n",
                drawing.median, drawing.p95);

    // Erasing a swath across them: every move rubs out and repaints whole.
    const auto erasing = eraseSwath(controller, repaint, dirty);
    std::printf("erasing move across them: median %.3f ms, p95 %.3f ms (target < 16.7)\n", erasing.median, erasing.p95);

    const auto switching = millisecondsOf(
        [&] {
            store.switchBoard(controller, QStringLiteral("board:b"));
            store.switchBoard(controller, QStringLiteral("board:a"));
        },
        20) / 2;
    std::printf("board switch (snapshot and restore) with that ink: %.3f ms (target < 16.7)\n", switching);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    outlineAgainstQt();
    drawingWithAFullBoard();
    erasingAcrossTheWholeWidth();
    return 0;
}
