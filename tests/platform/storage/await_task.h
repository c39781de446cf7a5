#pragma once

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace storage_test {

// Runs `task` to its end in a nested event loop and gives its result, or
// rethrows its failure (QCoro::waitFor would wait forever on a failure).
// Gives up after `limitMs` so a keyring that never answers fails the test.
// The default is generous: a sync round trip of a realistic spectrum through
// the stand-in takes tens of seconds under the sanitizers on a loaded machine.
template <class T>
T awaitTask(QCoro::Task<T> task, int limitMs = 60000) {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                result.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done) {
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done) throw std::runtime_error("the task did not finish in time");
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace storage_test
