#pragma once

#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace app::server {
class ServerClient;
}
namespace platform::async {
class PeriodicTimer;
}

namespace editor {

// The edit lock of one editable session, from the build of the load to its
// disposal: a touch every 60 s on the async clock (the load's own touch
// comes first), answers to the server's probes on the probe stream, and the
// release at the end.
//
// Ticks are numbered: an answer that comes after a newer tick started is
// dropped, so a slow touch can never override a newer outcome.
class EditLockSession {
public:
    static constexpr std::chrono::seconds kHeartbeatInterval{60};

    using Publish = std::function<void(MindmapLockHeartbeatState)>;
    using IsMounted = std::function<bool()>;

    EditLockSession(app::server::ServerClient& client, std::int64_t spectrumId, QString editorSessionId,
                    Publish publish, IsMounted isMounted,
                    std::chrono::milliseconds interval = kHeartbeatInterval);
    ~EditLockSession();
    EditLockSession(const EditLockSession&) = delete;
    EditLockSession& operator=(const EditLockSession&) = delete;

    // Starts the heartbeat timer and subscribes to the probe stream.
    void start();
    // Cancels the timer and the subscription and starts the release
    // without waiting for it. Only the first call does anything.
    void dispose();

    [[nodiscard]] std::int64_t spectrumId() const { return spectrumId_; }
    [[nodiscard]] const QString& editorSessionId() const { return editorSessionId_; }

private:
    struct Shared;
    QCoro::Task<> tick(std::shared_ptr<Shared> shared);
    static QCoro::Task<> listenForProbes(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<platform::async::PeriodicTimer> timer_;
    std::int64_t spectrumId_;
    QString editorSessionId_;
    std::chrono::milliseconds interval_;
};

// spectrum.releaseEditSpectrumLock; a false answer and a failure are only
// logged, with the session id shortened and never the error's text.
[[nodiscard]] QCoro::Task<> releaseEditLock(app::server::ServerClient& client, std::int64_t spectrumId,
                                            QString editorSessionId);

}  // namespace editor
