/*
 * Drives the account sheet and its actions in two ways: by clicks in a real window with an overlay
 * host, and by awaiting an action with a FakePageContext that records pops, toasts and locations.
 * Sheet tests sign in first, because the entries depend on the user's role, and register services
 * before opening the sheet that uses them. The privacy policy test needs no window; it replaces
 * the process's URL opener and looks at what reaches it.
 */
#include "account/pages/me_page.h"
#include "account/pages/open_teacher_identity.h"
#include "account/pages/user_type_providers.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "account/pages/me_page_dialogs.h"
#include "account/pages/privacy_policy_browser.h"
#include "account/pages/sign_out_from_me_page.h"
#include "app/root/app_key_provider.h"
#include "platform/native/url_launcher.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/label.h"

#include "fake_page_context.h"
#include "pages_fixture.h"
#include "../transitions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace account::pages {
namespace {

using account_pages_testing::FakePageContext;
using account_pages_testing::render;
using account_testing::awaitTask;

TEST(OpenPrivacyPolicyInBrowser, OpensOnlyTheCheckedAddress) {
    std::vector<QUrl> opened;
    platform::native::setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::optional<QString> policy;
        std::optional<QString> support;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral("https://example.com/privacy"), std::nullopt, QStringLiteral("https://example.com/privacy")},
        {QStringLiteral("privacy.html"), QStringLiteral("https://example.com/help/"),
         QStringLiteral("https://example.com/help/privacy.html")},
        {QStringLiteral("privacy.html"), std::nullopt, std::nullopt},
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("https://example.com/"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt, std::nullopt},
        {QStringLiteral("x"), QStringLiteral("file:///tmp/"), std::nullopt},
    };
    for (const auto& c : cases) {
        // The opener writes to this one list for each case, so it must be empty before the next
        // call.
        opened.clear();
        app::config::AppConfig config;
        config.privacyPolicyUrl = c.policy;
        config.supportUrl = c.support;
        // The failure text dereferences the policy, so a case added here needs one.
        EXPECT_EQ(openPrivacyPolicyInBrowser(config), c.expected.has_value()) << c.policy->toStdString();
        if (c.expected) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].toString(), *c.expected);
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    // A launcher that declines reports false.
    platform::native::setUrlOpener([](const QUrl&) { return false; });
    app::config::AppConfig config;
    config.privacyPolicyUrl = QStringLiteral("https://example.com/privacy");
    EXPECT_FALSE(openPrivacyPolicyInBrowser(config));
    // The opener is set outside any object of this test, so it is cleared to keep the stub from
    // answering in later tests.
    platform::native::setUrlOpener({});
}

class MePageTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        caller = show(new QWidget);
    }
    void TearDown() override {
        // The sheet's opener ends only once the sheet is gone.
        for (auto* route : host->modalRoutes()) route->close();
        waitUntil([&] { return host->modalCount() == 0; });
        settleUserState();
        // The registered services outlast the fixture; an empty set keeps one test's balance and
        // invite answers out of the next.
        registerMePageServices({});
        PagesTest::TearDown();
    }
    MePage* openSheet() {
        platform::async::startDetached(showMePage(caller, *container), QStringLiteral("showMePage"));
        waitUntil([&] { return host->findChild<MePage*>() != nullptr; });
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so can't
        // be used in a function that returns one.
        EXPECT_TRUE(account_testing::waitForTransitions(*host));
        return host->findChild<MePage*>();
    }
    // Signs in a user whose record has the reader's or the author's role.
    bool signInWithRecord(bool author) {
        auto& user = signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
        // The conditional picks the member to assign to, so exactly one of the two ids is set and
        // the other stays as the model made it.
        user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        (author ? user.authorId : user.viewerId) = QStringLiteral("55555555-5555-4555-8555-555555555555");
        // signInUser has already waited for the state to read this user, before the ids above were
        // set. Without a new read the sheet would show the entries of a user without a role.
        container->invalidate(userStateProvider);
        return waitUntil([&] {
            const auto s = container->read(userStateProvider);
            // There are two levels to check: the pointer is null while there is no value, and the
            // value itself is empty for a signed-in user without a record.
            return s.valueOrNull() && *s.valueOrNull();
        });
    }
    QWidget* caller = nullptr;
};

TEST_F(MePageTest, AReaderSeesTheTeacherIdentityAndNoAuthorEntries) {
    ASSERT_TRUE(signInWithRecord(/*author=*/false));
    auto* page = openSheet();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->entry(QStringLiteral("开通教师身份")));
    EXPECT_FALSE(page->entry(QStringLiteral("付费充值")));
    EXPECT_FALSE(page->entry(QStringLiteral("邀请返利")));
    EXPECT_FALSE(page->entry(QStringLiteral("使用思路")));
    EXPECT_TRUE(page->entry(QStringLiteral("设置")));
    render(*scope, QStringLiteral("account_me_sheet_reader"));
}

TEST_F(MePageTest, AReaderAddsTheTeacherIdentityAfterTheSheetCloses) {
    ASSERT_TRUE(signInWithRecord(/*author=*/false));
    auto* page = openSheet();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->entry(QStringLiteral("开通教师身份")), Qt::LeftButton);
    // The sheet is still open below the question, so two modals are expected and the top one is
    // the question.
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 2; }));
    auto* question = qobject_cast<platform::ui::Dialog*>(host->topModal()->content());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("开通教师身份"));
    ASSERT_TRUE(account_testing::waitForTransitions(*host));
    render(*scope, QStringLiteral("account_teacher_identity_question"));
    platform::ui::Button* confirm = nullptr;
    for (auto* button : question->findChildren<platform::ui::Button*>())
        if (button->text() == QStringLiteral("立即开通")) confirm = button;
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已开通教师身份")); }));
    EXPECT_TRUE(toastDescriptions().contains(QStringLiteral("读者身份仍保留")));
    // The identity is added through the same addUser call as a registration, but the birth date
    // goes as null.
    ASSERT_EQ(model.addUserCalls().size(), 1u);
    EXPECT_EQ(model.addUserCalls()[0]["isAuthor"], true);
    EXPECT_TRUE(model.addUserCalls()[0]["selfReportedBirthDate"].is_null());
    EXPECT_TRUE(container->read(isAuthorProvider));
    // Confirming takes away the question and also the sheet below it.
    EXPECT_TRUE(waitUntil([&] { return host->modalCount() == 0; }));
}

