/*
 * Keeps a subscription to contact events open in a retry loop and yields events once the request
 * notifier has handled them. Some events also schedule a throttled reload of the notification list
 * and the unread count. The loop ends on sign-out, on unmounting or when the attempts run out;
 * after that, the network becoming reachable invalidates the provider so that it starts again. The
 * timer and the connectivity connection both call back into this object, so disposal cuts them.
 */
#include "community/social/event_stream.h"

#include "app/server/server_client.h"
#include "platform/rpc/auth_session_manager.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/social/notification_list.h"
#include "community/social/request_notifier.h"
#include "community/social/social_calls.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/connectivity_monitor.h"

#include <QDebug>

#include <algorithm>

namespace community::social {

using platform::state::abandonable;

const platform::state::StreamNotifierProvider<EventStream> eventStreamProvider{
    QStringLiteral("eventStreamProvider"), app::state::catalogueOptions("eventStreamProvider")};

bool asksForNotificationReload(const models::ContactEvent& event) {
    return event.friendRequest() || event.becomeFriends() || event.accessRequest() || event.accessRequestReview() ||
           event.moderationResult();
}

// Attempts 1 to 4 give 4, 8, 16 and 30 s, the last capped from 32. Zero or less gives no wait,
// which also keeps the shift count positive.
int EventStream::reconnectDelaySeconds(int attempt) { return attempt <= 0 ? 0 : std::min(2 << attempt, 30); }

bool EventStream::signedIn() const {
    return isMounted() && ref().read(app::state::clientProvider)->authSessionManager().isSignedIn();
}

QCoro::AsyncGenerator<models::Ptr<models::ContactEvent>> EventStream::build() {
    // Built with the requests, rebuilt only when they first have data.
    (void)ref().watch(requestProvider.select(
        [](const platform::state::AsyncValue<RequestState>& requests) { return requests.hasValue(); }));
    // The state may let go of this notifier before its dispose hooks run.
    ref().onDispose([weak = std::weak_ptr<NotifierBase>(weak_from_this())] {
        const auto alive = std::static_pointer_cast<EventStream>(weak.lock());
        if (!alive) return;
        // The timer's callback holds a bare `this`, so it must not outlive the notifier.
        alive->throttle_.cancel();
        alive->refreshPending_ = false;
        alive->connectivityContext_.reset();
    });
    watchConnectivity();
    auto& client = *ref().read(app::state::clientProvider);
    int attempt = 0;
    bool afterFailure = false;
    while (attempt < kMaxAttempts && signedIn()) {
        ++attempt;
        bool failed = false;
        bool delivered = false;
        try {
            auto stream = calls::subscribeContactEvents(client);
            co_await abandonable(stream.opened());
            // Waits until the new subscription is open, so that events sent during the reload
            // arrive through it instead of falling into the gap.
            if (std::exchange(afterFailure, false)) refreshAfterGap();
            while (auto event = co_await abandonable(stream.next())) {
                // Set before the null check, so even a null event makes a normal end count as a
                // good run.
                delivered = true;
                auto received = std::move(*event);
                if (!received || !isMounted()) continue;
                ref().read(requestProvider.notifier())->handleContactEvent(received);
                if (asksForNotificationReload(*received)) scheduleNotificationRefresh();
                co_yield received;
            }
        } catch (...) {
            failed = true;
        }
        if (!signedIn()) break;
        if (!failed && delivered) {
            // Only a normal end after events resets the count; an exception after events still
            // uses up an attempt.
            attempt = 0;
            continue;
        }
        afterFailure = true;
        // After the last attempt the stream ends at once, without a wait
        // that no attempt would follow.
        if (attempt >= kMaxAttempts) break;
        co_await abandonable(waitBeforeReconnect(attempt));
    }
    ended_ = true;
}

QCoro::Task<> EventStream::waitBeforeReconnect(int attempt) {
    const int seconds = reconnectDelaySeconds(attempt);
    if (seconds <= 0) co_return;
    qDebug().noquote() << QStringLiteral("EventStream 重连 (%1/%2)，等待 %3s").arg(attempt).arg(kMaxAttempts).arg(seconds);
    co_await platform::async::clock().sleepFor(std::chrono::seconds(seconds));
}

void EventStream::watchConnectivity() {
    auto* monitor = ref().read(app::state::clientProvider)->connectivityMonitor();
    if (monitor == nullptr) return;
    // Serves as the connection's context: destroying it disconnects the lambda, which captures
    // `this`.
    connectivityContext_ = std::make_unique<QObject>();
    QObject::connect(monitor, &platform::rpc::ConnectivityMonitor::reachabilityChanged, connectivityContext_.get(),
                     [this](bool reachable) {
                         if (reachable && ended_ && isMounted()) ref().invalidateSelf();
                     });
}

void EventStream::scheduleNotificationRefresh() {
    if (!signedIn()) return;
    if (throttle_.isPending()) {
        // Events at 50 and 200 ms into the window share this one mark, giving a single reload at
        // 300 ms, which opens a new window.
        refreshPending_ = true;
        return;
    }
    runNotificationRefresh();
}

void EventStream::reloadNotifications() {
    platform::async::startDetached(ref().read(notificationListProvider.notifier())->refresh(),
                                   QStringLiteral("NotificationList.refresh"));
    platform::async::startDetached(ref().read(unreadNotificationCountProvider.notifier())->refresh(),
                                   QStringLiteral("UnreadNotificationCount.refresh"));
}

void EventStream::runNotificationRefresh() {
    reloadNotifications();
    refreshPending_ = false;
    throttle_ = platform::async::clock().callAfter(kThrottleWindow, [this] {
        // A window without further events ends here, and the next event reloads at once.
        if (!std::exchange(refreshPending_, false) || !signedIn()) return;
        runNotificationRefresh();
    });
}

// build() watches only whether the requests have a value, so a reload that keeps their data
// doesn't restart this stream.
void EventStream::refreshAfterGap() {
    reloadNotifications();
    // Reloading keeps the requests' data on show.
    ref().invalidate(requestProvider);
}

}  // namespace community::social
