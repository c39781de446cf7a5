#pragma once

#include "app/config/app_config.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <memory>
#include <optional>

namespace app::server {
class ServerClient;
}

namespace app::crash {

inline constexpr int kMaxErrorMessageLength = 2000;
inline constexpr int kMaxStackTraceLength = 8000;
inline constexpr int kMaxFilesPerUpload = 50;
inline constexpr char kDeviceModel[] = "macos";

// Writes one crash file per recorded error under the support directory and
// uploads them at start once the user accepted the configured agreement.
class CrashReporter {
public:
    // Starts the write and returns at once; never throws. Failed writes are
    // logged in the order the errors were recorded.
    static void recordError(const QString& error, std::optional<QString> stackTrace);
    static void recordError(std::exception_ptr error);

    // The write itself, redacted and cut. Throws when it cannot be written.
    [[nodiscard]] static QCoro::Task<QString> writeCrashFile(QString error, std::optional<QString> stackTrace);

    // "crash_reports" under the application support directory, made when missing.
    [[nodiscard]] static QString crashDirectory();

    [[nodiscard]] static QCoro::Task<> uploadPending(app::server::ServerClient& client, app::config::AppConfig config);
};

// The upload as start-up runs it; never throws.
[[nodiscard]] QCoro::Task<> uploadPendingCrashReports(app::server::ServerClient& client, app::config::AppConfig config);

// The text cut to `limit` characters, with "... [truncated]" after a cut.
[[nodiscard]] QString truncateText(const QString& text, int limit);

}  // namespace app::crash
