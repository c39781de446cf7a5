/*
 * Writes an AppError to the debug output as one line and, when the error is a surprise, its stack
 * trace. logAppError builds the line first, then decides on the trace through isExpectedFailure
 * and the environment switch. The trace is thinned by filteredStackFrames before printing.
 */
#include "app/errors/log_app_error.h"

#include "protocol/error_record_failure.h"

#include <QtDebug>

namespace app::errors {

namespace {

// Frames of these only show how the error travelled: the C and C++
// runtimes, the sanitizers, Qt's event dispatch and coroutine resumption.
bool isMachinery(const QString& frame) {
    static const char* const kMarkers[] = {
        "libc.so",     "libstdc++",        "libgcc_s",      "__libc_start", "__asan",  "__sanitizer",
        "__ubsan",     "libQt6Core.so",    "QCoro::",       "qcoro",        "std::__n4861::coroutine_handle",
        "std::coroutine_handle",
    };
    // Matches anywhere in the frame's text, so "libc.so" also finds "libc.so.6" within a longer
    // path.
    for (const char* marker : kMarkers) {
        if (frame.contains(QLatin1String(marker))) return true;
    }
    return false;
}

}  // namespace

QString appErrorLogLine(const AppError& error, const QString& contextLabel) {
    QString line;
    if (!contextLabel.isEmpty()) line = u'[' + contextLabel + QStringLiteral("] ");
    return line + QStringLiteral("[AppError][") + appErrorCodeName(error.code()) + QStringLiteral("] ") + error.kind() +
           QStringLiteral(": ") + error.detail();
}

QStringList filteredStackFrames(const QString& trace) {
    QStringList kept;
    int elided = 0;
    // Writes the pending run as one line and resets the count; with nothing pending it adds
    // nothing, so adjacent program frames stay together.
    const auto flush = [&] {
        if (elided == 0) return;
        kept << (elided == 1 ? QStringLiteral("(elided 1 frame)") : QStringLiteral("(elided %1 frames)").arg(elided));
        elided = 0;
    };
    for (const QString& frame : trace.split(u'\n', Qt::SkipEmptyParts)) {
        if (isMachinery(frame)) {
            ++elided;
            continue;
        }
        // The run must be written before the frame that ends it, to keep its place: main, two libc
        // frames, run gives main, "(elided 2 frames)", run.
        flush();
        kept << frame;
    }
    // Covers a trace that ends in elided frames.
    flush();
    return kept;
}

bool isExpectedFailure(const AppError& error) {
    if (error.code() != AppErrorCode::unknown) return true;
    if (!error.cause()) return false;
    try {
        // An exception_ptr does not expose its type, so the cause is rethrown here and caught
        // again to test it.
        std::rethrow_exception(error.cause());
    } catch (const protocol::ErrorRecordFailure&) {
        // The server refused with a record, even one no table maps.
        return true;
    } catch (...) {
        return false;
    }
}

// An unset or non-numeric variable reads as 0, so "true" leaves the switch off.
bool stackTracesAlwaysLogged() { return qEnvironmentVariableIntValue(kStackTraceSwitch) != 0; }

void logAppError(const AppError& error, const QString& contextLabel) {
    qDebug().noquote() << appErrorLogLine(error, contextLabel);
    if (!error.stackTrace() || error.stackTrace()->isEmpty()) return;
    if (isExpectedFailure(error) && !stackTracesAlwaysLogged()) return;
    for (const QString& frame : filteredStackFrames(error.stackTrace()->toString())) qDebug().noquote() << frame;
}

}  // namespace app::errors
