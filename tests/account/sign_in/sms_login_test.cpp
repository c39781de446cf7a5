/*
 * Runs the controllers behind sign-in by SMS code and behind a new number's first password,
 * without widgets: a FakePage records toasts and navigation, and the test server hands out kCode.
 * A test accepts the agreement, sends a code and then verifies it, in that order, because
 * verifying needs the request id that sending stored. The two controllers meet in the pending
 * setup, which verifying a new number fills and finishing the password clears. Awaiting a call
 * runs it to its end, so the checks after it see its final state.
 */
#include "account/auth_gate.h"
#include "account/last_login_method_store.h"
#include "account/sign_in/pending_password_setup.h"
#include "account/sign_in/phone_login_controller.h"
#include "account/sign_in/phone_password_setup_controller.h"
#include "account/user_state.h"
#include "platform/rpc/auth_session_manager.h"

#include "sign_in_fixture.h"

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using namespace std::chrono_literals;
using sign_in_testing::kCode;
using sign_in_testing::kGoodPassword;
using testing_support::awaitTask;

// Registered with a password in SetUp, so its code signs in directly; kNewNumber has no account at
// first, so its code leads to the password setup.
const QString kAuthor = QStringLiteral("13800000001");
const QString kNewNumber = QStringLiteral("13900000009");

class SmsLoginTest : public sign_in_testing::SignInTest {
protected:
    // The base SetUp has to come first: it creates the holder and installs the SMS model on the
    // server that the accounts below are added to.
    void SetUp() override {
        SignInTest::SetUp();
        auto& author = sms.addAccount(kAuthor, kGoodPassword, QStringLiteral("tok-author"), account_testing::kUserA);
        auto* user = model.userOfToken(author.accessToken);
        user->userId = QStringLiteral("11111111-1111-4111-8111-111111111111");
        user->authorId = QStringLiteral("22222222-2222-4222-8222-222222222222");
        // The record arrives before the binding answer, so the step after
        // sign-in knows both; the delay runs on the virtual clock.
        user->phoneCheckDelay = 150ms;
        answerDelayedCallsAsTheLoopTurns(10ms);
        // This watch must stay the first entry of `keep`: the test about leaving the step erases
        // keep.begin() to stand for the screen going away.
        watch(phoneLoginControllerProvider);
        watch(userStateProvider);
        watch(authGateProvider);
        watch(pendingPasswordSetupProvider);
    }

    // Reads the notifier afresh on each call instead of storing it, because the provider can be
    // disposed and built again within a test.
    std::shared_ptr<PhoneLoginController> controller() {
        return container->read(phoneLoginControllerProvider.notifier());
    }
    std::optional<PendingPasswordSetup> pending() { return container->read(pendingPasswordSetupProvider); }
    // The agreement load gets its turn before the consent is set, so the value set here is the
    // later one. A failed ASSERT leaves just this helper, not the test that called it.
    void accept() {
        ASSERT_TRUE(waitUntil([&] { return true; }, 0));
        QCoreApplication::processEvents();  // the agreement load
        controller()->setAgreementAccepted(true);
    }
    void sendCode(const std::shared_ptr<sign_in_testing::FakePage>& page, const QString& phone) {
        awaitTask(controller()->startLogin(page, phone));
    }
};

// Both refusals come before any call to the server. FakePage joins a toast's title and description
// with a slash, hence the slash in the first expected text; the second toast has no description.
TEST_F(SmsLoginTest, SendingNeedsTheConsentAndAPhoneAndSendsNothingOtherwise) {
    auto page = this->page();
    sendCode(page, kAuthor);
    accept();
    sendCode(page, QStringLiteral("   "));
    EXPECT_EQ(page->toasts, (std::vector<QString>{QStringLiteral("请先同意权限协议/需要同意权限与用户协议后才能登录"),
                                                   QStringLiteral("请输入手机号")}));
    EXPECT_EQ(callsOf("smsIdp", "startLogin"), 0u);

    // Neither attempt stored a request id, so verifying stops at its own message, and busy must
    // not stay set on that early way out.
    awaitTask(controller()->verifyCode(page, kCode, kAuthor));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("请先发送验证码"));
    EXPECT_FALSE(controller()->current().busy);
}

