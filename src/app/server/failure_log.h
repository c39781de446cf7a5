#pragma once

#include <QString>

#include <exception>

namespace app::server {

// The auth classes' failure line: `prefix` followed by the error's text,
// then its stack trace as a line of its own (when it has one and the failure
// is not an expected one, see app::errors::isExpectedFailure, or the
// LORVAN_LOG_STACK_TRACES switch is set).
void logFailureWithTrace(const QString& prefix, const std::exception_ptr& error);

}  // namespace app::server
