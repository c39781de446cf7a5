#pragma once

#include "platform/async/with_timeout.h"
#include "platform/core/failure.h"

#include <QDebug>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>

namespace app::startup {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kOptionalStepLimit = 3s;

namespace detail {
void logStepFailure(const QString& name, std::exception_ptr error);
}

// The action's value within `limit`, or `fallback` when it runs out of time
// or fails; never throws. A timed-out action keeps running and its late
// result is dropped. Any time-out error, the step's own or one the action
// lets through, counts as "timed out"; every other error as "failed".
template <class T>
QCoro::Task<T> runStartupStep(std::chrono::milliseconds limit, QString name, T fallback, QCoro::Task<T> action) {
    qDebug().noquote() << "⏳ Startup: " + name;
    try {
        T value = co_await platform::async::withTimeout(std::move(action), limit);
        qDebug().noquote() << "✅ Startup: " + name;
        co_return value;
    } catch (const platform::TimeoutError&) {
        qDebug().noquote() << "⚠️ Startup timed out: " + name;
    } catch (...) {
        detail::logStepFailure(name, std::current_exception());
    }
    co_return fallback;
}

// A step without a value, limited to 3 s; never throws.
QCoro::Task<> runOptionalStartupStep(QCoro::Task<> action, QString name);

}  // namespace app::startup
