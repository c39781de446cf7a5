/*
 * Drives the phone bind controller for a signed-in WeChat user without a phone, with a scripted
 * prompt in place of the conflict dialog. startBind leaves a request id; verifyCode then finishes
 * the bind at once for a free number, or asks the prompt when another account holds it and
 * finishes on bindAndLogin. The tests pin down what each ending leaves behind: cancelling drops
 * the conflict but keeps the request, a lost finish keeps the conflict, and a refused finish
 * clears the whole state. The session and the auth gate show which account the user ends up in.
 */
#include "account/auth_gate.h"
#include "account/sign_in/phone_bind_controller.h"
#include "account/user_state.h"
#include "platform/rpc/auth_session_manager.h"

#include "sign_in_fixture.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using namespace std::chrono_literals;
using sign_in_testing::kCode;
using testing_support::awaitTask;
using testing_support::Json;

// This is the access token, and the next constant is the auth user id of the same user; signIn
// takes the id first and the token second.
const QString kWechatOnly = QStringLiteral("wx-token");
const QString kWechatUser = QStringLiteral("9b2f0c4e-1111-4222-8333-444455556666");
const QString kFree = QStringLiteral("13600000000");
const QString kTaken = QStringLiteral("13800000003");
const QString kTakenLocked = QStringLiteral("13800000004");

// Answers the conflict dialog as the test says and counts the questions.
// Like the dialog, it tells the answer at once and ends a turn of the event
// loop later, once its fade would be over; `whileFading` runs in between,
// as a press on the page then would.
struct ScriptedPrompt final : BindConflictPrompt {
    // Left empty, it cancels the dialog, which is what the tests that never set it rely on.
    std::optional<SmsBindFinishDecision> answer;
    std::vector<QString> bodies;
    std::function<void()> whileFading;
    QCoro::Task<Answer> ask(app::dialogs::PageContext&, BindResult result, std::function<void(Answer)> answered) override {
        // Built with the real bindConflictBody, so the tests check the wording a user would read.
        bodies.push_back(bindConflictBody(*result));
        answered(answer);
        // Taken out before it is called, so a dialog reopened by that very press would not run it
        // a second time.
        if (auto press = std::exchange(whileFading, {})) press();
        // A single shot of zero length hands control back to the event loop once. The caller
        // therefore sees the answer through the callback before its wait on ask() ends.
        QTimer turn;
        turn.setSingleShot(true);
        turn.start(0);
        co_await turn;
        co_return answer;
    }
};

class PhoneBindTest : public sign_in_testing::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // Made before the container, whose override takes the pointer; the fixture keeps its own
        // share to script answers and read the bodies.
        prompt = std::make_shared<ScriptedPrompt>();
        // Takes the place of the base fixture's container, because the prompt has to be overridden
        // when the container is built.
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(client.get()),
            app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
            bindConflictPromptProvider.overrideWithValue(std::shared_ptr<BindConflictPrompt>(prompt))});
        sms.addPhonelessUser(kWechatOnly, kWechatUser);
        model.userOfToken(kWechatOnly)->userId = QStringLiteral("77777777-7777-4777-8777-777777777777");
        model.userOfToken(kWechatOnly)->viewerId = QStringLiteral("88888888-8888-4888-8888-888888888888");
        auto& taken = sms.addAccount(kTaken, std::nullopt, QStringLiteral("tok-taken"), account_testing::kUserA);
        model.userOfToken(taken.accessToken)->userId = QStringLiteral("11111111-1111-4111-8111-111111111111");
        model.userOfToken(taken.accessToken)->authorId = QStringLiteral("22222222-2222-4222-8222-222222222222");
        auto& locked = sms.addAccount(kTakenLocked, std::nullopt, QStringLiteral("tok-locked"), account_testing::kUserB);
        // This owner may not be switched to. The reason code set next has to come out in the
        // dialog as words: policyRejected becomes 当前策略不允许执行此操作.
        locked.bindAndLoginEnabled = false;
        locked.bindAndLoginDisabledReason = QStringLiteral("policyRejected");
        signIn(kWechatUser, kWechatOnly);
        watch(phoneBindControllerProvider);
        watch(userStateProvider);
        watch(authGateProvider);
        // Waits until the gate has settled on an unbound phone, so that a later true is a change
        // made by the bind and not a leftover.
        ASSERT_TRUE(waitUntil([&] { return container->read(authGateProvider).phoneBound == false; }));
    }
    std::shared_ptr<PhoneBindController> controller() {
        return container->read(phoneBindControllerProvider.notifier());
    }
    // verifyCode includes the prompt and the finish, so the whole bind is over when this returns.
    void sendAndVerify(const std::shared_ptr<sign_in_testing::FakePage>& page, const QString& phone) {
        awaitTask(controller()->startBind(page, phone));
        awaitTask(controller()->verifyCode(page, kCode, phone));
    }

    std::shared_ptr<ScriptedPrompt> prompt;
};

