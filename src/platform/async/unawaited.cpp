/*
 * Passes errors to one process-wide sink, or writes them to the debug log when none is set. The
 * three public functions share one slot, whose mutex guards each access to the stored function.
 */
#include "platform/async/unawaited.h"

#include "platform/core/failure.h"

#include <QDebug>

#include <mutex>

namespace platform::async {

namespace {

void logToDebug(std::exception_ptr error, const QString& context) {
    QString line = context.isEmpty() ? QStringLiteral("Unhandled error: ")
                                     : QStringLiteral("Unhandled error in %1: ").arg(context);
    line += describeException(error);
    const auto trace = stackTraceOf(error);
    if (!trace.isEmpty()) line += QLatin1Char('\n') + trace.toString();
    qDebug().noquote() << line;
}

struct SinkSlot {
    std::mutex mutex;
    UnhandledErrorSink sink;
};

// Built on first use, so a report made during static initialization finds it ready.
SinkSlot& sinkSlot() {
    static SinkSlot slot;
    return slot;
}

}  // namespace

void reportUnhandledError(std::exception_ptr error, const QString& context) {
    UnhandledErrorSink sink;
    {
        auto& slot = sinkSlot();
        const std::lock_guard lock(slot.mutex);
        // The copy keeps the function alive if another thread replaces it, so the old sink may
        // still run after setUnhandledErrorSink returns.
        sink = slot.sink;
    }
    // Called outside the lock: a sink may itself report or replace the sink.
    if (sink)
        sink(error, context);
    else
        logToDebug(error, context);
}

void setUnhandledErrorSink(UnhandledErrorSink sink) {
    auto& slot = sinkSlot();
    const std::lock_guard lock(slot.mutex);
    slot.sink = std::move(sink);
}

bool hasUnhandledErrorSink() {
    auto& slot = sinkSlot();
    const std::lock_guard lock(slot.mutex);
    return static_cast<bool>(slot.sink);
}

}  // namespace platform::async
