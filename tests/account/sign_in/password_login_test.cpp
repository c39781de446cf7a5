/*
 * Drives the phone and password sign-in controller from the saved accounts it offers to the
 * submitted form, against the in-process server. A test stores its accounts first and only then
 * calls controller(), because the controller reads them while its state loads. Results show in the
 * controller's state, the page's toasts, the session, the secure store and the requests the server
 * received.
 */
#include "account/last_login_method_store.h"
#include "account/saved_phone_accounts.h"
#include "account/sign_in/password_validation.h"
#include "account/sign_in/phone_password_login_controller.h"
#include "platform/rpc/auth_session_manager.h"

#include "sign_in_fixture.h"

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using sign_in_testing::kGoodPassword;
using testing_support::awaitTask;

const QString kPhone = QStringLiteral("13800000001");

// A text field without a widget.
struct Field {
    QString value;
    // Both functions refer to this Field by pointer, so it has to stay in place until the awaited
    // controller call has ended.
    EditableText access() {
        return {[this] { return value; }, [this](const QString& text) { value = text; }};
    }
};

class PasswordLoginTest : public sign_in_testing::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // The token ties the two server models together: the login model hands it out for this
        // phone and password, and the account model finds the user's record by it.
        auto& account = sms.addAccount(kPhone, kGoodPassword, QStringLiteral("tok-a"), account_testing::kUserA);
        auto* user = model.userOfToken(account.accessToken);
        user->userId = QStringLiteral("11111111-1111-4111-8111-111111111111");
        user->viewerId = QStringLiteral("22222222-2222-4222-8222-222222222222");
        watch(passwordValidationProvider);
        watch(userStateProvider);
        watch(authGateProvider);
    }

    // The controller once its state is loaded.
    std::shared_ptr<PhonePasswordLoginController> controller() {
        // SetUp leaves three watches in `keep`, so a size of 3 means that the controller is not
        // watched yet; later calls find four and skip this. Another watch in SetUp would need a
        // new number here.
        if (keep.size() == 3) watch(phonePasswordLoginControllerProvider);
        // EXPECT and not ASSERT, since ASSERT works only in functions that return void.
        EXPECT_TRUE(waitUntil([&] { return container->read(phonePasswordLoginControllerProvider).hasValue(); }));
        return container->read(phonePasswordLoginControllerProvider.notifier());
    }
    SavedPhoneAccounts& saved() {
        if (!saved_) saved_ = savedPhoneAccounts();
        return *saved_;
    }
    std::shared_ptr<SavedPhoneAccounts> saved_;
    void accept(PhonePasswordLoginController& c) { c.setAgreementAccepted(true); }
};

TEST_F(PasswordLoginTest, AFirstVisitHasNoAccountAndNoPassword) {
    const auto state = *controller()->current();
    EXPECT_TRUE(state.savedAccounts.isEmpty());
    EXPECT_FALSE(state.selectedAccount);
    EXPECT_FALSE(state.rememberPassword);
    EXPECT_FALSE(state.savedPassword);
}

TEST_F(PasswordLoginTest, TheLastRememberedAccountIsOfferedWithItsPassword) {
    // The last argument is the remember flag. The account saved last is listed first and selected,
    // so the order of these two saves decides the result.
    awaitTask(saved().save(QStringLiteral("13700000000"), QStringLiteral("Old-pass1"), false));
    awaitTask(saved().save(kPhone, kGoodPassword, true));
    const auto state = *controller()->current();
    EXPECT_EQ(state.savedAccounts, (QStringList{kPhone, QStringLiteral("13700000000")}));
    EXPECT_EQ(state.selectedAccount, kPhone);
    EXPECT_TRUE(state.rememberPassword);
    EXPECT_EQ(state.savedPassword, kGoodPassword);
}

TEST_F(PasswordLoginTest, TypingAnotherPhoneClearsThePasswordAndTakesItsFlagButNeverFillsIt) {
    awaitTask(saved().save(QStringLiteral("13700000000"), QStringLiteral("Other-pw1"), true));
    awaitTask(saved().save(kPhone, kGoodPassword, false));
    auto c = controller();
    Field password{QStringLiteral("typed")};
    // The program's own write of the same account changes nothing.
    awaitTask(c->onPhoneChanged(QStringLiteral(" 13800000001 "), password.access()));
    // The blanks around the number are trimmed before it is compared with the selected account, so
    // this counts as no change and the typed password stays.
    EXPECT_EQ(password.value, QStringLiteral("typed"));

    awaitTask(c->onPhoneChanged(QStringLiteral("13700000000"), password.access()));
    // A password is stored for this number, yet the field is left empty: typing a number takes
    // over only the remember flag.
    EXPECT_TRUE(password.value.isEmpty());
    EXPECT_TRUE(c->current()->rememberPassword);
    EXPECT_EQ(c->current()->selectedAccount, QStringLiteral("13700000000"));

    awaitTask(c->onPhoneChanged(QString(), password.access()));
    EXPECT_FALSE(c->current()->selectedAccount);
    EXPECT_FALSE(c->current()->rememberPassword);
}

