/*
 * Checks how the version verdict follows the policy in force. The first verdict comes from the
 * start-up configuration; refresh() then loads the local file and the server's copy, and a policy
 * found there is held in versionPolicyRefreshProvider and goes before the start-up one. The
 * fixture supplies an in-process server, a temporary asset root and a fixed application version,
 * the last two being shared state of the process that TearDown puts back. A test scripts the
 * server or the local file first and refreshes afterwards, since nothing is fetched until then.
 */
#include "app/version/version_gate_provider.h"

#include "app/config/config_loading.h"
#include "app/state/app_config_provider.h"
#include "app/version/app_version_provider.h"
#include "app/version/resume_watcher.h"
#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/json/json_text.h"
#include "platform/state/container.h"
#include "support/server/await_task.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace app::version {
namespace {

using app::config::AppConfig;
using platform::state::AsyncValue;
using platform::state::Container;
using testing_support::Response;

// The path under which the server is scripted. It has to equal the one the configuration loader
// asks for, or the load would not see the copy.
constexpr char kCopyPath[] = "app/assets/assets/config.json";

Json json(const char* text) { return platform::json::parse(std::string_view(text)); }

// A container of the run with the start-up configuration, a local file whose
// address is the in-process server, and the server's copy as each test
// scripts it.
class VersionGateProviderTest : public testing_support::TempDirTest {
protected:
    // The order matters: the server must be listening before its address can be written into the
    // local file, and the base class must have run before the directory is used.
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(server.listen());
        app::config::setAssetRootForTesting(path());
        // With no override the address in the local config.json decides, which lets a test
        // redirect the load by rewriting that file.
        app::config::setServerUrlOverride(std::nullopt);
        originalVersion = QCoreApplication::applicationVersion();
        // The policies below are chosen around this version: a minimum of 1.0.0 lets it through,
        // while 1.3.0 and 2.0.0 block it.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
        writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}});
    }
    void TearDown() override {
        app::config::setAssetRootForTesting({});
        QCoreApplication::setApplicationVersion(originalVersion);
    }

    // Tests call this again midway, so the file is truncated first. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    void writeLocal(const Json& map) {
        QFile file(filePath("config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(platform::json::encodeBytes(map));
    }
    // Called repeatedly in one test; the latest copy is the one the next refresh is served.
    void serveCopy(const char* copyJson) { server.on(kCopyPath, QString(), Response::json(json(copyJson))); }

    // nullptr builds a configuration without a version policy, which differs from a policy that
    // allows everything.
    std::unique_ptr<Container> containerWith(const char* startupPolicy) {
        AppConfig config;
        config.supportUrl = QStringLiteral("https://support.example.com/");
        if (startupPolicy) config.versionPolicy = VersionPolicy::tryParse(json(startupPolicy));
        return std::make_unique<Container>(
            std::initializer_list<platform::state::Override>{app::config::appConfigProvider.overrideWithValue(config)});
    }
    // Waits for the provider's future, so it also works while a verdict is still being computed.
    static VersionGateResult verdict(Container& container) {
        return testing_support::awaitTask(container.read(versionGateProvider.future()));
    }
    static void refresh(Container& container) {
        testing_support::awaitTask(container.read(versionGateProvider.notifier())->refresh());
    }

    testing_support::TestServer server;
    QString originalVersion;
};

TEST_F(VersionGateProviderTest, StartsWithTheStartupPolicyAndNoRefreshedOne) {
    // 1.2.0 is below 2.0.0, hence the hard block. The policy has no message, so the default text
    // is expected.
    auto container = containerWith(R"({"minSupportedVersion": "2.0.0"})");
    EXPECT_FALSE(container->read(versionPolicyRefreshProvider));
    const auto result = verdict(*container);
    EXPECT_EQ(result.mode, VersionGateMode::hardBlock);
    EXPECT_EQ(result.currentVersion, QStringLiteral("1.2.0"));
    ASSERT_TRUE(result.policy);
    EXPECT_EQ(result.policy->message, QString::fromUtf8(kDefaultBlockedMessage));
    EXPECT_EQ(server.requests().size(), 0u);  // the first verdict fetches nothing
}