TEST_F(PhoneBindTest, AFreeNumberIsBoundWithoutADialogAndTheUserMovesOn) {
    auto page = this->page(QStringLiteral("/bind-phone?returnTo=%2Flibrary"));
    // No code was requested yet, so the controller refuses on its own and the server is not
    // called.
    awaitTask(controller()->verifyCode(page, kCode, kFree));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("请先发送验证码"));
    EXPECT_EQ(callsOf("phoneBind", "verifyBindCodeV2"), 0u);

    sendAndVerify(page, QStringLiteral(" ") + kFree);
    EXPECT_TRUE(prompt->bodies.empty());
    const auto finish = server.requestsTo("phoneBind", "finishBindPhoneV2");
    ASSERT_EQ(finish.size(), 1u);
    // A free number sends the same decision as a confirmed switch; the null owner is what tells
    // the two apart.
    EXPECT_EQ(finish[0].args["decision"], "bindAndLogin");
    EXPECT_TRUE(finish[0].args["expectedConflictOwnerAuthUserId"].is_null());
    EXPECT_TRUE(finish[0].authorization().startsWith("Bearer "));
    EXPECT_EQ(container->read(authGateProvider).phoneBound, true);
    // Comparing the whole list proves a single navigation, to the decoded returnTo.
    EXPECT_EQ(page->gone, std::vector<QString>{QStringLiteral("/library")});
}

TEST_F(PhoneBindTest, ANumberOfAnotherAccountSwitchesToItWithBindAndLogin) {
    prompt->answer = SmsBindFinishDecision::bindAndLogin;
    auto page = this->page(QStringLiteral("/bind-phone"));
    sendAndVerify(page, kTaken);
    ASSERT_EQ(prompt->bodies.size(), 1u);
    EXPECT_EQ(prompt->bodies[0],
              QStringLiteral("该手机号已绑定到其他账号。\n若继续，将切换到该手机号对应的原账号，并保留手机号在原账号下。"));
    // The session now belongs to the owner of the number and no longer to the WeChat user.
    EXPECT_EQ(session().authUserId(), protocol::Uuid::parse(account_testing::kUserA));
    // The finish names the owner found by the verify step, where a free number sends null.
    EXPECT_EQ(server.requestsTo("phoneBind", "finishBindPhoneV2")[0].args["expectedConflictOwnerAuthUserId"],
              account_testing::kUserA.toStdString());
    EXPECT_FALSE(controller()->current().pendingConflict);
}

TEST_F(PhoneBindTest, ADisabledSwitchExplainsWhyAndCancellingAsksTheServerAgainNextTime) {
    auto page = this->page(QStringLiteral("/bind-phone"));
    sendAndVerify(page, kTakenLocked);
    ASSERT_EQ(prompt->bodies.size(), 1u);
    EXPECT_TRUE(prompt->bodies[0].endsWith(
        QStringLiteral("\n\n“绑定并登录”当前不可用：当前策略不允许执行此操作\n请改用旧账号登录，或先找回旧账号后再处理。")));
    EXPECT_FALSE(controller()->current().pendingConflict);
    // Cancelling keeps the request, so the second verify below gets as far as the server without
    // another startBind.
    EXPECT_TRUE(controller()->current().bindRequestId);
    awaitTask(controller()->verifyCode(page, kCode, kTakenLocked));
    // The code was used: the server is asked again and refuses it.
    EXPECT_EQ(callsOf("phoneBind", "verifyBindCodeV2"), 2u);
    EXPECT_EQ(page->toasts.back(), QStringLiteral("验证码或手机号无效"));
}

