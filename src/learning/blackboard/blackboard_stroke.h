#pragma once

#include "protocol/wire_enum.h"

#include <QPointF>
#include <QRgb>

#include <memory>
#include <span>
#include <vector>

namespace learning {

LORVAN_ENUM(BlackboardTool, pen, eraser, laser)

// outer lies over the page body, inner over the taught content (moving and
// zooming with it), mindmap over the mind-map panel.
LORVAN_ENUM(BlackboardLayerKind, outer, inner, mindmap)

struct BlackboardPoint {
    QPointF position;
    double pressure = 0.5;

    friend bool operator==(const BlackboardPoint&, const BlackboardPoint&) = default;
};

// An immutable stroke. Its points live in a buffer shared with the strokes
// it grew from: a value sees only the first `size()` points, and appending
// to the newest value pushes onto the same buffer, so a point costs
// amortised O(1) while every value handed out keeps showing what it showed.
// A span of points is valid until the next append to that buffer; painters
// read it at paint time.
class BlackboardStroke {
public:
    BlackboardStroke(int id, BlackboardPoint first, QRgb color, double width, bool isLaser);
    // A stroke of the given points (never empty) and the attributes of `like`.
    BlackboardStroke(const BlackboardStroke& like, std::vector<BlackboardPoint> points);

    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] QRgb color() const { return color_; }
    [[nodiscard]] double width() const { return width_; }
    [[nodiscard]] bool isLaser() const { return isLaser_; }
    [[nodiscard]] std::size_t size() const { return length_; }
    [[nodiscard]] std::span<const BlackboardPoint> points() const { return {buffer_->data(), length_}; }
    // The buffer and the length tell one value's points apart from every
    // other's, so caches of what a stroke draws key on them.
    [[nodiscard]] const void* bufferIdentity() const { return buffer_.get(); }

    [[nodiscard]] BlackboardStroke withPoint(BlackboardPoint point) const;
    // A copy with a buffer of its own.
    [[nodiscard]] BlackboardStroke detached() const;
    // A copy with every point moved by `shift`.
    [[nodiscard]] BlackboardStroke shifted(QPointF shift) const;

private:
    BlackboardStroke(const BlackboardStroke& like, std::shared_ptr<std::vector<BlackboardPoint>> buffer, std::size_t length);

    int id_;
    QRgb color_;
    double width_;
    bool isLaser_;
    std::shared_ptr<std::vector<BlackboardPoint>> buffer_;
    std::size_t length_;
};

using BlackboardStrokes = std::vector<BlackboardStroke>;

// The ink of one board: the outer and inner layers, without laser strokes.
struct BlackboardSnapshot {
    BlackboardStrokes outer;
    BlackboardStrokes inner;
};

}  // namespace learning
