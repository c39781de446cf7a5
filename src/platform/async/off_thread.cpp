#include "platform/async/off_thread.h"

#include "platform/async/microtask.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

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

// Work still running when the application object goes (a cache file being
// written as the window closes) is waited for there: once main returns, the
// statics that work reads are destroyed under it, and a write cut off would
// lose what it was saving.
void waitForWorkers() { workers().waitForDone(); }

void waitForWorkersWhenTheApplicationGoes() {
    static const QCoreApplication* registeredFor = nullptr;
    const auto* app = QCoreApplication::instance();
    if (app == registeredFor) return;
    registeredFor = app;
    qAddPostRoutine(waitForWorkers);
}

}  // namespace

void submitToWorkers(std::function<void()> job) {
    if (!onUiThread()) throw platform::StateError(QStringLiteral("runOffThread is called on the UI thread only"));
    waitForWorkersWhenTheApplicationGoes();
    workers().start(std::move(job));
}

bool onUiThread() {
    const auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void finishOnUiThread(std::function<void()> finish) { scheduleMicrotask(std::move(finish)); }

}  // namespace platform::async::detail
