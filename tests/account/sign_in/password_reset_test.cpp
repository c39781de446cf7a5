/*
 * Walks the phone password reset controller through its three stages against the fixture's server
 * model, with a fake page that records toasts and navigations. startPasswordReset leaves a
 * resetRequestId in the controller's state, verifyCode adds the code and a resetToken, and
 * finishPasswordReset spends that token on the new password. The tests mostly check what state
 * survives an outcome: success and a number without a password clear it, while a refused finish
 * keeps the token. Answers the model does not give by itself are scripted on the server for a
 * single endpoint.
 */
#include "account/saved_phone_accounts.h"
#include "account/sign_in/phone_password_reset_controller.h"

#include "sign_in_fixture.h"

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using sign_in_testing::kCode;
using sign_in_testing::kGoodPassword;
using testing_support::awaitTask;
using testing_support::Json;
using testing_support::Response;

const QString kPhone = QStringLiteral("13800000001");
const QString kNoPassword = QStringLiteral("13800000003");
const QString kNewPassword = QStringLiteral("Newpass2?");

class PasswordResetTest : public sign_in_testing::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        saved = savedPhoneAccounts();
        sms.addAccount(kPhone, kGoodPassword, QStringLiteral("tok-a"), account_testing::kUserA);
        // std::nullopt makes an account that exists but has no password, which verifyCode answers
        // by leaving for the SMS step.
        sms.addAccount(kNoPassword, std::nullopt, QStringLiteral("tok-b"), account_testing::kUserB);
    }
    std::shared_ptr<SavedPhoneAccounts> saved;
    std::shared_ptr<PhonePasswordResetController> controller() {
        return container->read(phonePasswordResetControllerProvider.notifier());
    }
    // Runs the first two stages for the phone.
    void reachNewPasswordStage(const std::shared_ptr<sign_in_testing::FakePage>& page, const QString& phone) {
        // The blank in front of the number checks that the first stage accepts it that way, while
        // verifyCode gets the bare number and must still match the same request.
        awaitTask(controller()->startPasswordReset(page, QStringLiteral(" ") + phone));
        awaitTask(controller()->verifyCode(page, kCode, phone));
    }
};

TEST_F(PasswordResetTest, AResetEndsOnThePasswordStepWithTheAccountFirstAndNoPasswordRemembered) {
    // Saved with its password so that the checks at the end can show the reset wiping it. The
    // second number is saved later, so finding kPhone as the most recent account afterwards proves
    // that the reset moved it to the front.
    awaitTask(saved->save(kPhone, kGoodPassword, true));
    awaitTask(saved->save(QStringLiteral("13700000000"), kGoodPassword, false));
    auto page = this->page(QStringLiteral("/phone-auth?step=reset&returnTo=%2Fsettings"));
    awaitTask(controller()->startPasswordReset(page, kPhone));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("如果该手机号支持重置，我们已发送验证码"));
    EXPECT_TRUE(controller()->current().resetRequestId);
    EXPECT_FALSE(controller()->current().resetToken);

    awaitTask(controller()->verifyCode(page, kCode, kPhone));
    EXPECT_EQ(controller()->current().verificationCode, kCode);
    ASSERT_TRUE(controller()->current().resetToken);

    awaitTask(controller()->finishPasswordReset(page, kNewPassword));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("密码已重置，请使用新密码登录"));
    EXPECT_EQ(page->gone.back(), QStringLiteral("/phone-auth?step=password&returnTo=%2Fsettings"));
    // Equal to a fresh state, so the request id, the code and the token are all gone and a second
    // finish could not reuse them.
    EXPECT_EQ(controller()->current(), PhonePasswordResetState{});
    EXPECT_EQ(sms.accountOf(kPhone)->password, kNewPassword);
    EXPECT_EQ(awaitTask(saved->mostRecentAccount()), kPhone);
    // The saved entry itself survives the reset; what goes is the old password and the remember
    // flag.
    const auto credentials = awaitTask(saved->readCredentials(kPhone));
    ASSERT_TRUE(credentials);
    EXPECT_FALSE(credentials->password);
    EXPECT_FALSE(credentials->remember);
}

TEST_F(PasswordResetTest, ANumberWithoutAPasswordIsSentToTheSmsStep) {
    auto page = this->page(QStringLiteral("/phone-auth?step=reset&returnTo=%2Fsettings"));
    reachNewPasswordStage(page, kNoPassword);
    EXPECT_EQ(page->toasts.back(), QStringLiteral("该手机号尚未设置过短信密码，请先使用短信验证码登录完成首次设密"));
    // verifyCode navigates by itself here, and returnTo is carried over still encoded.
    EXPECT_EQ(page->gone.back(), QStringLiteral("/phone-auth?step=sms&returnTo=%2Fsettings"));
    EXPECT_EQ(controller()->current(), PhonePasswordResetState{});
}