TEST_F(VersionGateProviderTest, RefreshTakesThePolicyTheServerServesNow) {
    auto container = containerWith(nullptr);
    // The subscription is held for the whole test, so the provider has a listener while the steps
    // replace its value.
    auto seen = container->listen(versionGateProvider, [](const AsyncValue<VersionGateResult>&) {});
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::allow);

    // The steps run against 1.2.0. The first passes the minimum but is below the 1.5.0 recommended
    // for macos, so it prompts. The second blocks at 1.3.0. The third allows, which shows that a
    // refresh replaces the policy as a whole: a recommendation left over from step one would still
    // prompt.
    struct Step {
        const char* copy;
        VersionGateMode expected;
    } steps[] = {
        {R"({"versionPolicy": {"minSupportedVersion": "1.0.0", "platforms": {"macos": {"recommendedVersion": "1.5.0"}}}})",
         VersionGateMode::softPrompt},
        {R"({"versionPolicy": {"minSupportedVersion": "1.3.0"}})", VersionGateMode::hardBlock},
        {R"({"versionPolicy": {"minSupportedVersion": "1.0.0"}})", VersionGateMode::allow},
    };
    for (const auto& step : steps) {
        serveCopy(step.copy);
        refresh(*container);
        // refresh() has been awaited, so the new verdict is already there and can be read without
        // waiting.
        EXPECT_EQ(container->read(versionGateProvider).value().mode, step.expected) << step.copy;
        // A policy that allows the version is stored like any other; only a load without a policy
        // leaves this empty.
        EXPECT_TRUE(container->read(versionPolicyRefreshProvider)) << step.copy;
    }
    // The run's configuration never changes with a refresh.
    EXPECT_FALSE(container->read(app::config::appConfigProvider).versionPolicy);
}

TEST_F(VersionGateProviderTest, ACopyWithoutAPolicyFallsBackToTheStartupOne) {
    auto container = containerWith(R"({"minSupportedVersion": "2.0.0"})");
    serveCopy(R"({"versionPolicy": {"minSupportedVersion": "1.0.0"}})");
    refresh(*container);
    // The refreshed policy wins even when it is looser: 1.2.0 passes 1.0.0 although the start-up
    // policy asks for 2.0.0.
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::allow);
    // An empty object parses to no policy, so the refreshed one is cleared and the start-up
    // minimum of 2.0.0 blocks again.
    serveCopy(R"({"versionPolicy": {}})");
    refresh(*container);
    EXPECT_FALSE(container->read(versionPolicyRefreshProvider));
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::hardBlock);
}

TEST_F(VersionGateProviderTest, AFailedLoadKeepsThePolicyInForce) {
    auto container = containerWith(nullptr);
    serveCopy(R"({"versionPolicy": {"minSupportedVersion": "1.3.0"}})");
    refresh(*container);
    ASSERT_EQ(verdict(*container).mode, VersionGateMode::hardBlock);
    // A local file of the wrong kind fails the whole load.
    writeLocal(Json{{"apiUrl", 5}});
    // The failure stays inside refresh(); if it escaped, awaiting the task would throw here.
    refresh(*container);
    EXPECT_TRUE(container->read(versionPolicyRefreshProvider));
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::hardBlock);
    // A stopped server is no failure: the local file (no policy) is the load.
    writeLocal(Json{{"apiUrl", "http://127.0.0.1:9/"}});
    refresh(*container);
    // Unlike the failed load above, this one succeeded without a policy, so the refreshed policy
    // is dropped and not kept.
    EXPECT_FALSE(container->read(versionPolicyRefreshProvider));
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::allow);
}

TEST_F(VersionGateProviderTest, RefreshReadsTheApplicationVersionAgain) {
    auto container = containerWith(R"({"minSupportedVersion": "2.0.0"})");
    // A copy without a version policy leaves the start-up minimum in force, so only the changed
    // application version can alter the verdict.
    serveCopy(R"({"agreementText": "x"})");
    ASSERT_EQ(verdict(*container).mode, VersionGateMode::hardBlock);
    // The part from "+" on is build metadata and is cut, leaving 2.0.0, which is not below the
    // minimum.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0+7"));
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::hardBlock);  // nothing read it again yet
    refresh(*container);
    const auto result = verdict(*container);
    EXPECT_EQ(result.mode, VersionGateMode::allow);
    EXPECT_EQ(result.currentVersion, QStringLiteral("2.0.0"));
}

