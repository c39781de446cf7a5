#include "platform/richtext/tracked_range.h"

namespace platform::richtext {

TrackedRange::TrackedRange(const std::shared_ptr<RichTextController>& controller, qint64 start, qint64 end)
    : state_(std::make_shared<State>(State{start, end})) {
    listener_ = controller->addListener([state = state_](const ControllerChange& change) {
        if (change.change.isEmpty()) return;
        // An insert at the start goes before the range, one at the end after it.
        state->start = change.change.transformPosition(state->start, false);
        state->end = std::max(state->start, change.change.transformPosition(state->end, true));
    });
}

TrackedRange::~TrackedRange() = default;

}  // namespace platform::richtext
