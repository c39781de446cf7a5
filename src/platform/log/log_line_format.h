#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::log {

// A line in Qt's message format (QT_MESSAGE_PATTERN), the form the process
// prints; once the process has begun to end, in Qt's default form
// ("category: message") instead, since Qt's pattern is a static object that
// is destroyed at exit while other threads may still log.
[[nodiscard]] QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& line);

// Arranges for formatLogLine to stop using Qt's pattern before the pattern
// is destroyed. Call before the first line; calling again does nothing.
void keepLogLineFormatSafeAtExit();

}  // namespace platform::log
