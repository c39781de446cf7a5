#include "app/server/failure_log.h"

#include "platform/core/failure.h"

#include <QtDebug>

namespace app::server {

void logFailureWithTrace(const QString& prefix, const std::exception_ptr& error) {
    qDebug().noquote() << prefix + platform::describeException(error);
    const auto trace = platform::stackTraceOf(error);
    if (!trace.isEmpty()) qDebug().noquote() << trace.toString();
}

}  // namespace app::server
