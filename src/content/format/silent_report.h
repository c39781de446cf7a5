#pragma once

#include <QString>

#include <exception>
#include <functional>

// Errors that the stored-format functions swallow by design are still
// reported, silently (a log line, never a dialog), under the name of the
// operation. The application points this at its error reporting at start-up.
namespace content::format {

using SilentReportHandler = std::function<void(const QString& label, std::exception_ptr error)>;

void reportSilently(const QString& label, std::exception_ptr error);

// Replaces the handler; an empty function restores the default, which writes
// one debug line with the label and the error's text.
void setSilentReportHandler(SilentReportHandler handler);
[[nodiscard]] bool hasSilentReportHandler();

}  // namespace content::format
