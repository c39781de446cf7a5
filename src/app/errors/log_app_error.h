#pragma once

#include "app/errors/app_error.h"

#include <QString>
#include <QStringList>

namespace app::errors {

// Writes the error's one log line to the debug output: "[<label>] " when
// the label is not empty, then "[AppError][<code>] <kind>: <detail>". The
// user's message never goes to the log. When the error has a stack trace,
// its frames follow, one per line, without those of the runtime, the event
// loop and the coroutine machinery.
void logAppError(const AppError& error, const QString& contextLabel);

// The log line itself, without the trace.
[[nodiscard]] QString appErrorLogLine(const AppError& error, const QString& contextLabel);
// The frames of a trace's text (one frame a line) as logAppError prints
// them: each run of frames that tell nothing about the program becomes one
// "(elided N frames)" line.
[[nodiscard]] QStringList filteredStackFrames(const QString& trace);

}  // namespace app::errors
