/*
 * Drives the shell's update page, soft-update banner, resume watcher and landscape gate as
 * widgets, with the version gate and the launcher scripted through overrides in one container. A
 * test sets a verdict on the newest gate, lets queued work run, and then reads labels, buttons and
 * recorded launcher calls. Presses run as started coroutines, so the busy state can be checked
 * before the launcher is allowed to answer. The landscape tests need no container: a platform
 * check and a resize decide what they show.
 */
#include "app/dialogs/ui_pump.h"
#include "app/shell/app_resume_watcher.h"
#include "app/shell/landscape_notice.h"
#include "app/shell/landscape_required_gate.h"
#include "app/shell/soft_update_banner.h"
#include "app/shell/update_launcher.h"
#include "app/shell/update_required_page.h"
#include "app/state/app_config_provider.h"
#include "app/version/resume_watcher.h"
#include "app/version/version_gate_provider.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using app::updater::UpdateLaunchResult;
using app::version::VersionGateMode;
using app::version::VersionGateResult;
using shell_test::pumpUntil;

// A gate whose verdict the test sets.
class ScriptedGate final : public app::version::VersionGate {
public:
    // Reads `initial` when the container builds the gate and returns without waiting; verdicts
    // after that go through `set`.
    QCoro::Task<VersionGateResult> build() override { co_return initial; }
    void set(VersionGateResult next) { setData(std::move(next)); }
    VersionGateResult initial;
};

// Every mode but allow gets a policy. For example, `verdict(VersionGateMode::softPrompt)` pairs
// current 1.2.0 with minimum 2.0.0 and recommended 2.1.0, while `verdict(VersionGateMode::allow)`
// leaves the policy empty and ignores `message`.
VersionGateResult verdict(VersionGateMode mode, QString message = QStringLiteral("请尽快升级"),
                          QString current = QStringLiteral("1.2.0")) {
    VersionGateResult result;
    result.mode = mode;
    result.currentVersion = std::move(current);
    if (mode != VersionGateMode::allow) {
        app::version::ResolvedVersionPolicy policy;
        policy.platformKey = QStringLiteral("macos");
        policy.message = std::move(message);
        policy.minSupportedVersion = QStringLiteral("2.0.0");
        policy.recommendedVersion = QStringLiteral("2.1.0");
        result.policy = policy;
    }
    return result;
}

// The launcher as the test scripts it: each call is recorded and answered
// by the next step (an outcome, a failure, or a wait for `release`).
struct ScriptedLauncher {
    // Holds copies of the arguments, so a test can inspect them after the launcher coroutine has
    // ended.
    struct Call {
        app::version::ResolvedVersionPolicy policy;
        std::optional<QString> supportUrl;
    };
    std::vector<Call> calls;
    // Dereferenced without a check at the end of a call, so it must hold a value unless `throws`
    // is set.
    std::optional<UpdateLaunchResult> outcome = UpdateLaunchResult::started();
    bool throws = false;
    // Read once as a call starts. Clearing it later does not free a call that already waits; only
    // completing `release` does.
    bool hold = false;
    std::shared_ptr<platform::async::Completion> release = std::make_shared<platform::async::Completion>();
};

// The order of the members matters. `initial`, `gates` and `script` come before `container`
// because its overrides copy `script` during construction and reach the other two through `this`.
// On destruction the container goes first, while everything its overrides refer to is still alive.
class UpdateScreensTest : public ::testing::Test {
protected:
    UpdateScreensTest()
        : container({app::config::appConfigProvider.overrideWithValue(configWithSupport()),
                     app::version::versionGateProvider.overrideWith([this] {
                         // Runs for each build of the provider, so `gates` grows by one per build
                         // and its size counts the builds. `initial` is read here and not when the
                         // container is constructed, which lets a test change it before the first
                         // screen asks for the gate.
                         auto gate = std::make_shared<ScriptedGate>();
                         gate->initial = initial;
                         gates.push_back(gate);
                         return gate;
                     }),
                     app::shell::updateLauncherProvider.overrideWithValue(
                         [script = script](app::version::ResolvedVersionPolicy policy,
                                           std::optional<QString> supportUrl) -> QCoro::Task<UpdateLaunchResult> {
                             // Recorded before any wait or throw, so a call that is held or fails
                             // is counted too.
                             script->calls.push_back({policy, supportUrl});
                             if (script->hold) {
                                 // A copy in the coroutine's own frame keeps the completion alive
                                 // for as long as the call is suspended on it.
                                 const auto release = script->release;
                                 co_await release->wait();
                             }
                             // Checked after the wait, so `hold` together with `throws` gives a
                             // failure that arrives late.
                             if (script->throws) throw platform::StateError(QStringLiteral("no browser"));
                             co_return *script->outcome;
                         })}) {}

