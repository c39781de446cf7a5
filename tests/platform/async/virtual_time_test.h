#pragma once

#include "platform/async/clock.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace async_testing {

using namespace std::chrono_literals;
using platform::async::milliseconds;

// What became of a task, seen without awaiting it from a coroutine.
template <class T>
struct Outcome {
    bool done = false;
    std::conditional_t<std::is_void_v<T>, std::optional<bool>, std::optional<T>> value;
    std::exception_ptr error;

    [[nodiscard]] QString errorText() const { return platform::describeException(error); }
};

template <class T>
QCoro::Task<> record(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value = true;
        } else {
            outcome->value = co_await task;
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// Starts watching `task`; the returned outcome fills in when it ends.
template <class T>
std::shared_ptr<Outcome<T>> observe(QCoro::Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    [[maybe_unused]] auto watcher = record(std::move(task), outcome);
    return outcome;
}

struct Report {
    QString error;
    QString context;
};

// Runs each test on a fresh virtual clock installed as the process-wide one,
// with unhandled errors collected instead of logged.
class VirtualTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::async::setUnhandledErrorSink([this](std::exception_ptr error, const QString& context) {
            reports.push_back({platform::describeException(error), context});
        });
    }

    void TearDown() override {
        platform::async::drainMicrotasks();
        platform::async::setUnhandledErrorSink({});
    }

    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock{clock};
    std::vector<Report> reports;
};

// Runs the real event loop until `done` holds or the time is up.
inline bool pumpEventsUntil(const std::function<bool()>& done, milliseconds limit = 2000ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace async_testing
