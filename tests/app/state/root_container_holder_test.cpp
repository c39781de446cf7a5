/*
 * Checks the holder that keeps the application's root container, from its creation with a server
 * client and a configuration to the replacement of the container when the signed-in identity
 * changes. The fixture builds client and holder anew for each test, and signIn drives the client's
 * session manager, whose changes the holder is expected to follow. A replaced container is
 * disposed later, once the microtasks are drained. A separate test at the end covers the parsing
 * of the stored login method.
 */
#include "app/state/root_container_holder.h"

#include "app/server/create_server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "platform/async/microtask.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "support/server/await_task.h"
#include "support/server/captured_log.h"

#include <gtest/gtest.h>

namespace {

using platform::state::Container;

std::shared_ptr<const protocol::models::AuthGrant> grantFor(const char* strategy, const char* user,
                                                               const char* token) {
    // The refresh token and the empty scope list are the same in each grant, so two grants differ
    // just in strategy, user and token.
    return protocol::models::AuthGrant::create({.authStrategy = QString::fromLatin1(strategy), .token = QString::fromLatin1(token), .refreshToken = QStringLiteral("refresh"), .authUserId = protocol::Uuid::parse(QString::fromLatin1(user)), .scopeNames = std::vector<QString>{}});
}

// Kept outside the test because the callback that counts belongs to a static provider and captures
// nothing. The test sets it back to zero first.
int& disposals() {
    static int count = 0;
    return count;
}

// Both texts must parse as UUIDs, since grantFor passes them to Uuid::parse.
constexpr char kUserA[] = "11111111-1111-4111-8111-111111111111";
constexpr char kUserB[] = "22222222-2222-4222-8222-222222222222";

class RootContainerHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::server::ServerClientServices services;
        services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
        client = app::server::createServerClient(QStringLiteral("http://127.0.0.1:9"), std::move(services));
        config.agreementText = QStringLiteral("协议");
        holder = app::state::createRootContainerHolder(config, *client);
    }
    void signIn(const char* strategy, const char* user, const char* token) {
        // Waits for the update to finish, so a test can check its counters straight after signIn.
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(grantFor(strategy, user, token)));
    }

    app::config::AppConfig config;
    std::unique_ptr<app::server::ServerClient> client;
    // Declared after the client and therefore destroyed before it: the holder was given a
    // reference to the client.
    std::unique_ptr<app::state::RootContainerHolder> holder;
};

TEST(RootProviderTest, ReadingWithoutTheOverrideNamesTheProvider) {
    Container bare;
    try {
        (void)bare.read(app::state::clientProvider);
        FAIL() << "no error";
    } catch (const platform::UnimplementedError& error) {
        EXPECT_EQ(error.message(), "clientProvider must be overridden in the root scope.");
    }
    EXPECT_THROW((void)bare.read(app::config::appConfigProvider), platform::UnimplementedError);
}

TEST_F(RootContainerHolderTest, ContainerHoldsTheClientAndConfiguration) {
    // The container holds the client's address and not a copy, whereas the configuration is
    // compared by value.
    EXPECT_EQ(holder->container().read(app::state::clientProvider), client.get());
    EXPECT_EQ(holder->container().read(app::config::appConfigProvider), config);
    // Creating the holder registers it. resetRootContainer takes no holder, and the last holder
    // test expects it to act on this one.
    EXPECT_EQ(app::state::registeredRootContainerHolder(), holder.get());
}

TEST_F(RootContainerHolderTest, IdentityChangesReplaceTheContainerAndRefreshesDoNot) {
    int replaced = 0;
    int hooks = 0;
    const auto listening = holder->addListener([&](Container&) { ++replaced; });
    const int hook = app::state::addIdentityChangeHook([&] {
        // At the first change both counters are 0. Had the reset come first, replaced would
        // already be 1 here.
        EXPECT_EQ(replaced, hooks);  // hooks run before the reset
        ++hooks;
    });
    struct Step {
        const char* strategy;
        const char* user;
        const char* token;
        // A running total over the steps, not a count for the one step. The last row stays at 3
        // because signing in from the signed-out state replaces nothing, just as in the first row.
        int replacedAfter;
    } steps[] = {
        {"jwt", kUserA, "t1", 0},  // first sign-in
        {"jwt", kUserA, "t2", 0},  // token refresh
        {"jwt", kUserB, "t3", 1},  // account switch
        {"other", kUserB, "t4", 2},  // strategy change
        {nullptr, nullptr, nullptr, 3},  // sign-out
        {"jwt", kUserA, "t5", 3},  // sign-in again
    };
    for (const auto& step : steps) {
        // A null strategy stands for signing out, which passes a null grant; grantFor must not be
        // reached with these null texts.
        if (step.strategy == nullptr) {
            testing_support::awaitTask(client->authSessionManager().updateSignedInUser(nullptr));
        } else {
            signIn(step.strategy, step.user, step.token);
        }
        EXPECT_EQ(replaced, step.replacedAfter) << (step.token ? step.token : "sign-out");
    }
    EXPECT_EQ(hooks, 3);
    // The hook refers to two local counters, so it has to be removed before they go out of scope.
    app::state::removeIdentityChangeHook(hook);
}

TEST_F(RootContainerHolderTest, OldContainerIsDisposedAfterTheCurrentWork) {
    static const platform::state::Provider<int> counted{"counted", [](platform::state::Ref& ref) {
        ref.onDispose([] { ++disposals(); });
        return 1;
    }};
    disposals() = 0;
    (void)holder->container().read(counted);
    // Kept for its address alone and not dereferenced later, when the container may be gone.
    Container* before = &holder->container();
    app::state::resetRootContainer();
    EXPECT_NE(&holder->container(), before);
    // Still 0 straight after the reset: the old container outlives the call, so work under way can
    // finish with it. Draining the microtasks then disposes it once.
    EXPECT_EQ(disposals(), 0);
    platform::async::drainMicrotasks();
    EXPECT_EQ(disposals(), 1);
    EXPECT_EQ(holder->container().read(app::config::appConfigProvider), config);
}

}  // namespace

#include "app/state/last_login_method.h"

namespace {

// Matching is exact: another case or a leading space gives no method, and neither does an empty or
// absent text.
TEST(LastLoginMethodTest, ParsesExactNamesOnly) {
    using app::state::LastLoginMethod;
    const std::pair<std::optional<QString>, std::optional<LastLoginMethod>> cases[] = {
        {QStringLiteral("sms"), LastLoginMethod::sms},
        {QStringLiteral("wechat"), LastLoginMethod::wechat},
        {QStringLiteral("password"), LastLoginMethod::password},
        {QStringLiteral("SMS"), std::nullopt},
        {QStringLiteral(" sms"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(app::state::parseLastLoginMethod(text), expected) << text.value_or("(none)").toStdString();
    }
}

}  // namespace
