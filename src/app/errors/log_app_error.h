#pragma once

#include "app/errors/app_error.h"

#include <QString>
#include <QStringList>

namespace app::errors {

// Set to 1, every logged error prints its stack trace, expected ones too.
inline constexpr char kStackTraceSwitch[] = "LORVAN_LOG_STACK_TRACES";

// Writes the error's one log line to the debug output: "[<label>] " when
// the label is not empty, then "[AppError][<code>] <kind>: <detail>". The
// user's message never goes to the log. An unexpected error with a stack
// trace (see isExpectedFailure) is followed by its frames, one per line,
// without those of the runtime, the event loop and the coroutine machinery;
// an expected one stays one line unless kStackTraceSwitch is set.
void logAppError(const AppError& error, const QString& contextLabel);

// A failure the program anticipates: a code the tables gave (a wrong code or
// password, a network failure, a refusal by status) or a refusal with an
// error record. Only an unknown failure is a fault worth its trace.
[[nodiscard]] bool isExpectedFailure(const AppError& error);

// The log line itself, without the trace.
[[nodiscard]] QString appErrorLogLine(const AppError& error, const QString& contextLabel);
// The frames of a trace's text (one frame a line) as logAppError prints
// them: each run of frames that tell nothing about the program becomes one
// "(elided N frames)" line.
[[nodiscard]] QStringList filteredStackFrames(const QString& trace);

}  // namespace app::errors
