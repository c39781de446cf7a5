#pragma once

#include "app/updater/update_launch_result.h"
#include "platform/native/method_channels.h"

#include <QDir>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace app::updater {

inline constexpr char kPackageFileName[] = "lorvan-update.apk";
inline constexpr std::chrono::milliseconds kPackageDownloadLimit{600'000};
// An update package is some hundred megabytes; past this a download is not one.
inline constexpr qint64 kPackageCap = 1024LL * 1024 * 1024;

// Downloads a package, checks it against the policy's SHA-256 and hands it
// to the native installer. Nothing is downloaded without an expected digest,
// and nothing that fails the check reaches the installer.
class ApkInstaller {
public:
    explicit ApkInstaller(const platform::native::MethodChannels& channels = platform::native::methodChannels(),
                          QString temporaryRoot = QDir::tempPath())
        : channels_(&channels), temporaryRoot_(std::move(temporaryRoot)) {}

    [[nodiscard]] QCoro::Task<UpdateLaunchResult> downloadAndInstall(std::optional<QString> downloadUrl,
                                                                     std::optional<QString> sha256) const;

private:
    const platform::native::MethodChannels* channels_;
    QString temporaryRoot_;
};

}  // namespace app::updater