    static app::config::AppConfig configWithSupport() {
        app::config::AppConfig config;
        config.supportUrl = QStringLiteral("https://support.example/");
        return config;
    }
    // Speaks to the newest gate, since older ones stay in the vector after a rebuild. The provider
    // must have been built at least once, because `back()` on an empty vector is undefined; the
    // tests create a screen and settle first.
    void setGate(VersionGateResult next) { gates.back()->set(std::move(next)); }
    // Gives queued work a chance to run, so that a new verdict reaches the widgets before they are
    // read.
    void settle() { shell_test::pumpFor(20); }

    VersionGateResult initial = verdict(VersionGateMode::hardBlock);
    std::vector<std::shared_ptr<ScriptedGate>> gates;
    std::shared_ptr<ScriptedLauncher> script = std::make_shared<ScriptedLauncher>();
    platform::state::Container container;
};

TEST_F(UpdateScreensTest, ThePageShowsTheVerdictAndAFailedOutcomeUnderTheButton) {
    app::shell::UpdateRequiredPage page(container);
    settle();
    EXPECT_EQ(page.messageLabel()->text(), QStringLiteral("请尽快升级"));
    EXPECT_EQ(page.versionLabel()->text(), QStringLiteral("当前版本：1.2.0"));
    EXPECT_EQ(page.updateButton()->text(), QStringLiteral("前往更新"));

    // Must be set before the press, as the launcher reads it when called. The press then stays in
    // flight and the busy text and disabled button can be observed.
    script->hold = true;
    script->outcome = UpdateLaunchResult::failed(QStringLiteral("无法打开下载页面"));
    auto press = shell_test::start(page.startUpdate());
    ASSERT_TRUE(pumpUntil([&] { return page.isBusy(); }));
    EXPECT_EQ(page.updateButton()->text(), QStringLiteral("处理中…"));
    EXPECT_FALSE(page.updateButton()->isEnabled());
    // The launcher is still waiting here, yet its call is already in the list.
    ASSERT_EQ(script->calls.size(), 1u);
    EXPECT_EQ(script->calls[0].policy.message, QStringLiteral("请尽快升级"));
    EXPECT_EQ(script->calls[0].supportUrl, QStringLiteral("https://support.example/"));
    // Resumes the waiting launcher, which only now returns the failed outcome set above.
    script->release->complete();
    ASSERT_TRUE(pumpUntil([&] { return press->done; }));
    EXPECT_FALSE(page.isBusy());
    EXPECT_TRUE(page.updateButton()->isEnabled());
    EXPECT_EQ(page.errorMessage(), QStringLiteral("无法打开下载页面"));
    EXPECT_FALSE(page.errorLabel()->isHidden());

    // A launch clears the message again.
    script->hold = false;
    script->outcome = UpdateLaunchResult::started();
    auto again = shell_test::start(page.startUpdate());
    ASSERT_TRUE(pumpUntil([&] { return again->done; }));
    // No value at all, which is distinct from an empty message.
    EXPECT_EQ(page.errorMessage(), std::nullopt);
    EXPECT_TRUE(page.errorLabel()->isHidden());
}

TEST_F(UpdateScreensTest, ALauncherThatThrowsLeavesThePageUsableWithAMessage) {
    app::shell::UpdateRequiredPage page(container);
    settle();
    script->throws = true;
    auto press = shell_test::start(page.startUpdate());
    ASSERT_TRUE(pumpUntil([&] { return press->done; }));
    // `error` would hold an exception that escaped `startUpdate`. It is empty, so the page turned
    // the launcher's exception into a message itself.
    EXPECT_FALSE(press->error);
    EXPECT_FALSE(page.isBusy());
    EXPECT_TRUE(page.updateButton()->isEnabled());
    EXPECT_EQ(page.updateButton()->text(), QStringLiteral("前往更新"));
    ASSERT_TRUE(page.errorMessage().has_value());
    // Only the presence of a text is checked; its wording is left open.
    EXPECT_FALSE(page.errorMessage()->isEmpty());
}

