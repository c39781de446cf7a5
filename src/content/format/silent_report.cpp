/*
 * Holds one process-wide handler for swallowed errors and writes a debug line when none is set.
 */
#include "content/format/silent_report.h"

#include "platform/core/failure.h"

#include <QDebug>

namespace content::format {

namespace {

// Built on the first call, so reports made during static initialisation find it ready.
SilentReportHandler& handler() {
    static SilentReportHandler current;
    return current;
}

}  // namespace

void reportSilently(const QString& label, std::exception_ptr error) {
    if (const auto& report = handler()) {
        report(label, error);
        return;
    }
    qDebug().noquote() << QStringLiteral("[%1] %2").arg(label, platform::describeException(error));
}

// The parameter hides the function, hence the qualified name.
void setSilentReportHandler(SilentReportHandler handler) { content::format::handler() = std::move(handler); }

bool hasSilentReportHandler() { return static_cast<bool>(handler()); }

}  // namespace content::format