// The return path is percent-encoded inside the location: %2Flibrary%3Ftab%3D2 has to come out as
// /library?tab=2 once the session exists.
TEST_F(SmsLoginTest, ACodeForANumberWithAPasswordSignsInAndFollowsTheReturnPath) {
    auto page = this->page(QStringLiteral("/phone-auth?step=sms&returnTo=%2Flibrary%3Ftab%3D2"));
    accept();
    sendCode(page, QStringLiteral("  ") + kAuthor + QStringLiteral(" "));
    EXPECT_EQ(page->toasts, std::vector<QString>{QStringLiteral("验证码已发送")});
    ASSERT_TRUE(controller()->current().loginRequestId);
    // The spaces typed around the number are trimmed before sending, and the call carries no
    // authorization, since nobody is signed in yet.
    EXPECT_EQ(server.requestsTo("smsIdp", "startLogin")[0].args["phone"], kAuthor.toStdString());
    EXPECT_TRUE(server.requestsTo("smsIdp", "startLogin")[0].authorization().isEmpty());

    awaitTask(controller()->verifyCode(page, QStringLiteral(" ") + kCode, kAuthor));
    EXPECT_TRUE(session().isSignedIn());
    const auto finish = server.requestsTo("smsIdp", "finishLogin");
    ASSERT_EQ(finish.size(), 1u);
    // The last 40 bytes run from the comma before "password" to the closing brace: the password is
    // sent as an explicit null, and the method name comes last.
    EXPECT_EQ(finish[0].body.right(40), QByteArray(R"("phone":"13800000001","password":null,"method":"finishLogin"})").right(40));
    EXPECT_EQ(page->gone, std::vector<QString>{QStringLiteral("/library?tab=2")});
    EXPECT_EQ(awaitTask(readLastLoginMethod()), LastLoginMethod::sms);
    EXPECT_FALSE(controller()->current().busy);
}

TEST_F(SmsLoginTest, AWrongCodeKeepsTheRequestSoTheUserCanTypeItAgain) {
    auto page = this->page();
    accept();
    sendCode(page, kAuthor);
    // Kept from before the wrong code, to show that the refusal leaves the same request in place
    // and the right code then works without another send.
    const auto request = controller()->current().loginRequestId;
    awaitTask(controller()->verifyCode(page, QStringLiteral("000000"), kAuthor));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("验证码或手机号无效"));
    EXPECT_EQ(controller()->current().loginRequestId, request);
    EXPECT_FALSE(session().isSignedIn());

    awaitTask(controller()->verifyCode(page, kCode, kAuthor));
    EXPECT_TRUE(session().isSignedIn());
}

TEST_F(SmsLoginTest, TheVerifyStepDoesNotAskForTheConsentAgain) {
    auto page = this->page();
    accept();
    sendCode(page, kAuthor);
    // Consent is withdrawn after the code went out; it gates the sending step, not the verifying
    // one.
    controller()->setAgreementAccepted(false);
    awaitTask(controller()->verifyCode(page, kCode, kAuthor));
    EXPECT_TRUE(session().isSignedIn());
}

TEST_F(SmsLoginTest, ATokenIsGoodOnlyForThePhoneItWasVerifiedFor) {
    // The phone field's text finishes sign-in; the server refuses another number.
    sms.addAccount(QStringLiteral("13800000002"), kGoodPassword, QStringLiteral("tok-other"), account_testing::kUserB);
    auto page = this->page();
    accept();
    sendCode(page, kAuthor);
    // The code belongs to kAuthor's request but goes in with the second number. The refusal reads
    // the same as for a wrong code, and no session starts for either account.
    awaitTask(controller()->verifyCode(page, kCode, QStringLiteral("13800000002")));
    EXPECT_EQ(server.requestsTo("smsIdp", "finishLogin")[0].args["phone"], "13800000002");
    EXPECT_EQ(page->toasts.back(), QStringLiteral("验证码或手机号无效"));
    EXPECT_FALSE(session().isSignedIn());
}

TEST_F(SmsLoginTest, APageClosedDuringTheCallShowsNothingButClearsBusy) {
    // Replaces the SMS model's answer with a delayed one, which leaves time to look at the
    // controller in mid-call.
    server.on("smsIdp", "startLogin", testing_support::Response::json("5a1e0000-0000-4000-8000-000000000001").after(100ms));
    auto page = this->page();
    accept();
    // Not awaited yet: the call runs as far as its first suspension, by which point busy is
    // already set.
    auto task = controller()->startLogin(page, kAuthor);
    EXPECT_TRUE(controller()->current().busy);
    // A second press while busy sends nothing.
    awaitTask(controller()->startLogin(page, kAuthor));
    // Sets the flag directly instead of calling close(), so no whenGone callback runs; the
    // controller has to notice through isShown() once the answer is in.
    page->shown = false;
    awaitTask(std::move(task));
    EXPECT_TRUE(page->toasts.empty());
    EXPECT_FALSE(controller()->current().busy);
    EXPECT_EQ(callsOf("smsIdp", "startLogin"), 1u);
}

