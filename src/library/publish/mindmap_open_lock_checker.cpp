/*
 * Touches a spectrum's edit lock and reports the answer as a status instead of an exception.
 * check() hands a running outcome to callers that overlap; otherwise it starts touch(), which
 * awaits the lock function and sorts a failure through statusOf(). The provider supplies a lock
 * function bound to the client, so the checker itself knows nothing of the server.
 */
#include "library/publish/mindmap_open_lock_checker.h"

#include "app/state/client_provider.h"
#include "platform/state/ref.h"
#include "protocol/uuid.h"
#include "spectrum_editor/session/helpers/lock_errors.h"
#include "spectrum_editor/session/server/session_calls.h"

namespace library::publish {

namespace {

// There is no default case, so a compiler can warn when a new kind is added; whatever isn't
// matched ends as unknownError.
MindmapOpenLockStatus statusOf(editor::LockErrorKind kind) {
    switch (kind) {
    case editor::LockErrorKind::conflict:
        return MindmapOpenLockStatus::conflict;
    case editor::LockErrorKind::network:
        return MindmapOpenLockStatus::networkError;
    case editor::LockErrorKind::unknown:
        break;
    }
    return MindmapOpenLockStatus::unknownError;
}

// Takes its arguments by value: the coroutine keeps its own copies and may run on after check()
// has returned.
QCoro::Task<MindmapOpenLockResult> touch(MindmapOpenLockChecker::LockFunction lock, std::int64_t spectrumId,
                                         QString editorSessionId) {
    std::exception_ptr failure;
    try {
        co_await lock(spectrumId, editorSessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return MindmapOpenLockResult{MindmapOpenLockStatus::granted, editorSessionId};
    co_return MindmapOpenLockResult{statusOf(editor::classifyLockError(failure)), editorSessionId};
}

QCoro::Task<> touchOnServer(app::server::ServerClient* client, std::int64_t spectrumId, QString editorSessionId) {
    // The reply is dropped; returning without an exception is what counts as success.
    static_cast<void>(co_await editor::calls::touchEditSpectrumLock(*client, spectrumId, std::move(editorSessionId)));
}

}  // namespace

SharedOutcome<MindmapOpenLockResult> MindmapOpenLockChecker::check(std::int64_t spectrumId) {
    // Two overlapping checks of spectrum 7 get the same outcome and so the same session id.
    if (const auto running = checks_->find(spectrumId); running != checks_->end()) return running->second;
    const QString editorSessionId = protocol::Uuid::v4().toString();
    // The entry goes when the check ends, before its waiters resume.
    std::weak_ptr<Checks> checks = checks_;
    // The clean-up holds the map weakly: the map owns the outcomes, so a strong pointer here could
    // keep both alive in a circle. If the checker is gone by then, there is nothing to erase.
    auto outcome = SharedOutcome<MindmapOpenLockResult>::start(touch(lock_, spectrumId, editorSessionId),
                                                               [checks, spectrumId] {
                                                                   if (auto map = checks.lock()) map->erase(spectrumId);
                                                               });
    // A touch that ended at once has already run its clean-up.
    if (!outcome.isDone()) checks_->emplace(spectrumId, outcome);
    return outcome;
}

const platform::state::Provider<std::shared_ptr<MindmapOpenLockChecker>> mindmapOpenLockCheckerProvider{
    QStringLiteral("mindmapOpenLockCheckerProvider"), [](platform::state::Ref& ref) {
        auto client = ref.watch(app::state::clientProvider);
        return std::make_shared<MindmapOpenLockChecker>([client](std::int64_t spectrumId, QString editorSessionId) {
            return touchOnServer(client, spectrumId, std::move(editorSessionId));
        });
    }};

}  // namespace library::publish
