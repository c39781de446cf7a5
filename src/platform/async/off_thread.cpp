#include "platform/async/off_thread.h"

#include "platform/async/microtask.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <map>
#include <utility>

namespace platform::async::detail {

namespace {

// The program's own pool, apart from Qt's global one, so that nothing else
// queued there delays a decode. One thread is left to the UI.
QThreadPool& workers() {
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool();
        created->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        created->setObjectName(QStringLiteral("off-thread workers"));
        return created;
    }();
    return *pool;
}

// The abandon callbacks of waits still open, UI thread only. Never freed:
// a wait may settle during static destruction.
std::map<std::uint64_t, std::function<void()>>& openWaits() {
    static auto* waits = new std::map<std::uint64_t, std::function<void()>>();
    return *waits;
}

// The release callbacks of work that waits for the UI thread, UI thread only.
std::map<std::uint64_t, std::function<void()>>& waitingWork() {
    static auto* waiting = new std::map<std::uint64_t, std::function<void()>>();
    return *waiting;
}

// Work still running when the application object goes (a cache file being
// written as the window closes) is waited for there: once main returns, the
// statics that work reads are destroyed under it, and a write cut off would
// lose what it was saving. Its answer would then be posted to an application
// that never delivers it, leaving the awaiting coroutine suspended for good
// (its frame and all it holds leaked); so every wait still open is ended as
// cancelled, as when the page that awaited it goes. Resumed code may start
// more work, hence the rounds.
void finishWorkAtExit() {
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        for (auto& [id, release] : std::exchange(waitingWork(), {})) release();
        workers().waitForDone();
        auto open = std::exchange(openWaits(), {});
        if (open.empty()) return;
        for (auto& [id, abandon] : open) abandon();
    }
}

void waitForWorkersWhenTheApplicationGoes() {
    static const QCoreApplication* registeredFor = nullptr;
    const auto* app = QCoreApplication::instance();
    if (app == registeredFor) return;
    registeredFor = app;
    qAddPostRoutine(finishWorkAtExit);
}

}  // namespace

void submitToWorkers(std::function<void()> job) {
    if (!onUiThread()) throw platform::StateError(QStringLiteral("runOffThread is called on the UI thread only"));
    waitForWorkersWhenTheApplicationGoes();
    workers().start(std::move(job));
}

std::uint64_t abandonAtExit(std::function<void()> abandon) {
    static std::uint64_t lastId = 0;
    openWaits().emplace(++lastId, std::move(abandon));
    return lastId;
}

void forgetAtExit(std::uint64_t id) { openWaits().erase(id); }

std::uint64_t releaseBeforeExitWait(std::function<void()> release) {
    static std::uint64_t lastId = 0;
    waitingWork().emplace(++lastId, std::move(release));
    return lastId;
}

void forgetRelease(std::uint64_t id) { waitingWork().erase(id); }

bool onUiThread() {
    const auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void finishOnUiThread(std::function<void()> finish) { scheduleMicrotask(std::move(finish)); }

}  // namespace platform::async::detail