TEST_F(UpdateScreensTest, APressAfterTheGateAllowsChangesNothing) {
    app::shell::UpdateRequiredPage page(container);
    settle();
    // An allow verdict carries no policy, so the page has neither a server message to show nor
    // anything to hand to the launcher. It falls back to its own text, and the press below ends
    // without a call.
    setGate(verdict(VersionGateMode::allow));
    settle();
    EXPECT_EQ(page.messageLabel()->text(), QStringLiteral("当前版本已停止支持，请更新后继续使用。"));
    auto press = shell_test::start(page.startUpdate());
    ASSERT_TRUE(pumpUntil([&] { return press->done; }));
    EXPECT_TRUE(script->calls.empty());
    EXPECT_FALSE(page.isBusy());
}

TEST_F(UpdateScreensTest, TheBannerShowsOnlyForASoftPromptAndLaterHidesItUntilTheGateChanges) {
    // Has to come before the banner, since the gate copies `initial` when it is built.
    initial = verdict(VersionGateMode::softPrompt);
    auto* child = new QLabel("page");
    app::shell::SoftUpdateBanner banner(container, child);
    banner.resize(800, 500);
    banner.show();
    settle();
    ASSERT_TRUE(banner.isStripShown());
    EXPECT_EQ(banner.updateButton()->text(), QStringLiteral("立即更新"));
    EXPECT_EQ(banner.laterButton()->text(), QStringLiteral("稍后"));
    EXPECT_EQ(banner.updateButton()->variant(), platform::ui::ButtonVariant::primary);
    EXPECT_EQ(banner.laterButton()->variant(), platform::ui::ButtonVariant::secondary);
    // `QRect::bottom()` is top + height - 1, hence the + 1. A strip at top 0 with height 40 has
    // bottom 39, and the child must start at 40: the strip pushes the page down without a gap or
    // an overlap.
    EXPECT_EQ(banner.strip()->geometry().bottom() + 1, child->geometry().top());

    banner.laterButton()->click();
    EXPECT_FALSE(banner.isStripShown());
    // The next return to the foreground gives the prompt again.
    banner.resumeWatcher()->applicationStateChanged(Qt::ApplicationInactive);
    // The pair makes the return: the inactive report comes first, then the active one.
    banner.resumeWatcher()->applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_TRUE(banner.isStripShown());
    // So does a new value of the gate.
    banner.laterButton()->click();
    // The changed message makes this verdict differ from the one that was put off, although the
    // mode is the same.
    setGate(verdict(VersionGateMode::softPrompt, QStringLiteral("新的说明")));
    settle();
    EXPECT_TRUE(banner.isStripShown());

    auto update = shell_test::start(banner.startUpdate());
    ASSERT_TRUE(pumpUntil([&] { return update->done; }));
    ASSERT_EQ(script->calls.size(), 1u);
    EXPECT_EQ(script->calls[0].policy.recommendedVersion, QStringLiteral("2.1.0"));

    // A hard block carries a policy just as a soft prompt does, so the strip must follow the mode
    // and not the mere presence of a policy.
    for (const auto mode : {VersionGateMode::hardBlock, VersionGateMode::allow}) {
        setGate(verdict(mode));
        settle();
        EXPECT_FALSE(banner.isStripShown());
    }
}

TEST_F(UpdateScreensTest, AFailedUpdateFromTheBannerShowsNothing) {
    initial = verdict(VersionGateMode::softPrompt);
    app::shell::SoftUpdateBanner banner(container, new QLabel("page"));
    settle();
    script->throws = true;
    auto update = shell_test::start(banner.startUpdate());
    ASSERT_TRUE(pumpUntil([&] { return update->done; }));
    // The launcher threw, but nothing escapes from the banner's `startUpdate`.
    EXPECT_FALSE(update->error);
}

TEST_F(UpdateScreensTest, AReturnToTheForegroundComputesTheGateAgain) {
    app::shell::AppResumeWatcher watcher(container, new QLabel("page"));
    (void)container.read(app::version::versionGateProvider);
    settle();
    watcher.lifecycle()->applicationStateChanged(Qt::ApplicationInactive);
    settle();
    // Counted after the inactive report has settled, so the difference below comes from the return
    // alone.
    const auto before = gates.size();
    watcher.lifecycle()->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(pumpUntil([&] { return gates.size() == before + 1; }, 8000));
    // A repeated report of the active state is no return.
    watcher.lifecycle()->applicationStateChanged(Qt::ApplicationActive);
    // That nothing happens cannot be polled for: `pumpUntil` would return at once, as the count is
    // already right. The test therefore lets time pass and compares again.
    shell_test::pumpFor(200);
    EXPECT_EQ(gates.size(), before + 1);
    EXPECT_EQ(static_cast<QLabel*>(watcher.child())->text(), QStringLiteral("page"));
}

