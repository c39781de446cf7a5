/*
 * Asks the native updater over its method channel to check a feed, and folds the expected failures
 * into false so that the caller can fall back to a download page.
 */
#include "app/updater/sparkle_updater_channel.h"

#include "platform/json/json_text.h"
#include "platform/native/platform_exception.h"

namespace app::updater {

using platform::native::Json;

QCoro::Task<bool> SparkleUpdaterChannel::checkForUpdates(std::optional<QString> feedUrl) const {
    if (!feedUrl || feedUrl->isEmpty()) co_return false;
    Json answer;
    try {
        answer = co_await channels_->invoke(QString::fromLatin1(platform::native::kSparkleUpdaterChannel),
                                            QStringLiteral("checkForUpdates"),
                                            Json{{"feedUrl", platform::json::toStdString(*feedUrl)}});
    } catch (const platform::native::PlatformException&) {
        co_return false;
    } catch (const platform::native::MissingPluginException&) {
        // A build with no native handler is treated like a platform error; other exceptions still
        // propagate.
        co_return false;
    }
    // Only a real true means the native side took over.
    co_return answer.is_boolean() && answer.get<bool>();
}

}  // namespace app::updater
