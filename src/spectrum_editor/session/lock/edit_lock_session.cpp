/*
 * Keeps an edit lock alive and gives it back at the end. A timer starts touches that publish their
 * outcome, a listener answers the server's probes, and disposal stops both and sends the release.
 * The detached touches and the listener work on a shared record instead of the session object, so
 * they can finish after the session is gone. The client is held by plain pointer and must outlive
 * that work.
 */
#include "spectrum_editor/session/lock/edit_lock_session.h"

#include "platform/async/timer.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/method_stream.h"
#include "spectrum_editor/session/helpers/lock_errors.h"
#include "spectrum_editor/session/server/session_calls.h"

#include <QDebug>

#include <optional>

namespace editor {

namespace models = protocol::models;

// What the running coroutines need. Each holds a share, so the record lasts until the last one
// ends; the disposed flag tells them that the session is over.
struct EditLockSession::Shared {
    app::server::ServerClient* client = nullptr;
    std::int64_t spectrumId = 0;
    QString editorSessionId;
    Publish publish;
    IsMounted isMounted;
    bool disposed = false;
    std::uint64_t newestTick = 0;
    std::optional<platform::rpc::MethodStream<models::EditLockProbeEvent>> probes;

    // An empty mounted callback counts as not mounted, so nothing is published without one.
    [[nodiscard]] bool live() const { return !disposed && isMounted && isMounted(); }
};

namespace {

MindmapLockHeartbeatState stateFor(LockErrorKind kind) {
    switch (kind) {
    case LockErrorKind::conflict: return MindmapLockHeartbeatState::conflict;
    case LockErrorKind::network: return MindmapLockHeartbeatState::networkError;
    case LockErrorKind::unknown: break;
    }
    return MindmapLockHeartbeatState::unknownError;
}

QCoro::Task<> ackLockProbe(app::server::ServerClient& client, std::int64_t spectrumId, QString editorSessionId,
                           models::Ptr<models::EditLockProbeEvent> event) {
    const QString probeId = event->probeId().trimmed();
    // The stream is opened by editor session alone, so the spectrum is checked here; a probe for
    // another one gets no answer.
    if (probeId.isEmpty() || event->spectrumId() != spectrumId) co_return;
    try {
        (void)co_await calls::ackEditSpectrumLockProbe(client, spectrumId, editorSessionId, probeId);
    } catch (...) {
        // An unanswered probe passes the lock on; nothing here can help it.
    }
}

}  // namespace

EditLockSession::EditLockSession(app::server::ServerClient& client, std::int64_t spectrumId, QString editorSessionId,
                                 Publish publish, IsMounted isMounted, std::chrono::milliseconds interval)
    : shared_(std::make_shared<Shared>()), spectrumId_(spectrumId), editorSessionId_(editorSessionId), interval_(interval) {
    shared_->client = &client;
    shared_->spectrumId = spectrumId;
    shared_->editorSessionId = std::move(editorSessionId);
    shared_->publish = std::move(publish);
    shared_->isMounted = std::move(isMounted);
}

EditLockSession::~EditLockSession() { dispose(); }

void EditLockSession::start() {
    // The callback uses the session object, so dispose must drop the timer before the object goes.
    // The tick it starts needs just the shared record.
    timer_ = std::make_unique<platform::async::PeriodicTimer>(
        interval_,
        [this] { platform::async::startDetached(tick(shared_), QStringLiteral("EditLockSession.tick")); });
    timer_->start();
    shared_->probes.emplace(calls::subscribeEditLockProbe(*shared_->client, shared_->editorSessionId));
    platform::async::startDetached(listenForProbes(shared_), QStringLiteral("EditLockSession.listenForProbes"));
}

void EditLockSession::dispose() {
    if (shared_->disposed) return;
    // Read before the timer is reset below. A session that was never started sends no release.
    const bool wasStarted = timer_ != nullptr;
    // Set before the stream is closed, so that a listener woken by the close leaves its loop and a
    // touch still under way publishes nothing.
    shared_->disposed = true;
    timer_.reset();
    // Closing without waiting: the stream's end reaches the listener later.
    if (shared_->probes) shared_->probes->close();
    // The coroutine takes the session id by value, so the release does not depend on this object
    // once started.
    if (wasStarted)
        platform::async::startDetached(releaseEditLock(*shared_->client, spectrumId_, editorSessionId_),
                                       QStringLiteral("releaseEditLock"));
}

QCoro::Task<> EditLockSession::tick(std::shared_ptr<Shared> shared) {
    if (!shared->live()) co_return;
    const auto number = ++shared->newestTick;
    shared->publish(MindmapLockHeartbeatState::checking);
    // The failure is stored rather than published in the handler, so success and failure both pass
    // the check below.
    std::exception_ptr failure;
    try {
        (void)co_await calls::touchEditSpectrumLock(*shared->client, shared->spectrumId, shared->editorSessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The session may have ended during the touch. If touch 1 is still waiting when tick 2 starts,
    // the newest number is 2 and the answer to 1 is dropped.
    if (!shared->live() || number != shared->newestTick) co_return;
    shared->publish(failure ? stateFor(classifyLockError(failure)) : MindmapLockHeartbeatState::healthy);
}

// Probes are answered one at a time, in the order they arrive. A failed answer is swallowed inside
// ackLockProbe and does not end the loop, whereas an error of the stream does.
QCoro::Task<> EditLockSession::listenForProbes(std::shared_ptr<Shared> shared) {
    try {
        while (!shared->disposed && shared->probes) {
            auto event = co_await shared->probes->next();
            // No event means that the stream has ended; an event holding a null record is merely
            // skipped.
            if (!event || shared->disposed) break;
            if (!*event) continue;
            co_await ackLockProbe(*shared->client, shared->spectrumId, shared->editorSessionId, *event);
        }
    } catch (...) {
        // Stream errors are silent, and the stream is not reopened.
    }
}

// Failures end here, so disposal can start this detached without handling an error.
QCoro::Task<> releaseEditLock(app::server::ServerClient& client, std::int64_t spectrumId, QString editorSessionId) {
    const QString tail = QStringLiteral("spectrumId=%1 sessionId=%2").arg(spectrumId).arg(shortenForLog(editorSessionId));
    try {
        const bool released = co_await calls::releaseEditSpectrumLock(client, spectrumId, editorSessionId);
        if (!released) qDebug().noquote() << QStringLiteral("[mindmap-lock] release returned false ") + tail;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[mindmap-lock] release failed ") + tail;
    }
}

}  // namespace editor
