#pragma once

#include "protocol/models/reports_crashes.h"

#include <QByteArray>

namespace app::crash {

// A crash file is a few kilobytes; one far larger is not ours or is torn,
// and is never read whole.
inline constexpr qint64 kMaxCrashFileBytes = 1024 * 1024;

// The record a crash file's content describes, its texts cut to their caps
// and redacted again (files of earlier versions were written with a weaker
// redaction). Throws when the content is not a JSON object, a field holds
// something else than text, or the time does not parse.
[[nodiscard]] protocol::models::Ptr<protocol::models::CrashLog> crashLogOfBytes(const QByteArray& bytes);

}  // namespace app::crash
