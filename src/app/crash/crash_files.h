#pragma once

#include <QString>

#include <chrono>

namespace app::crash {

// A report the server refused this many times is set aside rather than
// sent again at every start.
inline constexpr int kMaxUploadAttempts = 3;
// A write killed half-way leaves "<name>.partial"; one this old is no
// write in progress any more.
inline constexpr std::chrono::hours kStalePartialAge{24};

// How many uploads of the crash file at `path` failed, from its name
// ("crash_….retry2.json" has failed twice).
[[nodiscard]] int failedUploadsOf(const QString& path);

// Renames the file (or link) at `path` out of the upload's reach, keeping
// it for a person to look at: "<name>.<why>", with "-2", "-3" ... when that
// name is taken. A failing rename removes it instead, so that it cannot
// block every later start.
void setCrashFileAside(const QString& path, const QString& why);

// Counts one more failed upload of the file at `path`: renamed to its next
// ".retryN.json" name, or set aside ("unsent") at kMaxUploadAttempts.
void countFailedUpload(const QString& path);

// Removes "*.partial" files in `directory` older than kStalePartialAge.
void removeStalePartials(const QString& directory);

}  // namespace app::crash
