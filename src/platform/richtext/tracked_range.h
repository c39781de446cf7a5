#pragma once

#include "platform/richtext/rich_text_controller.h"

#include <memory>

namespace platform::richtext {

// A range of a controller's document followed through the changes made to it
// while some work waits (a cut that writes the clipboard first): text typed
// just before or just after the range stays outside it.
class TrackedRange {
public:
    TrackedRange(const std::shared_ptr<RichTextController>& controller, qint64 start, qint64 end);
    TrackedRange(const TrackedRange&) = delete;
    TrackedRange& operator=(const TrackedRange&) = delete;
    ~TrackedRange();

    [[nodiscard]] qint64 start() const { return state_->start; }
    [[nodiscard]] qint64 end() const { return state_->end; }

private:
    struct State {
        qint64 start;
        qint64 end;
    };
    std::shared_ptr<State> state_;
    platform::state::Subscription listener_;
};

}  // namespace platform::richtext
