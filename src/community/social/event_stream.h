#pragma once

#include "protocol/models/social.h"
#include "platform/async/clock.h"
#include "platform/state/stream_notifier.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace community::social {

// The signed-in user's contact events over the server's method stream. Each
// event goes to the request state first, then (for requests, friendships,
// access requests, their reviews and moderation results) reloads the
// notifications at most once at the start and once at the end of each
// 300 ms window, then becomes the value.
//
// It keeps the request state built but is rebuilt only when the request
// state first gets its data, on a new sign-in (the user state invalidates
// it) and when the network comes back after the stream ended: rebuilding on
// every change of the requests (a row expanded, an accept) would drop the
// subscription and lose what the server sent in the gap.
//
// A subscription that fails, or ends without an event, counts as a failed
// attempt and is opened again after min(2 << n, 30) s; after five in a row
// the stream ends. One that ends normally after events is opened again at
// once. The first subscription after a failure reloads the notifications,
// the count and the requests in the background, for what the gap held.
class EventStream final : public platform::state::StreamNotifier<protocol::models::Ptr<protocol::models::ContactEvent>> {
public:
    static constexpr int kMaxAttempts = 5;
    static constexpr std::chrono::milliseconds kThrottleWindow{300};

    QCoro::AsyncGenerator<protocol::models::Ptr<protocol::models::ContactEvent>> build() override;

    void scheduleNotificationRefresh();

    // The wait after the n-th failed attempt, in seconds.
    [[nodiscard]] static int reconnectDelaySeconds(int attempt);

private:
    [[nodiscard]] bool signedIn() const;
    // Both reloads, neither awaited.
    void reloadNotifications();
    void runNotificationRefresh();
    void refreshAfterGap();
    void watchConnectivity();
    QCoro::Task<> waitBeforeReconnect(int attempt);

    platform::async::ScheduledCall throttle_;
    bool refreshPending_ = false;
    bool ended_ = false;
    std::unique_ptr<QObject> connectivityContext_;
};

// Whether an event asks the notification list and count to reload.
[[nodiscard]] bool asksForNotificationReload(const protocol::models::ContactEvent& event);

extern const platform::state::StreamNotifierProvider<EventStream> eventStreamProvider;

}  // namespace community::social
