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

}  // namespace

void submitToWorkers(std::function<void()> job) {
    if (!onUiThread()) throw platform::StateError(QStringLiteral("runOffThread is called on the UI thread only"));
    workers().start(std::move(job));
}

bool onUiThread() {
    const auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void finishOnUiThread(std::function<void()> finish) { scheduleMicrotask(std::move(finish)); }

}  // namespace platform::async::detail
