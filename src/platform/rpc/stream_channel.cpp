/*
 * Holds one stream's open answer and its queue of events, and lets coroutines wait for either. The
 * answer and the event queue have separate waiters, each woken at most once per wait.
 */
#include "platform/rpc/stream_channel.h"

#include <utility>

namespace platform::rpc {

using platform::async::Completion;

void StreamChannel::answerOpen(std::optional<QString> status) {
    if (openAnswered_) return;
    openAnswered_ = true;
    openStatus_ = std::move(status);
    if (const auto wake = std::exchange(openWake_, nullptr)) wake->complete();
}

QCoro::Task<bool> StreamChannel::waitForOpenAnswer(std::shared_ptr<StreamChannel> channel,
                                                   platform::async::milliseconds limit) {
    if (!channel->openAnswered_) {
        const auto wake = std::make_shared<Completion>();
        channel->openWake_ = wake;
        // The limit completes the same waiter as an answer would, so the flag returned below, not
        // the wake-up, tells which came first.
        const auto limitCall = platform::async::clock().callAfter(limit, [wake] { wake->complete(); });
        co_await wake->wait();
    }
    co_return channel->openAnswered_;
}

void StreamChannel::deliver(StreamEvent event) {
    if (ended_) return;
    // The ending event is itself queued: after object, object, closed, the reader gets all three
    // in that order, and a lost delivered later is dropped.
    ended_ = event.ends();
    events_.push_back(std::move(event));
    if (const auto wake = std::exchange(eventWake_, nullptr)) wake->complete();
}

QCoro::Task<StreamEvent> StreamChannel::next(std::shared_ptr<StreamChannel> channel) {
    // Events queued before the end are still handed out, since only an empty queue on an ended
    // channel stops the wait.
    while (channel->events_.empty() && !channel->ended_) {
        const auto wake = std::make_shared<Completion>();
        channel->eventWake_ = wake;
        co_await wake->wait();
    }
    // Read past its end, a stream stays closed.
    if (channel->events_.empty()) co_return StreamEvent{.type = StreamEvent::Type::closed};
    StreamEvent event = std::move(channel->events_.front());
    channel->events_.pop_front();
    co_return event;
}

}  // namespace platform::rpc
