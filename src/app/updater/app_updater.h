#pragma once

#include "app/updater/update_launch_result.h"
#include "app/version/version_policy.h"
#include "platform/native/method_channels.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::updater {

// Turns a verdict's policy into the action of the running build's update
// kind: a store page, a checked package, the native updater or a download
// page. Keeps nothing between attempts.
class AppUpdater {
public:
    explicit AppUpdater(const platform::native::MethodChannels& channels = platform::native::methodChannels(),
                        QString temporaryRoot = {})
        : channels_(&channels), temporaryRoot_(std::move(temporaryRoot)) {}

    [[nodiscard]] QCoro::Task<UpdateLaunchResult> startUpdate(app::version::ResolvedVersionPolicy policy,
                                                              std::optional<QString> supportUrl) const;

private:
    const platform::native::MethodChannels* channels_;
    QString temporaryRoot_;
};

// A new updater's attempt; what it throws reaches the caller.
[[nodiscard]] QCoro::Task<UpdateLaunchResult> startAppUpdate(app::version::ResolvedVersionPolicy policy,
                                                             std::optional<QString> supportUrl);

}  // namespace app::updater