// Verifying an unknown number gives no session but a hand-over of phone and code, and moves to
// step=setup with the return path still encoded. FakePage::go also updates the location, so the
// setup controller finds that path there.
TEST_F(SmsLoginTest, ANewNumberGoesThroughTheFirstPasswordToASession) {
    auto page = this->page(QStringLiteral("/phone-auth?step=sms&returnTo=%2Fmindmap%2F7"));
    accept();
    sendCode(page, kNewNumber);
    awaitTask(controller()->verifyCode(page, kCode, kNewNumber));
    EXPECT_FALSE(session().isSignedIn());
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->phone, kNewNumber);
    EXPECT_EQ(pending()->verificationCode, kCode);
    ASSERT_EQ(page->gone.size(), 1u);
    EXPECT_EQ(page->gone[0], QStringLiteral("/phone-auth?step=setup&returnTo=%2Fmindmap%2F7"));

    auto setup = container->read(phonePasswordSetupControllerProvider.notifier());
    // A refused password must keep the hand-over, so that the user can try another one without a
    // new code.
    awaitTask(setup->finishPasswordSetup(page, QStringLiteral("short")));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("密码不符合要求"));
    EXPECT_TRUE(pending());
    EXPECT_FALSE(setup->current().busy);

    awaitTask(setup->finishPasswordSetup(page, kGoodPassword));
    EXPECT_TRUE(session().isSignedIn());
    // Setup returns to the SMS step with the return path attached, rather than going to /mindmap/7
    // itself.
    EXPECT_EQ(page->gone.back(), QStringLiteral("/phone-auth?step=sms&returnTo=%2Fmindmap%2F7"));
    EXPECT_FALSE(pending());
    EXPECT_EQ(server.requestsTo("smsIdp", "finishLogin").back().args["password"], kGoodPassword.toStdString());
    ASSERT_NE(sms.accountOf(kNewNumber), nullptr);
    EXPECT_EQ(sms.accountOf(kNewNumber)->password, kGoodPassword);
}

TEST_F(SmsLoginTest, ASecondUseOfTheSetupTokenIsRefusedWithItsOwnMessage) {
    auto page = this->page();
    accept();
    sendCode(page, kNewNumber);
    awaitTask(controller()->verifyCode(page, kCode, kNewNumber));
    // Copied before the setup below succeeds, because success clears the pending setup.
    const auto handedOver = *pending();
    auto setup = container->read(phonePasswordSetupControllerProvider.notifier());
    awaitTask(setup->finishPasswordSetup(page, kGoodPassword));
    // Signing out first gives the last check its meaning: a session found there could only come
    // from the second use.
    signOut();
    container->read(pendingPasswordSetupProvider.notifier())
        ->set(handedOver.phone, handedOver.verificationCode, handedOver.loginToken);
    awaitTask(setup->finishPasswordSetup(page, kGoodPassword));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("短信验证已失效，请返回重新获取验证码"));
    EXPECT_FALSE(session().isSignedIn());
}

TEST_F(SmsLoginTest, RequestingACodeDropsAPendingSetupAndSetupWithoutOneGoesBack) {
    // Stands in for a hand-over left from an earlier attempt; asking for a new code has to drop
    // it.
    container->read(pendingPasswordSetupProvider.notifier())->set(kNewNumber, kCode, QStringLiteral("t"));
    auto page = this->page();
    accept();
    sendCode(page, kNewNumber);
    EXPECT_FALSE(pending());

    awaitTask(container->read(phonePasswordSetupControllerProvider.notifier())->finishPasswordSetup(page, kGoodPassword));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("验证已过期，请重新验证验证码"));
    EXPECT_EQ(page->gone.back(), QStringLiteral("/phone-auth?step=sms"));
    EXPECT_EQ(callsOf("smsIdp", "finishLogin"), 0u);
}

TEST_F(SmsLoginTest, AnExpiredCodeIsRefusedAsExpired) {
    // The code typed below is the right one, so its age alone is the ground for the refusal.
    sms.setCodeLifetime(0ms);  // expired as soon as sent
    auto page = this->page();
    accept();
    sendCode(page, kAuthor);
    awaitTask(controller()->verifyCode(page, kCode, kAuthor));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("验证码已过期，请重新发送"));
}

TEST_F(SmsLoginTest, LeavingTheStepForgetsTheRequestButKeepsThePendingSetup) {
    auto page = this->page();
    accept();
    sendCode(page, kNewNumber);
    awaitTask(controller()->verifyCode(page, kCode, kNewNumber));
    sendCode(page, kAuthor);
    ASSERT_TRUE(controller()->current().loginRequestId);
    // Sending to kAuthor dropped the hand-over from the verification above, so it is set again
    // here; otherwise the last check would have nothing to find.
    container->read(pendingPasswordSetupProvider.notifier())->set(kNewNumber, kCode, QStringLiteral("t"));
    // The screen goes: nothing watches the controller any more.
    keep.erase(keep.begin());
    // With its subscription gone, the auto-disposed controller goes as the loop turns, and
    // watching it again builds one without a request id. The pending setup has its own
    // subscription and survives.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    watch(phoneLoginControllerProvider);
    EXPECT_FALSE(controller()->current().loginRequestId);
    EXPECT_TRUE(pending());
}

}  // namespace
}  // namespace account::sign_in
