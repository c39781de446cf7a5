#pragma once

#include "platform/native/method_channels.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::updater {

// The desktop's native updater behind its method channel.
class SparkleUpdaterChannel {
public:
    explicit SparkleUpdaterChannel(const platform::native::MethodChannels& channels = platform::native::methodChannels())
        : channels_(&channels) {}

    // Whether the native updater took over for the feed. No feed, no answer,
    // a platform error or no native side at all give false; other errors
    // reach the caller.
    [[nodiscard]] QCoro::Task<bool> checkForUpdates(std::optional<QString> feedUrl) const;

private:
    const platform::native::MethodChannels* channels_;
};

}  // namespace app::updater
