/*
 * Swaps in a handler that collects the labels of silent reports and, on destruction, sets an empty
 * handler rather than the earlier one, so two recorders must not overlap.
 */
#pragma once

#include "content/format/silent_report.h"

#include <QStringList>

namespace testing_content {

// Records the labels reported silently while it lives.
class SilentReportRecorder {
public:
    SilentReportRecorder() {
        content::format::setSilentReportHandler(
            [this](const QString& label, std::exception_ptr) { labels.append(label); });
    }
    ~SilentReportRecorder() { content::format::setSilentReportHandler({}); }
    // The installed handler captures this object's address, and the destructor of a copy would end
    // the recording early.
    SilentReportRecorder(const SilentReportRecorder&) = delete;
    SilentReportRecorder& operator=(const SilentReportRecorder&) = delete;

    QStringList labels;
};

}  // namespace testing_content