TEST_F(PasswordLoginTest, ChoosingASavedAccountFillsItsPasswordAndChecksTheRules) {
    awaitTask(saved().save(QStringLiteral("13700000000"), kGoodPassword, true));
    // Saved last, so this account is the selected one at first and choosing the other is a real
    // change.
    awaitTask(saved().save(kPhone, QStringLiteral("x"), false));
    auto c = controller();
    Field phone{kPhone};
    Field password;
    // The password field comes before the phone field. Both have the same type, so the compiler
    // would not notice a swap.
    awaitTask(c->selectSavedAccount(QStringLiteral("13700000000"), password.access(), phone.access()));
    EXPECT_EQ(phone.value, QStringLiteral("13700000000"));
    EXPECT_EQ(password.value, kGoodPassword);
    // The password was written by the program and not typed, so the rules must be checked on this
    // path too.
    EXPECT_TRUE(container->read(passwordValidationProvider).allMet());
    EXPECT_TRUE(c->current()->rememberPassword);
}

TEST_F(PasswordLoginTest, AWrongPasswordSaysSoAndTheAccountIsSavedAnyway) {
    auto c = controller();
    accept(*c);
    c->setRememberPassword(true);
    // `this->` is needed because the new variable hides the fixture's method of the same name
    // within its own initializer.
    auto page = this->page(QStringLiteral("/phone-auth?step=password"));
    awaitTask(c->submit(page, QStringLiteral("Wrong-pass1"), QStringLiteral(" 13800000001")));
    EXPECT_EQ(page->toasts, std::vector<QString>{QStringLiteral("账号或密码错误，请检查后重试")});
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_FALSE(c->current()->busy);
    // The account is stored under the trimmed number, with the password as submitted, even though
    // the server refused it.
    EXPECT_EQ(awaitTask(saved().mostRecentAccount()), kPhone);
    EXPECT_EQ(secure->values().value(SavedPhoneAccounts::passwordKey(kPhone)), QStringLiteral("Wrong-pass1"));
    EXPECT_TRUE(server.requestsTo("smsIdp", "loginWithPassword")[0].authorization().isEmpty());
}

TEST_F(PasswordLoginTest, TheRightPasswordSignsInAndAnUntickedBoxForgetsTheStoredOne) {
    awaitTask(saved().save(kPhone, QStringLiteral("Earlier-1"), true));
    auto c = controller();
    accept(*c);
    // Overrides the flag that came with the saved account, so the successful login removes the
    // stored password.
    c->setRememberPassword(false);
    auto page = this->page(QStringLiteral("/phone-auth?step=password"));
    awaitTask(c->submit(page, kGoodPassword, kPhone));
    EXPECT_TRUE(session().isSignedIn());
    EXPECT_FALSE(secure->values().contains(SavedPhoneAccounts::passwordKey(kPhone)));
    EXPECT_EQ(awaitTask(readLastLoginMethod()), LastLoginMethod::password);
}

TEST_F(PasswordLoginTest, TheFormChecksComeBeforeAnyCall) {
    auto c = controller();
    auto page = this->page();
    awaitTask(c->submit(page, kGoodPassword, kPhone));
    accept(*c);
    // A number of blanks only counts as empty. The three submits each stop at a different check,
    // in the order consent, phone, password, and leave one toast each.
    awaitTask(c->submit(page, kGoodPassword, QStringLiteral("  ")));
    awaitTask(c->submit(page, QString(), kPhone));
    EXPECT_EQ(page->toasts,
              (std::vector<QString>{QStringLiteral("请先同意权限协议/需要同意权限与用户协议后才能登录"),
                                    QStringLiteral("请输入手机号"), QStringLiteral("请输入密码")}));
    EXPECT_EQ(callsOf("smsIdp", "loginWithPassword"), 0u);
}

}  // namespace
}  // namespace account::sign_in
