#pragma once

// Small helpers of the view tests of the shell: pump the event loop with its
// microtasks, run a task in the background and look at its outcome, and
// catch the debug output.
#include "platform/async/microtask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace shell_test {

inline void pumpFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::async::drainMicrotasks();
    } while (timer.elapsed() < ms);
}

inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A task running in the background, with what it ended with.
template <class T>
struct Running {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
std::shared_ptr<Running<T>> start(QCoro::Task<T> task) {
    auto state = std::make_shared<Running<T>>();
    [](QCoro::Task<T> inner, std::shared_ptr<Running<T>> out) -> QCoro::Task<> {
        try {
            out->value.emplace(co_await std::move(inner));
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), state);
    return state;
}

inline std::shared_ptr<Running<bool>> start(QCoro::Task<> task) {
    return start([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

// Collects the debug output while it lives.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    [[nodiscard]] const QStringList& lines() const { return lines_; }
    [[nodiscard]] bool contains(const QString& text) const {
        for (const auto& line : lines_) {
            if (line.contains(text)) return true;
        }
        return false;
    }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (current()) current()->lines_ << message;
    }
    QtMessageHandler previous_;
    QStringList lines_;
};

}  // namespace shell_test
