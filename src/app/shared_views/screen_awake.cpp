/*
 * Turns hold and release into Inhibit and UnInhibit calls on the session bus without waiting for
 * answers. wanted_ is the caller's latest wish, pending_ marks an unanswered Inhibit, and cookie_
 * is the number that ends a granted one; the reply handler brings the three together.
 */
#include "app/shared_views/screen_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace app::shared_views {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

void uninhibit(uint cookie) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    auto message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
    message << cookie;
    bus.asyncCall(message);
}

}  // namespace

void ScreenAwake::hold() {
    wanted_ = true;
    // At most one inhibition exists: hold, release, hold before the answer sends a single Inhibit,
    // whose cookie is kept because wanted_ is true again.
    if (cookie_ || pending_) {
        return;
    }
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    auto message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    message << QStringLiteral("Lorvan") << QStringLiteral("正在播放视频");
    pending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        pending_ = false;
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            // With pending_ cleared and no cookie, a later hold asks again.
            return;
        }
        // Released while the answer was on its way: give it back at once.
        if (!wanted_) {
            uninhibit(reply.value());
            return;
        }
        cookie_ = reply.value();
    });
}

void ScreenAwake::release() {
    wanted_ = false;
    // While the answer is pending there is no cookie to return; the reply handler then does it.
    if (cookie_) {
        uninhibit(*cookie_);
        cookie_.reset();
    }
}

}  // namespace app::shared_views
