#include "account/auth_gate.h"
#include "account/install_account_core.h"
#include "account/user_state.h"
#include "app/router/app_router_provider.h"
#include "app/router/sign_in_status.h"
#include "app/version/version_gate_provider.h"
#include "app/crash/agreement_consent.h"
#include "app/server/saved_accounts_binding.h"

#include "allowing_version_gate.h"
#include "session_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace account {
namespace {

using account_testing::awaitTask;
using account_testing::kUserB;

using account_testing::AllowingVersionGate;

// The router of the run over the account core's real states: the return
// path travels through sign-in, binding and the user type as the gate and
// the user record answer.
class AccountRedirectTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        installAccountCore();
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(client.get()),
            app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
            app::version::versionGateProvider.overrideWith([] { return std::make_shared<AllowingVersionGate>(); }),
        });
        auto& b = model.addAuthUser(QStringLiteral("tok-b"), kUserB);
        b.userId = QStringLiteral("33333333-3333-4333-8333-333333333333");
    }
    void TearDown() override {
        keep.reset();
        container->dispose();
        app::router::registerSignInStatus(nullptr);
        app::crash::setAgreementConsentStore(nullptr);
        app::server::registerSavedAccountsBinding(nullptr);
        SessionTest::TearDown();
    }

    platform::router::Router& router() {
        if (!keep) keep.emplace(container->listen(app::router::appRouterProvider, [](const auto&) {}));
        return container->read(app::router::appRouterProvider)->router();
    }
    bool landsOn(const QString& location) {
        return waitUntil([&] { return router().currentLocation() == location; });
    }

    std::optional<platform::state::Subscription> keep;
};

TEST_F(AccountRedirectTest, TheReturnPathTravelsThroughBindingAndUserType) {
    router().go(QStringLiteral("/mindmap/12?x=1"));
    EXPECT_EQ(router().currentLocation(), "/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1");

    // Signed in: the page stays while the gate checks, then binding.
    signIn(kUserB, QStringLiteral("tok-b"));
    EXPECT_EQ(router().currentLocation(), "/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1");
    ASSERT_TRUE(landsOn(QStringLiteral("/bind-phone?returnTo=%2Fmindmap%2F12%3Fx%3D1")));

    // Bound: on to the user type, the record having no role yet.
    model.userOfToken(QStringLiteral("tok-b"))->phone = QStringLiteral("13900000000");
    awaitTask(container->read(authGateProvider.notifier())->forceRefresh());
    ASSERT_TRUE(landsOn(QStringLiteral("/pick-user-type?returnTo=%2Fmindmap%2F12%3Fx%3D1")));

    // Registered as a reader: back where the user wanted to go.
    awaitTask(container->read(userStateProvider.notifier())->addUser({.isAuthor = false}));
    ASSERT_TRUE(landsOn(QStringLiteral("/mindmap/12?x=1")));

    // The re-read session's own checks settle first.
    ASSERT_TRUE(waitUntil([&] {
        return !container->read(authGateProvider).checking && !container->read(userStateProvider).isLoading();
    }));
    answerCallsDueWithin(std::chrono::milliseconds(0));

    // Signed out: back to sign-in, carrying the location again.
    signOut();
    ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1")));
}

}  // namespace
}  // namespace account
