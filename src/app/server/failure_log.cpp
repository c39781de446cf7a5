#include "app/server/failure_log.h"

#include "app/errors/log_app_error.h"
#include "app/errors/to_app_error.h"
#include "platform/core/failure.h"

#include <QtDebug>

namespace app::server {

void logFailureWithTrace(const QString& prefix, const std::exception_ptr& error) {
    qDebug().noquote() << prefix + platform::describeException(error);
    const auto trace = platform::stackTraceOf(error);
    if (trace.isEmpty()) return;
    // A failure the program expects (no answer, a refusal) is told by its
    // line; its frames would only fill the console.
    const bool expected = app::errors::isExpectedFailure(*app::errors::toAppError(error, trace));
    if (expected && qEnvironmentVariableIntValue(app::errors::kStackTraceSwitch) == 0) return;
    qDebug().noquote() << trace.toString();
}

}  // namespace app::server
