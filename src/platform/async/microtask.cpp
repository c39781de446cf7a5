#include "platform/async/microtask.h"

#include "platform/async/unawaited.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <deque>

namespace platform::async {

namespace {

const QEvent::Type kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Receives the one posted drain event. It is a child of the application
// object, so it lives on the main thread and goes away with the application.
class Dispatcher final : public QObject {
public:
    using QObject::QObject;

    bool event(QEvent* event) override {
        if (event->type() != kDrainEvent) return QObject::event(event);
        // Cleared before draining: a microtask that spins a nested event loop
        // must still get the tasks it schedules run by a fresh posted drain.
        posted = false;
        drainMicrotasks();
        return true;
    }

    bool posted = false;
};

std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> tasks;
    return tasks;
}

Dispatcher* dispatcher() {
    static QPointer<Dispatcher> instance;
    if (!instance) {
        auto* app = QCoreApplication::instance();
        if (!app) return nullptr;
        instance = new Dispatcher(app);
    }
    return instance;
}

bool onMainThread() {
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void requestDrain() {
    auto* target = dispatcher();
    if (!target || target->posted) return;
    target->posted = true;
    QCoreApplication::postEvent(target, new QEvent(kDrainEvent), Qt::HighEventPriority);
}

}  // namespace

void scheduleMicrotask(std::function<void()> task) {
    if (!task) return;
    if (!onMainThread()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [task = std::move(task)]() mutable { scheduleMicrotask(std::move(task)); },
            Qt::QueuedConnection);
        return;
    }
    queue().push_back(std::move(task));
    requestDrain();
}

void drainMicrotasks() {
    auto& tasks = queue();
    // Each task is taken off the front before it runs, so a nested drain (a
    // microtask calling this, or a nested event loop) continues the same FIFO.
    while (!tasks.empty()) {
        auto task = std::move(tasks.front());
        tasks.pop_front();
        try {
            task();
        } catch (...) {
            reportUnhandledError(std::current_exception(), QStringLiteral("microtask"));
        }
    }
}

bool hasPendingMicrotasks() { return !queue().empty(); }

}  // namespace platform::async
