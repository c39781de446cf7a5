/*
 * Keeps a time that advance moves, firing armed calls in due order on the way. callAt files each
 * call under its due time and a sequence number; advance takes the earliest, moves the time there
 * and fires it. Calendar time derives from the same counter.
 */
#include "platform/async/clock.h"

#include "platform/async/microtask.h"
#include "platform/core/failure.h"

namespace platform::async {

VirtualClock::VirtualClock(QDateTime start)
    : wallAtZero_(std::move(start)), queue_(std::make_shared<Queue>()) {}

VirtualClock::~VirtualClock() = default;

QDateTime VirtualClock::currentDateTime() const { return wallAtZero_.addMSecs(now_.count()); }

void VirtualClock::setCurrentDateTime(const QDateTime& time) {
    // With now_ at 5000 ms, setting 12:00:05 stores 12:00:00; armed calls keep their due times.
    wallAtZero_ = time.addMSecs(-now_.count());
}

ScheduledCall VirtualClock::callAt(milliseconds due, std::function<void()> callback) {
    auto entry = std::make_shared<detail::TimerEntry>();
    entry->callback = std::move(callback);
    // A time in the past means "as soon as possible", in arming order.
    const auto key = std::make_pair(std::max(due, now_), queue_->nextSequence++);
    queue_->entries.emplace(key, entry);
    // Weak, because the queue owns the entry and a strong pointer back would form a cycle.
    entry->forget = [queue = std::weak_ptr<Queue>(queue_), key] {
        if (const auto alive = queue.lock()) alive->entries.erase(key);
    };
    return ScheduledCall(std::move(entry));
}

void VirtualClock::advance(milliseconds by) {
    if (by < milliseconds(0)) throw ArgumentError(QStringLiteral("VirtualClock cannot go back in time"));
    if (advancing_) throw StateError(QStringLiteral("VirtualClock::advance called from a timer it fired"));
    advancing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{advancing_};

    const auto target = now_ + by;
    for (;;) {
        drainMicrotasks();
        auto& entries = queue_->entries;
        const auto next = entries.begin();
        // From 0, advance(50) with calls due at 30 and 80 fires the first and leaves the second.
        if (next == entries.end() || next->first.first > target) {
            if (now_ == target) break;
            // Microtasks that run at the target time may arm calls due now.
            now_ = target;
            continue;
        }
        const auto entry = next->second;
        now_ = next->first.first;
        // Removed before firing, with now_ already moved, so the callback sees its own due time
        // and may arm further calls.
        entries.erase(next);
        entry->fire();
    }
}

std::size_t VirtualClock::pendingCallCount() const { return queue_->entries.size(); }

std::optional<milliseconds> VirtualClock::nextDueTime() const {
    if (queue_->entries.empty()) return std::nullopt;
    return queue_->entries.begin()->first.first;
}

}  // namespace platform::async
