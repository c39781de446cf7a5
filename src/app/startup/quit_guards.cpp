/*
 * Delays a window's close until asynchronous guards have finished or run out of time. The
 * application-wide filter ignores the Close event and starts a detached coroutine, which awaits
 * runQuitGuards and calls close() again; that second event finds its window in passing_ and goes
 * through.
 */
#include "app/startup/quit_guards.h"

#include "platform/async/unawaited.h"
#include "platform/async/with_timeout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace app::startup {

namespace {

std::map<int, QuitGuard>& guards() {
    static std::map<int, QuitGuard> registered;
    return registered;
}

// Takes the guard by value so that its captures live in the coroutine frame across suspensions.
// Catching here keeps one failure from ending runAll's wait for the others.
QCoro::Task<> runGuarded(QuitGuard guard) {
    try {
        co_await guard();
    } catch (...) {
        platform::async::reportUnhandledError(std::current_exception(), QStringLiteral("quit guard"));
    }
}

QCoro::Task<> runAll(std::vector<QuitGuard> all) {
    std::vector<QCoro::Task<>> running;
    // QCoro tasks start when called, so the guards overlap: two that wait 2 s and 3 s take about 3
    // s together.
    for (auto& guard : all) running.push_back(runGuarded(std::move(guard)));
    for (auto& task : running) co_await std::move(task);
}

// Ignores a window's first close, runs the guards, then closes it for real.
class CloseGate final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || window->parentWidget() || window->windowType() != Qt::Window)
            return false;
        // A destroyed window's QPointer is null and matches nothing. With no guards the window is
        // not recorded, so a guard added later can still hold its next close.
        if (std::find(passing_.begin(), passing_.end(), window) != passing_.end() || guards().empty()) return false;
        event->ignore();
        if (running_) return true;
        running_ = true;
        platform::async::startDetached(closeAfterGuards(QPointer<QWidget>(window)), QStringLiteral("quit guards"));
        return true;
    }

private:
    QCoro::Task<> closeAfterGuards(QPointer<QWidget> window) {
        co_await runQuitGuards();
        running_ = false;
        if (!window) co_return;
        // Must come before close(), which sends the Close event at once; otherwise the filter
        // would hold the window again.
        passing_.push_back(window);
        window->close();
    }

    std::vector<QPointer<QWidget>> passing_;
    bool running_ = false;
};

}  // namespace

int addQuitGuard(QuitGuard guard) {
    static int next = 1;
    const int id = next++;
    guards().emplace(id, std::move(guard));
    return id;
}

void removeQuitGuard(int id) { guards().erase(id); }

QCoro::Task<> runQuitGuards(std::chrono::milliseconds limit) {
    std::vector<QuitGuard> all;
    // Copies the guards, so one that adds or removes registrations does not disturb this run.
    for (const auto& [id, guard] : guards()) all.push_back(guard);
    if (all.empty()) co_return;
    (void)co_await platform::async::completesWithin(runAll(std::move(all)), limit);
}

void installQuitGuards() {
    static CloseGate* gate = nullptr;
    if (gate) return;
    gate = new CloseGate();
    gate->setParent(qApp);
    qApp->installEventFilter(gate);
}

}  // namespace app::startup