TEST(LandscapeGate, OnTheDesktopThePageShowsUnchangedInAnyShape) {
    for (const QSize size : {QSize(400, 900), QSize(900, 400)}) {
        auto* page = new QLabel("page");
        // The platform check keeps its default here. 400x900 is the shape that raises the notice
        // in the next test, where the check is forced to true.
        app::shell::LandscapeRequiredGate gate(page, {});
        gate.resize(size);
        gate.show();
        shell_test::pumpFor(5);
        EXPECT_FALSE(gate.isActive());
        EXPECT_EQ(gate.notice(), nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(page->isEnabled());
    }
}

TEST(LandscapeGate, HeldUprightTheNoticeCoversThePageAndLeavesOnce) {
    int exits = 0;
    // Keeps the first exit open until the test completes it, so that a second click can land in
    // the middle of it.
    auto leave = std::make_shared<platform::async::Completion>();
    app::shell::LandscapeGateOptions options;
    options.exitLabel = QStringLiteral("退出演示");
    options.onExit = [&exits, leave]() -> QCoro::Task<> {
        ++exits;
        co_await leave->wait();
    };
    auto* page = new QLabel("page");
    app::shell::LandscapeRequiredGate gate(page, options);
    // Makes the gate act on a desktop too; from here the shape alone decides, with 400x900 covered
    // and 900x400 free.
    gate.setPlatformCheck([] { return true; });
    gate.resize(400, 900);
    gate.show();
    shell_test::pumpFor(5);
    ASSERT_TRUE(gate.isActive());
    ASSERT_NE(gate.notice(), nullptr);
    EXPECT_EQ(gate.notice()->objectName(), QStringLiteral("mobile-web-landscape-gate"));
    auto* button = gate.notice()->exitButton();
    EXPECT_EQ(button->objectName(), QStringLiteral("mobile-web-landscape-gate-exit-button"));
    EXPECT_EQ(button->text(), QStringLiteral("退出演示"));
    EXPECT_FALSE(page->isEnabled());  // kept behind, inert

    // The second click arrives while the first exit still waits on `leave`, so `exits` must stay
    // at 1.
    button->click();
    button->click();
    shell_test::pumpFor(5);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(button->text(), QStringLiteral("正在退出…"));
    EXPECT_FALSE(button->isEnabled());
    leave->complete();
    ASSERT_TRUE(pumpUntil([&] { return !gate.isExiting(); }));
    // The window is still upright after the exit has finished, so the notice remains and its
    // button takes back the configured label.
    EXPECT_EQ(button->text(), QStringLiteral("退出演示"));

    // Turned to landscape: the notice goes and the page comes back.
    gate.resize(900, 400);
    // Nothing is pumped after the resize, so the gate must react within the resize itself. The
    // notice is gone from here on, and `button` must no longer be used.
    EXPECT_FALSE(gate.isActive());
    EXPECT_EQ(gate.notice(), nullptr);
    EXPECT_TRUE(page->isEnabled());
}

TEST(LandscapeGate, AFailedExitReEnablesTheButton) {
    app::shell::LandscapeGateOptions options;
    options.exitLabel = QStringLiteral("退出编辑");
    // The page is then hidden outright, where the test above finds it disabled behind the notice.
    options.keepPageBehind = false;
    options.onExit = []() -> QCoro::Task<> {
        throw platform::StateError(QStringLiteral("cannot leave"));
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call directly instead of travelling through the task.
        co_return;
    };
    auto* page = new QLabel("page");
    app::shell::LandscapeRequiredGate gate(page, options);
    gate.setPlatformCheck([] { return true; });
    gate.resize(400, 900);
    gate.show();
    EXPECT_TRUE(page->isHidden());
    // Called directly and not through the button, so that the failure can be caught in
    // `exit->error`.
    auto exit = shell_test::start(gate.exit());
    ASSERT_TRUE(pumpUntil([&] { return exit->done; }));
    // The caller receives the original error, and the gate must still have reset its busy state
    // and its button.
    EXPECT_THROW(std::rethrow_exception(exit->error), platform::StateError);
    EXPECT_FALSE(gate.isExiting());
    EXPECT_TRUE(gate.notice()->exitButton()->isEnabled());
    EXPECT_EQ(gate.notice()->exitButton()->text(), QStringLiteral("退出编辑"));
}

}  // namespace
