#include "platform/native/method_channels.h"
#include "platform/native/platform_exception.h"
#include "platform/native/url_launcher.h"
#include "platform/native/wechat_sdk.h"
#include "support/server/await_task.h"

#include <gtest/gtest.h>

namespace platform::native {
namespace {

using testing_support::awaitTask;

TEST(MethodChannelsTest, AnswersThroughTheRegisteredHandler) {
    MethodChannels channels;
    QString seenMethod;
    Json seenArguments;
    channels.setHandler(QStringLiteral("a/b"), [&](QString method, Json arguments) -> QCoro::Task<Json> {
        seenMethod = method;
        seenArguments = arguments;
        co_return Json(true);
    });
    EXPECT_EQ(awaitTask(channels.invoke(QStringLiteral("a/b"), QStringLiteral("go"), Json{{"feedUrl", "x"}})),
              Json(true));
    EXPECT_EQ(seenMethod, QStringLiteral("go"));
    EXPECT_EQ(seenArguments, (Json{{"feedUrl", "x"}}));
}

TEST(MethodChannelsTest, NoHandlerAndPlatformErrorsReachTheCaller) {
    MethodChannels channels;
    EXPECT_FALSE(channels.hasHandler(QString::fromLatin1(kApkInstallChannel)));
    try {
        awaitTask(channels.invoke(QString::fromLatin1(kApkInstallChannel), QStringLiteral("installApk"), Json()));
        FAIL() << "expected the missing-implementation error";
    } catch (const MissingPluginException& error) {
        EXPECT_EQ(error.toString(),
                  QStringLiteral("MissingPluginException(No implementation found for method installApk on channel "
                                 "com.mekodral.lorvan/apk_install)"));
    }

    channels.setHandler(QStringLiteral("c"), [](QString, Json) -> QCoro::Task<Json> {
        throw PlatformException(QStringLiteral("DENIED"), QStringLiteral("no"));
        // Never reached, but the co_return makes the lambda a coroutine, so the exception is
        // stored in its task and rethrown on await.
        co_return Json();
    });
    EXPECT_THROW(awaitTask(channels.invoke(QStringLiteral("c"), QStringLiteral("m"), Json())), PlatformException);
    // Removing the handler brings back the missing-plugin error, which shows that the earlier
    // failure came from the handler and not from the channel.
    channels.removeHandler(QStringLiteral("c"));
    EXPECT_THROW(awaitTask(channels.invoke(QStringLiteral("c"), QStringLiteral("m"), Json())),
                 MissingPluginException);
}

TEST(UrlLauncherTest, AReplacedOpenerIsAskedAndCanBeRestored) {
    QUrl opened;
    setUrlOpener([&](const QUrl& url) {
        opened = url;
        return false;
    });
    // The opener's own answer becomes the result, so false here does not mean that the opener was
    // skipped.
    EXPECT_FALSE(launchUrl(QUrl(QStringLiteral("https://example.com/x"))));
    EXPECT_EQ(opened, QUrl(QStringLiteral("https://example.com/x")));
    // The installed lambda refers to the local opened, so it must be gone before the test returns.
    setUrlOpener({});
}

TEST(WechatSdkTest, TheDesktopHasNoSdkUntilOneIsInstalled) {
    EXPECT_FALSE(awaitTask(wechatSdk().isInstalled()));
    EXPECT_FALSE(awaitTask(wechatSdk().registerApp(QStringLiteral("wx1"), QStringLiteral("https://l/"))));
    EXPECT_FALSE(awaitTask(wechatSdk().sendAuthRequest(QStringLiteral("snsapi_userinfo"), QStringLiteral("s"))));

    class Installed final : public WechatSdk {
    public:
        QCoro::Task<bool> registerApp(QString, QString) override { co_return true; }
        QCoro::Task<bool> isInstalled() override { co_return true; }
        QCoro::Task<bool> sendAuthRequest(QString, QString state) override {
            // Emitted before the task finishes, so the listener has the response by the time the
            // request returns true.
            emit authResponse({0, QStringLiteral("code"), state});
            co_return true;
        }
    } scripted;
    setWechatSdk(&scripted);
    std::optional<WechatAuthResponse> heard;
    // Connected only after setWechatSdk, because wechatSdk() must already return the scripted
    // object whose signal is emitted.
    QObject::connect(&wechatSdk(), &WechatSdk::authResponse, [&](const WechatAuthResponse& r) { heard = r; });
    EXPECT_TRUE(awaitTask(wechatSdk().sendAuthRequest(QStringLiteral("snsapi_userinfo"), QStringLiteral("st"))));
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->state, QStringLiteral("st"));
    // The SDK is installed by pointer and scripted is a local object, so it is uninstalled before
    // it goes out of scope.
    setWechatSdk(nullptr);
    EXPECT_FALSE(awaitTask(wechatSdk().isInstalled()));
}

}  // namespace
}  // namespace platform::native
