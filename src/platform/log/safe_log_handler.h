#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform::log {

// No log line is longer: a torn file or a runaway answer in an error text
// must not put megabytes into the log.
inline constexpr qsizetype kMaxLogLineLength = 2000;

// A message as it may be written: redacted (redactSecrets), each of its
// lines cut to kMaxLogLineLength characters, the cut marked, never inside a
// character.
[[nodiscard]] QString safeLogLine(const QString& message);

// Receives every line after it was made safe.
using LogLineWriter = std::function<void(QtMsgType type, const QString& line)>;

// Routes every Qt message (qDebug, qWarning, ...) through safeLogLine to
// standard error in Qt's message format, and to `alsoTo` when given (the
// test runs keep a copy of their logs). Install once, at the start of main.
// Gives the writer installed before, for a test to put back.
LogLineWriter installSafeLogHandler(LogLineWriter alsoTo = {});

}  // namespace platform::log
