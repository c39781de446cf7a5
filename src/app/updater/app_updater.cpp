/*
 * Picks one way to update by the policy's platform key and reports how it ended. Store and
 * download-page kinds open the first usable address, a package kind goes to ApkInstaller, and
 * "macos" tries the native updater before falling back to a page. A kind with no branch here can
 * only open the support address.
 */
#include "app/updater/app_updater.h"

#include "app/updater/apk_installer.h"
#include "app/updater/open_external_url.h"
#include "app/updater/sparkle_updater_channel.h"

namespace app::updater {

namespace {

using Address = std::optional<QString>;

Address firstOf(std::initializer_list<Address> addresses) {
    for (const auto& address : addresses)
        if (address && !address->trimmed().isEmpty()) return address->trimmed();
    return std::nullopt;
}

// A missing address and one that could not be opened give the user different messages.
UpdateLaunchResult openPage(const Address& page, const char* missing, const char* notOpened,
                            bool allowStoreScheme = false) {
    if (!page) return UpdateLaunchResult::failed(QString::fromUtf8(missing));
    if (openExternalUrl(*page, allowStoreScheme)) return UpdateLaunchResult::started();
    return UpdateLaunchResult::failed(QString::fromUtf8(notOpened));
}

}  // namespace

QCoro::Task<UpdateLaunchResult> AppUpdater::startUpdate(app::version::ResolvedVersionPolicy policy,
                                                        std::optional<QString> supportUrl) const {
    // Both references point into the by-value parameter, which lives in the coroutine frame and so
    // stays valid across the waits below.
    const auto& rule = policy.rule;
    const QString& kind = policy.platformKey;
    if (kind == u"ios")
        co_return openPage(firstOf({rule.storeUrl, supportUrl}), "未配置 App Store 链接，请联系客服", "无法打开 App Store",
                           true);
    if (kind == u"android_apk")
        co_return co_await ApkInstaller(*channels_, temporaryRoot_).downloadAndInstall(rule.downloadUrl, rule.sha256);
    if (kind == u"macos") {
        // False also covers a missing feed and a platform error, so the page below is the fallback
        // for each of them.
        if (co_await SparkleUpdaterChannel(*channels_).checkForUpdates(rule.sparkleFeedUrl))
            co_return UpdateLaunchResult::started();
        const auto page = firstOf({rule.downloadPageUrl, rule.directDownloadUrl, supportUrl});
        if (!page) co_return UpdateLaunchResult::failed(QStringLiteral("未配置 macOS 下载页"));
        // A page that is not opened says nothing: the user sees no change.
        co_return UpdateLaunchResult{openExternalUrl(*page), std::nullopt};
    }
    if (kind == u"windows_zip" || kind == u"windows_setup" || kind == u"ohos")
        co_return openPage(firstOf({rule.downloadPageUrl, rule.directDownloadUrl, supportUrl}), "未配置下载页",
                           "无法打开下载页");
    // Neither failure on this path carries a message, so the caller has nothing to show.
    const auto support = firstOf({supportUrl});
    if (!support) co_return UpdateLaunchResult::failed();
    co_return UpdateLaunchResult{openExternalUrl(*support), std::nullopt};
}

QCoro::Task<UpdateLaunchResult> startAppUpdate(app::version::ResolvedVersionPolicy policy,
                                               std::optional<QString> supportUrl) {
    co_return co_await AppUpdater().startUpdate(std::move(policy), std::move(supportUrl));
}

}  // namespace app::updater
