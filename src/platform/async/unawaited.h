#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>

namespace platform::async {

using UnhandledErrorSink = std::function<void(std::exception_ptr, const QString&)>;

// Hands the failure of work nobody waits for to the process-wide sink.
// `context` says which work failed, for the log line.
void reportUnhandledError(std::exception_ptr error, const QString& context = {});

// Replaces the sink. An empty function puts the default back: one debug line
// with the error text and, for a platform::Failure, its stack trace.
void setUnhandledErrorSink(UnhandledErrorSink sink);
[[nodiscard]] bool hasUnhandledErrorSink();

namespace detail {
template <class T>
QCoro::Task<> awaitDetached(QCoro::Task<T> task, QString context) {
    try {
        co_await task;
    } catch (...) {
        reportUnhandledError(std::current_exception(), context);
    }
}
}  // namespace detail

// Starts `task` without anyone awaiting it; a failure goes to the sink. The
// task's coroutine frame is kept alive by a small wrapper coroutine that frees
// itself (and the task) once the task is done, so the caller may drop
// everything at once.
template <class T>
void startDetached(QCoro::Task<T> task, QString context = {}) {
    // The wrapper's own Task is dropped here on purpose: QCoro frees a frame
    // whose Task is gone as soon as it finishes.
    [[maybe_unused]] auto wrapper = detail::awaitDetached(std::move(task), std::move(context));
}

}  // namespace platform::async
