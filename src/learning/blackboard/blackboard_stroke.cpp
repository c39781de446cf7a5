/*
 * Stores stroke points so that appending is cheap while older values stay unchanged. Values grown
 * from one another share a buffer, each with its own length, and only the value whose length
 * equals the buffer's size may push onto it. Any other value, and detached() and shifted(), build
 * a new vector and so start a new buffer.
 */
#include "learning/blackboard/blackboard_stroke.h"

namespace learning {

BlackboardStroke::BlackboardStroke(int id, BlackboardPoint first, QRgb color, double width, bool isLaser)
    : id_(id),
      color_(color),
      width_(width),
      isLaser_(isLaser),
      buffer_(std::make_shared<std::vector<BlackboardPoint>>(1, first)),
      length_(1) {}

BlackboardStroke::BlackboardStroke(const BlackboardStroke& like, std::vector<BlackboardPoint> points)
    : BlackboardStroke(like, nullptr, points.size()) {
    // The delegated constructor has already taken the length and left the buffer null, so moving
    // the points out here is fine.
    buffer_ = std::make_shared<std::vector<BlackboardPoint>>(std::move(points));
}

BlackboardStroke::BlackboardStroke(const BlackboardStroke& like, std::shared_ptr<std::vector<BlackboardPoint>> buffer,
                                   std::size_t length)
    : id_(like.id_),
      color_(like.color_),
      width_(like.width_),
      isLaser_(like.isLaser_),
      buffer_(std::move(buffer)),
      length_(length) {}

BlackboardStroke BlackboardStroke::withPoint(BlackboardPoint point) const {
    // Example: A has 3 points and A.withPoint() gives B with 4 in the same buffer. A second
    // A.withPoint() finds size 4 against length 3 and copies A's 3 points instead of overwriting
    // B's fourth.
    if (buffer_->size() == length_) {
        // This value is the buffer's newest: grow the shared buffer.
        buffer_->push_back(point);
        return BlackboardStroke(*this, buffer_, length_ + 1);
    }
    // An older value branches off with a buffer of its own.
    std::vector<BlackboardPoint> copy(buffer_->begin(), buffer_->begin() + static_cast<std::ptrdiff_t>(length_));
    copy.push_back(point);
    return BlackboardStroke(*this, std::move(copy));
}

BlackboardStroke BlackboardStroke::detached() const {
    const auto view = points();
    return BlackboardStroke(*this, std::vector<BlackboardPoint>(view.begin(), view.end()));
}

BlackboardStroke BlackboardStroke::shifted(QPointF shift) const {
    std::vector<BlackboardPoint> moved;
    moved.reserve(length_);
    for (const auto& point : points()) moved.push_back({point.position + shift, point.pressure});
    return BlackboardStroke(*this, std::move(moved));
}

}  // namespace learning