TEST_F(VersionGateProviderTest, AReturnToTheForegroundStartsTheRefresh) {
    auto container = containerWith(nullptr);
    auto seen = container->listen(versionGateProvider, [](const AsyncValue<VersionGateResult>&) {});
    ASSERT_EQ(verdict(*container).mode, VersionGateMode::allow);
    serveCopy(R"({"versionPolicy": {"minSupportedVersion": "9.0.0"}})");
    // The callback starts the refresh and does not wait for it, so the loop below has to run both
    // the event loop and the microtasks until the policy arrives, for 5 seconds at most.
    ResumeWatcher watcher([&] { startVersionGateRefresh(*container); });
    // Active alone is not a return; the watcher must first have seen another state.
    watcher.applicationStateChanged(Qt::ApplicationInactive);
    watcher.applicationStateChanged(Qt::ApplicationActive);
    QElapsedTimer waited;
    waited.start();
    while (!container->read(versionPolicyRefreshProvider) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        platform::async::drainMicrotasks();
    }
    // One return to the foreground causes one request.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(verdict(*container).mode, VersionGateMode::hardBlock);
}

TEST_F(VersionGateProviderTest, ARefreshOutlivingItsContainerEndsQuietly) {
    auto container = containerWith(nullptr);
    ASSERT_EQ(verdict(*container).mode, VersionGateMode::allow);
    serveCopy(R"({"versionPolicy": {"minSupportedVersion": "9.0.0"}})");
    // The task is started but not awaited, so disposal falls in the middle of the load. The
    // refresh must then end without using the container and without raising.
    auto task = container->read(versionGateProvider.notifier())->refresh();
    container->dispose();
    EXPECT_NO_THROW(testing_support::awaitTask(std::move(task)));
}

TEST_F(VersionGateProviderTest, AContainerReplacedWhileTheNewVerdictIsComputedEndsTheRefreshQuietly) {
    serveCopy(R"({"agreementText": "x"})");
    // Holds back the second reading of the version until the test completes it, so the refresh is
    // caught while waiting for its new verdict.
    platform::async::Completion versionRead;
    int builds = 0;
    // Declared after versionRead and builds, so it is destroyed before them; the override below
    // refers to both.
    std::unique_ptr<Container> container;
    AppConfig config;
    // The second reading of the version (the refresh's) outlasts the
    // container: a sign-out replaces it meanwhile.
    container = std::make_unique<Container>(std::initializer_list<platform::state::Override>{
        app::config::appConfigProvider.overrideWithValue(config),
        appVersionProvider.overrideWith([&](platform::state::Ref&) -> QCoro::Task<QString> {
            if (++builds == 2) {
                // Disposal is put off to a microtask so that it happens after this build has
                // suspended, not from within the build itself.
                platform::async::scheduleMicrotask([&] { container->dispose(); });
                co_await versionRead.wait();
            }
            co_return QStringLiteral("1.2.0");
        })});
    ASSERT_EQ(verdict(*container).mode, VersionGateMode::allow);
    auto task = container->read(versionGateProvider.notifier())->refresh();
    // versionRead is still open at this point, so the refresh can end only because the container
    // was disposed.
    EXPECT_NO_THROW(testing_support::awaitTask(std::move(task)));
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(container->isDisposed());
    // Lets the suspended build run to its end while the objects it refers to still exist; resuming
    // after disposal must do no harm.
    versionRead.complete();
    platform::async::drainMicrotasks();
}

TEST(VersionGateProviderNamesTest, TextFormsAreTheProviderNames) {
    EXPECT_EQ(versionGateProvider.toString(), QStringLiteral("versionGateProvider"));
    EXPECT_EQ(versionPolicyRefreshProvider.toString(), QStringLiteral("versionPolicyRefreshProvider"));
}

}  // namespace
}  // namespace app::version
