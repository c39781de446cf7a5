/*
 * Fires callbacks at real times through Qt timers. callAt turns an absolute due time into a delay
 * for the host, whose timerEvent later fires the entry. Due times follow the steady clock, so
 * changing the wall clock doesn't move them.
 */
#include "platform/async/clock.h"

#include <QObject>
#include <QPointer>
#include <QTimerEvent>

#include <unordered_map>

namespace platform::async {

// Owns the Qt timers of the system clock: one QObject timer per armed call.
class SystemClock::Host final : public QObject {
public:
    void arm(milliseconds delay, const std::shared_ptr<detail::TimerEntry>& entry) {
        // A due time already 250 ms past gives a delay of -250, raised here to 0.
        const int id = startTimer(std::max(delay, milliseconds(0)), Qt::PreciseTimer);
        entries_.emplace(id, entry);
        // The QPointer makes this a no-op once the host is gone.
        entry->forget = [host = QPointer<Host>(this), id] {
            if (host) host->disarm(id);
        };
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        const auto found = entries_.find(event->timerId());
        if (found == entries_.end()) return;
        const auto entry = found->second;
        // Qt timers repeat, so this one is killed before firing; the local entry outlives its
        // erased map slot.
        disarm(event->timerId());
        entry->fire();
    }

private:
    void disarm(int id) {
        killTimer(id);
        entries_.erase(id);
    }

    std::unordered_map<int, std::shared_ptr<detail::TimerEntry>> entries_;
};

SystemClock::SystemClock() : host_(std::make_unique<Host>()) {}

SystemClock::~SystemClock() = default;

milliseconds SystemClock::now() const {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

QDateTime SystemClock::currentDateTime() const { return QDateTime::currentDateTimeUtc(); }

ScheduledCall SystemClock::callAt(milliseconds due, std::function<void()> callback) {
    auto entry = std::make_shared<detail::TimerEntry>();
    entry->callback = std::move(callback);
    host_->arm(due - now(), entry);
    return ScheduledCall(std::move(entry));
}

}  // namespace platform::async
