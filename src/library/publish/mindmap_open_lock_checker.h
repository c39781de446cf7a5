#pragma once

#include "library/publish/shared_outcome.h"
#include "platform/state/provider.h"
#include "protocol/wire_enum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace library::publish {

LORVAN_ENUM(MindmapOpenLockStatus, granted, conflict, networkError, unknownError)

// One lock check: its outcome and the editor session id the lock was
// touched under (set for every outcome).
struct MindmapOpenLockResult {
    MindmapOpenLockStatus status = MindmapOpenLockStatus::unknownError;
    QString editorSessionId;
};

// Touches a spectrum's edit lock under a fresh editor session id. Checks of
// one spectrum that overlap share one touch and one session id; nothing of a
// check outlives it, so the next open touches again under a new id.
class MindmapOpenLockChecker {
public:
    // Completes when the server took the lock; fails as the server refused.
    using LockFunction = std::function<QCoro::Task<>(std::int64_t spectrumId, QString editorSessionId)>;

    explicit MindmapOpenLockChecker(LockFunction lock) : lock_(std::move(lock)) {}

    // Never fails: every failure of the touch becomes a status.
    [[nodiscard]] SharedOutcome<MindmapOpenLockResult> check(std::int64_t spectrumId);
    [[nodiscard]] int checksInFlight() const { return int(checks_->size()); }

private:
    using Checks = std::map<std::int64_t, SharedOutcome<MindmapOpenLockResult>>;

    LockFunction lock_;
    // Shared with the running checks, which remove themselves.
    std::shared_ptr<Checks> checks_ = std::make_shared<Checks>();
};

// The checker over the shared client's spectrum.touchEditSpectrumLock.
extern const platform::state::Provider<std::shared_ptr<MindmapOpenLockChecker>> mindmapOpenLockCheckerProvider;

}  // namespace library::publish