TEST_F(MePageTest, AFailedTeacherIdentityKeepsTheReadersView) {
    ASSERT_TRUE(signInWithRecord(/*author=*/false));
    // Only addUser is made to fail, and only after the sign-in, so the record is already loaded
    // when the refusal arrives.
    server.on(QStringLiteral("user"), QStringLiteral("addUser"),
              testing_support::Response::error(400, QStringLiteral("ServerException"),
                                               {{"message", "暂不可开通"}, {"errorType", "InvalidOperationError"}}));
    // Two fakes keep the roles apart: the sheet is the one popped, and the toast has to appear on
    // the other, which is still there once the sheet has gone.
    auto sheet = std::make_shared<FakePageContext>();
    auto toasts = std::make_shared<FakePageContext>();
    const auto before = container->read(userStateProvider);
    awaitTask(addTeacherIdentity(sheet, *container, toasts, 1));
    EXPECT_EQ(sheet->pops, 1);
    // Comparing the whole list also proves that there was a single toast; the server's message
    // becomes its description.
    EXPECT_EQ(toasts->toasts, QStringList{QStringLiteral("开通失败")});
    EXPECT_EQ(toasts->descriptions, QStringList{QStringLiteral("暂不可开通")});
    EXPECT_FALSE(container->read(isAuthorProvider));
    const auto after = container->read(userStateProvider);
    ASSERT_TRUE(after.valueOrNull() && *after.valueOrNull());
    EXPECT_FALSE((*after.valueOrNull())->authorId().has_value());
}

TEST_F(MePageTest, AnAuthorSeesBalanceAndInviteOnlyWhileBindable) {
    // Both services are coroutines without captures, so they don't depend on how long the lambda
    // objects live.
    registerMePageServices({.authorBalance = [](platform::state::Container&) -> QCoro::Task<std::optional<AuthorBalanceView>> {
                                co_return AuthorBalanceView{QStringLiteral("120.5"), QStringLiteral("100"), QStringLiteral("20.5")};
                            },
                            .canBindInvite = [](platform::state::Container&) -> QCoro::Task<bool> { co_return true; }});
    ASSERT_TRUE(signInWithRecord(/*author=*/true));
    auto* page = openSheet();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->entry(QStringLiteral("开通教师身份")));
    ASSERT_TRUE(page->entry(QStringLiteral("付费充值")));
    // The recharge entry is there as soon as the sheet is, but the invite entry depends on the
    // answer of an asynchronous service and has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return page->entry(QStringLiteral("填写邀请码")) != nullptr; }));
    bool balanceShown = false;
    // Of the three amounts given above, the entry has to show the first, 120.5, and not 100 or
    // 20.5.
    for (auto* label : page->entry(QStringLiteral("付费充值"))->findChildren<platform::ui::Label*>())
        balanceShown = balanceShown || label->text() == QStringLiteral("余额：120.5");
    EXPECT_TRUE(balanceShown);
    EXPECT_TRUE(page->entry(QStringLiteral("使用思路")));
    render(*scope, QStringLiteral("account_me_sheet_author"));

    // Without the invitation part, "填写邀请码" stays hidden.
    host->topModal()->close();
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 0; }));
    // The services are replaced only after the first sheet has gone, because openSheet() returns
    // the first MePage it finds and would otherwise find the old one.
    registerMePageServices({});
    page = openSheet();
    EXPECT_FALSE(page->entry(QStringLiteral("填写邀请码")));
    EXPECT_TRUE(page->entry(QStringLiteral("付费充值")));
}

TEST_F(MePageTest, SignOutFromTheSheetClosesDialogAndSheetAndOpensTheSmsStep) {
    signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
    auto* page = openSheet();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->entry(QStringLiteral("退出登录")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 2; }));
    ASSERT_TRUE(account_testing::waitForTransitions(*host));
    render(*scope, QStringLiteral("account_me_sign_out_dialog"));
    // The key is read before the confirmation because the sign-out has to change it; the
    // comparison below needs the earlier value.
    const auto keyBefore = container->read(app::root::appKeyProvider);
    auto* confirm = host->topModal()->content()->findChild<QWidget*>(QStringLiteral("sign-out-confirm"));
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The dialog, then the sheet close; the session ends on this device.
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 0; }));
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_NE(container->read(app::root::appKeyProvider), keyBefore);

    // Where it goes, seen through the dialog's context.
    signInUser(QStringLiteral("tok-b"), account_testing::kUserB);
    // The first sign-out ended the session, hence the second user. This window has no router in
    // it, so the address can be seen only in the fake, which also counts the two pops, one for the
    // dialog and one for the sheet.
    auto dialog = std::make_shared<FakePageContext>();
    awaitTask(signOutFromMePage(*container, dialog));
    EXPECT_EQ(dialog->wentTo, QStringList{QStringLiteral("/phone-auth?step=sms")});
    EXPECT_EQ(dialog->pops, 2);
    settleUserState();
}

}  // namespace
}  // namespace account::pages
