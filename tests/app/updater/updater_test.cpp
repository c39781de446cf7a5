/*
 * Drives the update start-up code against scripted outsides and checks two things: the
 * UpdateLaunchResult that comes back and what reached the outside world. Policies go in through
 * AppUpdater, ApkInstaller or checkForAppUpdate; addresses come out at a URL opener that records
 * them, and native calls at handlers registered on a MethodChannels object. The opener is set
 * through a free function, so it is shared state that one ScriptedLauncher at a time may own,
 * while channels are built afresh for each case. Handlers and opener must be in place before the
 * task under test starts. The package tests add an in-process HTTP server and a temporary
 * directory.
 */
#include "app/updater/apk_installer.h"
#include "app/updater/app_updater.h"
#include "app/updater/check_for_app_update.h"
#include "app/updater/open_external_url.h"
#include "app/updater/sparkle_updater_channel.h"
#include "platform/async/clock.h"
#include "platform/json/json_text.h"
#include "platform/native/platform_exception.h"
#include "platform/native/url_launcher.h"
#include "package_server.h"
#include "support/server/await_task.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace app::updater {
namespace {

using platform::native::Json;
using platform::native::MethodChannels;
using platform::native::PlatformException;
using testing_support::awaitTask;
using version::ResolvedVersionPolicy;
using version::VersionPlatformRule;

// Records what was opened and answers as told.
class ScriptedLauncher {
public:
    // The installed opener captures `this`, so the launcher has to stay at one address for as long
    // as it is installed; copying or moving it would leave the opener writing to the wrong object.
    explicit ScriptedLauncher(bool opens = true) {
        platform::native::setUrlOpener([this, opens](const QUrl& url) {
            opened.push_back(url.toString());
            return opens;
        });
    }
    // Puts an empty opener back, since the installed one would otherwise write into a destroyed
    // launcher on the next open.
    ~ScriptedLauncher() { platform::native::setUrlOpener({}); }
    // Kept in call order. The address is stored before the answer is given, so a refused open is
    // listed here too.
    std::vector<QString> opened;
};

// The native updater's channel answering `answer`, or raising when it is
// "raise"; counts its calls.
void scriptUpdater(MethodChannels& channels, Json answer, int* calls, bool raise = false) {
    // The handler writes through `calls`, so the counter must outlive every call made on
    // `channels`.
    channels.setHandler(QString::fromLatin1(platform::native::kSparkleUpdaterChannel),
                        [answer, calls, raise](QString method, Json arguments) -> QCoro::Task<Json> {
                            // Counted before the raise, so a call that fails still counts as one.
                            ++*calls;
                            EXPECT_EQ(method, QStringLiteral("checkForUpdates"));
                            EXPECT_TRUE(arguments.contains("feedUrl"));
                            // Thrown inside a coroutine, so the exception is kept in the task and
                            // reaches the caller when it awaits the answer.
                            if (raise) throw PlatformException(QStringLiteral("ERR"));
                            co_return answer;
                        });
}

// The fields are filled by position, so reordering the policy's members changes which text lands
// where. Only the platform key and the rule vary between the tests.
ResolvedVersionPolicy policyFor(const char* kind, VersionPlatformRule rule = {}) {
    return {QString::fromLatin1(kind), QStringLiteral("m"), QStringLiteral("2.0.0"), QStringLiteral("2.0.0"),
            std::move(rule)};
}

// Keeps absent apart from empty: nullptr becomes no value, while "" would become a present, empty
// text.
std::optional<QString> text(const char* value) {
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

TEST(StartUpdateTest, EachKindOpensItsAddressOrSaysWhy) {
    struct Case {
        const char* kind;
        VersionPlatformRule rule;
        const char* support;
        // What the opener answers if it is asked. In rows where nothing is opened it plays no
        // part.
        bool opens;
        UpdateLaunchResult expected;
        const char* opened;  // nullptr: nothing is opened
    };
    VersionPlatformRule store;
    store.storeUrl = QStringLiteral("itms-apps://apps.apple.com/app/1");
    // Carries both addresses so that the rows can show the page winning over the direct download.
    VersionPlatformRule pages;
    pages.downloadPageUrl = QStringLiteral("https://d/page");
    pages.directDownloadUrl = QStringLiteral("https://d/direct");
    VersionPlatformRule direct;
    direct.directDownloadUrl = QStringLiteral("https://d/direct");
    // Has a page address, but with a scheme that is not for the web. The row using it expects a
    // failure although the opener would have agreed, so the refusal must come before the opener is
    // called.
    VersionPlatformRule filePage;
    filePage.downloadPageUrl = QStringLiteral("file:///etc/passwd");
    // failed(nullptr) is a failure with no message at all, which the table keeps distinct from one
    // that carries a text.
    const auto failed = [](const char* message) { return UpdateLaunchResult::failed(text(message)); };
    // Each row follows one choice of address. For "macos" with only a store address, that address
    // is passed over and the support address opens instead. For "linux" the rule's pages are
    // ignored: with no support address the result is a failure without a message, and nothing is
    // opened. A support address that is blank or has a script scheme also fails before the opener.
    const Case cases[] = {
        {"ios", store, "https://s/", true, UpdateLaunchResult::started(), "itms-apps://apps.apple.com/app/1"},
        {"ios", {}, "https://s/", true, UpdateLaunchResult::started(), "https://s/"},
        {"ios", {}, nullptr, true, failed("未配置 App Store 链接，请联系客服"), nullptr},
        {"ios", store, nullptr, false, failed("无法打开 App Store"), "itms-apps://apps.apple.com/app/1"},
        {"macos", pages, "https://s/", true, UpdateLaunchResult::started(), "https://d/page"},
        {"macos", pages, nullptr, false, failed(nullptr), "https://d/page"},
        {"macos", {}, "https://s/", true, UpdateLaunchResult::started(), "https://s/"},
        {"macos", {}, nullptr, true, failed("未配置 macOS 下载页"), nullptr},
        {"macos", store, "https://s/", true, UpdateLaunchResult::started(), "https://s/"},
        {"windows_zip", direct, "https://s/", true, UpdateLaunchResult::started(), "https://d/direct"},
        {"windows_setup", {}, nullptr, true, failed("未配置下载页"), nullptr},
        {"ohos", pages, nullptr, false, failed("无法打开下载页"), "https://d/page"},
        {"ohos", filePage, nullptr, true, failed("无法打开下载页"), nullptr},
        {"linux", pages, nullptr, true, failed(nullptr), nullptr},
        {"linux", {}, "https://s/", true, UpdateLaunchResult::started(), "https://s/"},
        {"linux", {}, "javascript:alert(1)", true, failed(nullptr), nullptr},
        {"linux", {}, "  ", true, failed(nullptr), nullptr},
    };
    for (const auto& c : cases) {
        MethodChannels channels;  // no native updater: the feed is never taken over
        ScriptedLauncher launcher(c.opens);
        // The AppUpdater and the policy are temporaries that live until the end of this full
        // expression. awaitTask finishes the task within it, so the coroutine never outlasts them.
        const auto outcome = awaitTask(AppUpdater(channels).startUpdate(policyFor(c.kind, c.rule), text(c.support)));
        EXPECT_EQ(outcome, c.expected) << c.kind << " " << (c.support ? c.support : "-");
        // Comparing the whole list also proves there is no second try: when the "macos" page fails
        // to open, the direct address in the same rule is not attempted.
        EXPECT_EQ(launcher.opened, c.opened ? std::vector<QString>{QString::fromUtf8(c.opened)}
                                            : std::vector<QString>{})
            << c.kind;
    }
}

// Only a boolean true from the channel keeps the download page closed. Since every row ends as
// launched, the number of opened addresses is what tells the two paths apart.
TEST(StartUpdateTest, NativeUpdaterTakesOverOnlyOnTrue) {
    VersionPlatformRule rule;
    rule.sparkleFeedUrl = QStringLiteral("https://feed/appcast.xml");
    rule.downloadPageUrl = QStringLiteral("https://d/page");
    struct Case {
        Json answer;
        bool raise;
        bool pageOpened;
    };
    // The text "true" is no boolean and falls back to the page. In the last row the raise comes
    // before the answer, so its true is never delivered.
    const Case cases[] = {{Json(true), false, false},
                          {Json(false), false, true},
                          {Json(nullptr), false, true},
                          {Json("true"), false, true},
                          {Json(true), true, true}};
    for (const auto& c : cases) {
        MethodChannels channels;
        int calls = 0;
        scriptUpdater(channels, c.answer, &calls, c.raise);
        ScriptedLauncher launcher;
        const auto outcome = awaitTask(AppUpdater(channels).startUpdate(policyFor("macos", rule), std::nullopt));
        EXPECT_TRUE(outcome.launched);
        // Exactly one call even when the channel raises: the fallback does not ask the native side
        // again.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(launcher.opened.size(), c.pageOpened ? 1u : 0u) << c.answer.dump();
    }

    MethodChannels channels;
    int calls = 0;
    scriptUpdater(channels, Json(true), &calls);
    ScriptedLauncher launcher;
    // The handler would answer true, so a false here together with zero calls shows that an empty
    // feed address is turned away before the channel is used.
    EXPECT_FALSE(awaitTask(SparkleUpdaterChannel(channels).checkForUpdates(QString())));
    EXPECT_EQ(calls, 0);
}

TEST(OpenExternalUrlTest, OpensOnlyWebAddressesWithAHost) {
    ScriptedLauncher launcher;
    struct Case {
        const char* url;
        bool allowStore;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/a?b=1", false, true}, {"HTTP://example.com", false, true},
        {"file:///etc/passwd", false, false},       {"lorvan-evil://run", false, false},
        {"https:///nohost", false, false},          {"example.com", false, false},
        {"itms-apps://apps.apple.com/x", false, false}, {"itms-apps://apps.apple.com/x", true, true},
        {"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openExternalUrl(QString::fromUtf8(c.url), c.allowStore), c.opened) << c.url;
}

// Gives each test a server with one good package and a channel in the installer's place. The
// handler reads and writes the members below when it is called, so a test may change
// installerError between two installs.
class ApkInstallerTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        server.serve("/pkg.apk", 200, package);
        server.serve("/missing.apk", 404, "gone");
        channels.setHandler(QString::fromLatin1(platform::native::kApkInstallChannel),
                            [this](QString method, Json arguments) -> QCoro::Task<Json> {
                                EXPECT_EQ(method, QStringLiteral("installApk"));
                                // Recorded before a possible error is thrown, so an empty
                                // installedPath means the installer was never asked, not that it
                                // failed.
                                installedPath = platform::json::toQString(arguments.at("path").get<std::string>());
                                if (installerError) throw *installerError;
                                // A null answer is enough for the install to count as started;
                                // only an exception makes it fail.
                                co_return Json();
                            });
    }

    // The installer is a temporary; awaiting inside the same expression keeps it alive until the
    // download and the hand-over have ended.
    UpdateLaunchResult install(const std::optional<QString>& url, const std::optional<QString>& digest) {
        return awaitTask(ApkInstaller(channels, path()).downloadAndInstall(url, digest));
    }
    [[nodiscard]] QString root() const { return path(); }

    // The zero byte inside is deliberate test data: code treating the package as a C string would
    // cut it there, and both digest and content would differ. QByteArrayLiteral takes its length
    // from the literal, so the zero is kept.
    QByteArray package = QByteArrayLiteral("PK\x03\x04 a tiny package\0with a zero");
    // Computed from `package`, which must stay declared above it because members are initialised
    // in order of declaration.
    QString digest = QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    testing::PackageServer server;
    MethodChannels channels;
    QString installedPath;
    std::optional<PlatformException> installerError;
};

TEST_F(ApkInstallerTest, InstallsAVerifiedPackageFromAPrivateDirectory) {
    // toHex() gives lower case, so the upper-case digest checks that the comparison ignores case.
    const auto outcome = install(server.url("/pkg.apk").toString(), digest.toUpper());
    EXPECT_EQ(outcome, UpdateLaunchResult::started());
    ASSERT_FALSE(installedPath.isEmpty());
    const QFileInfo file(installedPath);
    EXPECT_EQ(file.fileName(), QStringLiteral("lorvan-update.apk"));
    // section(0, -2) drops the last path component: "/t/root/abc" becomes "/t/root". The package
    // therefore lies exactly one directory below the root.
    EXPECT_EQ(file.absolutePath().section(u'/', 0, -2), QFileInfo(root()).absoluteFilePath());
    // Qt's permission flags use one hex digit per class, with group in 0x0070 and other in 0x0007,
    // so the mask is hexadecimal and not the octal 077 of a shell.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x0077, 0);  // no group or other bits
    QFile written(installedPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), package);

    // A second download gets a directory of its own: nothing planted at the
    // old path is ever handed to the installer.
    const QString first = installedPath;
    EXPECT_TRUE(install(server.url("/pkg.apk").toString(), digest).launched);
    EXPECT_NE(installedPath, first);
}

TEST_F(ApkInstallerTest, RefusesWhatCannotBeVerified) {
    struct Case {
        std::optional<QString> url;
        std::optional<QString> digest;
        const char* message;
        int requests;
    };
    const QString good = server.url("/pkg.apk").toString();
    // The request count shows where each refusal happens. A missing or blank address, a missing or
    // empty digest and a non-web scheme stop before the network, so 0; a digest that does not
    // match and a 404 are known only after asking, so 1.
    const Case cases[] = {
        {std::nullopt, digest, "未配置 APK 下载地址", 0},
        {QStringLiteral(" "), digest, "未配置 APK 下载地址", 0},
        {good, std::nullopt, "生产环境缺少 APK 校验信息，请联系客服", 0},
        {good, QString(), "生产环境缺少 APK 校验信息，请联系客服", 0},
        {good, QString(64, u'0'), "安装包校验失败，请稍后再试", 1},
        {server.url("/missing.apk").toString(), digest, "下载失败（HTTP 404）", 1},
        {QStringLiteral("file:///etc/passwd"), digest,
         "Invalid argument(s): not an http(s) download address", 0},
    };
    for (const auto& c : cases) {
        // The server and the path are shared by all rows, so both are reset or a row would see the
        // traces of the one before.
        server.requests = 0;
        installedPath.clear();
        EXPECT_EQ(install(c.url, c.digest), UpdateLaunchResult::failed(QString::fromUtf8(c.message)))
            << c.message;
        EXPECT_EQ(server.requests, c.requests) << c.message;
        EXPECT_TRUE(installedPath.isEmpty());
    }
}

TEST_F(ApkInstallerTest, InstallerAndTransferErrorsBecomeMessages) {
    const QString good = server.url("/pkg.apk").toString();
    installerError.emplace(QStringLiteral("BUSY"), QStringLiteral("安装器忙"));
    EXPECT_EQ(install(good, digest), UpdateLaunchResult::failed(QStringLiteral("安装器忙")));
    // emplace() replaces the earlier error with one that has a code but no message, which makes
    // the installer's own fallback text appear.
    installerError.emplace(QStringLiteral("BUSY"));
    EXPECT_EQ(install(good, digest), UpdateLaunchResult::failed(QStringLiteral("无法启动安装器")));

    // With no handler the call itself raises, and the installer turns that into a failed result
    // instead of letting it escape.
    channels.removeHandler(QString::fromLatin1(platform::native::kApkInstallChannel));
    const auto missing = install(good, digest);
    EXPECT_FALSE(missing.launched);
    EXPECT_TRUE(missing.message->startsWith(QStringLiteral("MissingPluginException(")));

    // A refused connection; the query of a signed address stays out of the text.
    const quint16 closedPort = server.serverPort();
    server.close();
    const auto refused =
        install(QStringLiteral("http://127.0.0.1:%1/pkg.apk?signature=secret").arg(closedPort), digest);
    EXPECT_FALSE(refused.launched);
    EXPECT_TRUE(refused.message->startsWith(QStringLiteral("ClientException: "))) << refused.message->toStdString();
    EXPECT_FALSE(refused.message->contains(QStringLiteral("secret")));
}

// The package goes to the file as it arrives; one that says it is larger
// than any package is stopped on its header, and its directory removed.
TEST_F(ApkInstallerTest, APackagePastItsCapIsStoppedAndLeavesNothingBehind) {
    // Declares four times the cap but supplies only 64 KiB, so the test reaches the limit without
    // moving gigabytes.
    server.serveDeclaring("/huge.apk", 4 * kPackageCap, QByteArray(64 * 1024, 'x'));
    const auto outcome = install(server.url("/huge.apk").toString(), digest);
    EXPECT_FALSE(outcome.launched);
    EXPECT_TRUE(outcome.message->contains(QStringLiteral("the package passed its cap of 1 GB")))
        << outcome.message->toStdString();
    EXPECT_TRUE(installedPath.isEmpty());
    // "." and ".." have to be filtered out, or the list could never be empty.
    EXPECT_TRUE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ApkInstallerTest, AStalledDownloadEndsAtTheLimit) {
    platform::async::VirtualClock clock;
    // Must be in force before the download starts, so that its time limit is set on the virtual
    // clock and not on real time.
    platform::async::ClockOverride use(clock);
    std::optional<UpdateLaunchResult> outcome;
    // The lambda is named because a coroutine reaches its captures through the closure, which must
    // live until the coroutine ends.
    auto run = [&]() -> QCoro::Task<> {
        outcome = co_await ApkInstaller(channels, root()).downloadAndInstall(server.url("/stalls").toString(), digest);
    };
    // A QCoro task starts running at once, so the request is already under way when the loop below
    // begins to process events.
    auto running = run();
    // Measures real time: the virtual clock stands still until advanced, so it could not bound
    // this wait.
    QElapsedTimer waited;
    waited.start();
    while (server.requests == 0 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.requests, 1);
    // Stops at 599999 ms, one short of the limit, where there must be no outcome yet. The next
    // millisecond makes it 600000.
    clock.advance(kPackageDownloadLimit - std::chrono::milliseconds(1));
    EXPECT_FALSE(outcome);
    clock.advance(std::chrono::milliseconds(1));
    // The expired timer still needs turns of the event loop before the coroutine stores its
    // outcome; the count bounds the wait if it never does.
    for (int i = 0; i < 20 && !outcome; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->message, QStringLiteral("TimeoutException: Timed out after 600000 ms"))
        << outcome->message->toStdString();
}

// A toast needs a mounted view. For a verdict other than allow it shows why the update could not
// start: the policy here has no address and there is no support address, so the message is the one
// for a missing download page.
TEST(CheckForAppUpdateTest, ToastsByVerdictWhileTheViewIsMounted) {
    auto verdict = [](version::VersionGateMode mode) -> QCoro::Task<version::VersionGateResult> {
        version::VersionGateResult result{mode, std::nullopt, QStringLiteral("1.0.0")};
        // Keeps the gate's own rule that a policy comes only with a verdict other than allow.
        if (mode != version::VersionGateMode::allow) result.policy = policyFor("ohos");
        co_return result;
    };
    struct Case {
        version::VersionGateMode mode;
        bool mounted;
        std::vector<QString> toasts;
    };
    const Case cases[] = {
        {version::VersionGateMode::allow, true, {QStringLiteral("当前已是最新版本")}},
        {version::VersionGateMode::allow, false, {}},
        {version::VersionGateMode::softPrompt, true, {QStringLiteral("未配置下载页")}},
        {version::VersionGateMode::hardBlock, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<QString> toasts;
        UpdateCheckView view{[&] { return c.mounted; }, [&](const QString& title) { toasts.push_back(title); }};
        awaitTask(checkForAppUpdate(verdict(c.mode), std::nullopt, view));
        EXPECT_EQ(toasts, c.toasts);
    }
}

}  // namespace
}  // namespace app::updater