TEST_F(PasswordResetTest, AnAnswerWithNeitherTokenNorReasonIsAFailure) {
    Json empty = Json::object();
    empty["__className__"] = "zoruviruv_oroz_adu_zuru.SmsVerifyPasswordResetResult";
    empty["resetToken"] = nullptr;
    empty["blockedReason"] = nullptr;
    // Replaces the model's answer for this endpoint alone, so startPasswordReset still succeeds
    // and the failure comes from verifyCode.
    server.on("smsIdp", "verifyPasswordResetCode", Response::json(empty));
    auto page = this->page();
    reachNewPasswordStage(page, kPhone);
    EXPECT_EQ(page->toasts.back(), QStringLiteral("重置密码失败，请稍后再试"));
    // A failed check does not cost the user the request: the id from the first stage is still
    // there.
    EXPECT_TRUE(controller()->current().resetRequestId);
    EXPECT_FALSE(controller()->current().busy);
}

// The same password: the banner's dialog only when enabled with something
// to say, else the toast; the token stays for another try.
TEST_F(PasswordResetTest, TheSamePasswordShowsTheBannerOrTheToast) {
    // One expected outcome per row: either toast or notice is filled, and the one left empty means
    // that nothing of that kind may appear.
    struct Row {
        std::optional<Json> banner;
        QString toast;
        QString notice;
    };
    const QString same = QStringLiteral("新密码不能与旧密码相同");
    // The first three rows have nothing to show: a disabled banner, one with blank texts, and none
    // at all. In the fourth the title is absent, so 提示 stands in and " 换一个 " is trimmed, giving
    // "提示/换一个". In the last the body is absent and the ordinary toast text takes its place.
    const std::vector<Row> rows = {
        {testing_support::SmsModel::banner(false, QStringLiteral("标题"), QStringLiteral("正文")), same, {}},
        {testing_support::SmsModel::banner(true, QStringLiteral("  "), QStringLiteral(" ")), same, {}},
        {std::nullopt, same, {}},
        {testing_support::SmsModel::banner(true, std::nullopt, QStringLiteral(" 换一个 ")), {},
         QStringLiteral("提示/换一个")},
        {testing_support::SmsModel::banner(true, QStringLiteral("注意"), std::nullopt), {}, QStringLiteral("注意/") + same},
    };
    for (const auto& row : rows) {
        sms.setSamePasswordBanner(row.banner);
        auto page = this->page();
        controller()->reset();
        reachNewPasswordStage(page, kPhone);
        // The first stages leave a toast of their own, which would spoil the exact comparison
        // below.
        page->toasts.clear();
        // kGoodPassword is what SetUp gave this account, so the new password equals the old one.
        awaitTask(controller()->finishPasswordReset(page, kGoodPassword));
        EXPECT_EQ(page->toasts, row.toast.isEmpty() ? std::vector<QString>{} : std::vector<QString>{row.toast});
        EXPECT_EQ(page->notices, row.notice.isEmpty() ? std::vector<QString>{} : std::vector<QString>{row.notice});
        EXPECT_TRUE(controller()->current().resetToken);
        EXPECT_FALSE(controller()->current().busy);
    }
    // No stage is run again: this succeeds on the token left by the last row, which proves that a
    // refusal does not use it up.
    awaitTask(controller()->finishPasswordReset(page(), kNewPassword));
    EXPECT_EQ(sms.accountOf(kPhone)->password, kNewPassword);
}

TEST_F(PasswordResetTest, AWeakPasswordIsRefusedByTheServerAndLostDataStartsOver) {
    auto page = this->page(QStringLiteral("/phone-auth?step=reset"));
    reachNewPasswordStage(page, kPhone);
    awaitTask(controller()->finishPasswordReset(page, QStringLiteral("weak")));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("密码不符合要求"));

    // Drops the token while the user is still on the last stage, so the next finish has nothing to
    // send and leads back to the first step.
    controller()->reset();
    awaitTask(controller()->finishPasswordReset(page, kNewPassword));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("重置信息已失效，请重新开始"));
    EXPECT_EQ(page->gone.back(), QStringLiteral("/phone-auth?step=reset"));
}

TEST_F(PasswordResetTest, ARefusedTokenIsShownAsLostResetDataAndKept) {
    auto page = this->page();
    reachNewPasswordStage(page, kPhone);
    Json refused = Json::object();
    refused["__className__"] = "zoruviruv_oroz_adu_zuru.SmsPasswordResetException";
    refused["reason"] = "invalid";
    server.on("smsIdp", "finishPasswordReset",
              Response::error(400, QStringLiteral("zoruviruv_oroz_adu_zuru.SmsPasswordResetException"), refused));
    awaitTask(controller()->finishPasswordReset(page, kNewPassword));
    // The wording differs from the toast for an empty state: here the controller still holds a
    // token and it is the server that turned it down.
    EXPECT_EQ(page->toasts.back(), QStringLiteral("重置信息已失效，请返回重新开始"));
    EXPECT_TRUE(controller()->current().resetToken);
}

}  // namespace
}  // namespace account::sign_in