// A press on "验证验证码" while the cancelled dialog still fades out finds
// no conflict left: it asks the server, and the dialog does not come back.
TEST_F(PhoneBindTest, VerifyPressedRightAfterCancellingAsksTheServerInsteadOfReopeningTheDialog) {
    auto page = this->page(QStringLiteral("/bind-phone"));
    awaitTask(controller()->startBind(page, kTakenLocked));
    // Keeps the task of the second press, which starts in the middle of the first verify and may
    // still be running when that one ends.
    std::optional<QCoro::Task<>> pressed;
    prompt->whileFading = [&] { pressed.emplace(controller()->verifyCode(page, kCode, kTakenLocked)); };
    awaitTask(controller()->verifyCode(page, kCode, kTakenLocked));
    ASSERT_TRUE(pressed);
    // Both presses must be over before the counts below mean anything.
    awaitTask(std::move(*pressed));
    // The callback from the prompt has to clear the conflict before the press comes. Were it
    // cleared after ask() ended, the press would still find it and a second body would be
    // recorded.
    EXPECT_EQ(prompt->bodies.size(), 1u);
    EXPECT_EQ(callsOf("phoneBind", "verifyBindCodeV2"), 2u);
    EXPECT_FALSE(controller()->current().pendingConflict);
}

TEST_F(PhoneBindTest, AFailedFinishKeepsTheConflictSoVerifyReopensTheDialogWithoutTheServer) {
    prompt->answer = SmsBindFinishDecision::bindAndLogin;
    // The connection fails without an answer, so the client gets neither a success nor a refusal.
    server.on("phoneBind", "finishBindPhoneV2", testing_support::Response::drop());
    auto page = this->page(QStringLiteral("/bind-phone"));
    sendAndVerify(page, kTaken);
    EXPECT_TRUE(controller()->current().pendingConflict);
    EXPECT_EQ(controller()->current().conflictPhone, kTaken);
    // The empty code shows that the kept conflict is enough: the prompt opens again and the count
    // of verify calls stays at one.
    awaitTask(controller()->verifyCode(page, QString(), kTaken));
    EXPECT_EQ(prompt->bodies.size(), 2u);
    EXPECT_EQ(callsOf("phoneBind", "verifyBindCodeV2"), 1u);
    EXPECT_FALSE(controller()->current().busy);
}

// The two refusals of the finish send the user back to a new code.
TEST_F(PhoneBindTest, AChangedOwnerOrADisabledSwitchGoesBackToSendingACode) {
    prompt->answer = SmsBindFinishDecision::bindAndLogin;
    // Both refusals share one fixture. The second round can start without a reset because the
    // first ends on an empty state, and its server.on takes over the endpoint.
    for (const auto& [reason, toast] : std::vector<std::pair<const char*, QString>>{
             {"conflictStateChanged", QStringLiteral("账号状态已变化，请重新发送验证码")},
             {"bindAndLoginDisabled", QStringLiteral("当前无法直接切到旧账号，请改用旧账号登录或先找回旧账号")}}) {
        Json refused = Json::object();
        refused["__className__"] = "zoruviruv_oroz_adu_zuru.SmsPhoneBindException";
        refused["reason"] = reason;
        server.on("phoneBind", "finishBindPhoneV2",
                  testing_support::Response::error(400, QStringLiteral("zoruviruv_oroz_adu_zuru.SmsPhoneBindException"),
                                                   refused));
        auto page = this->page(QStringLiteral("/bind-phone"));
        sendAndVerify(page, kTaken);
        EXPECT_EQ(page->toasts.back(), toast);
        // Unlike a lost finish, a refusal clears the request id along with the conflict, so the
        // user has to start from a new code.
        EXPECT_EQ(controller()->current(), PhoneBindState{});
        // The switch did not happen: the WeChat user is still the one signed in.
        EXPECT_EQ(session().authUserId(), protocol::Uuid::parse(kWechatUser));
    }
}

}  // namespace
}  // namespace account::sign_in
