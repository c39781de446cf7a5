/*
 * Drives the invite code binding dialog in a real window against the test server, from the typed
 * code to the success notice. The tests type into the dialog's field and click its confirm button,
 * then wait on what the user would see and on the requests the server recorded. They cover refused
 * input, an opener that is destroyed while the answer is on its way, and the profile page that
 * opens the dialog and loses its entry afterwards. The dialog and the notice are looked up again
 * on each use, because both come and go during a test.
 */
#include "account/pages/me_page.h"
#include "app/dialogs/page_context.h"
#include "commerce/balance/views/invite_code_bind_slot.h"
#include "commerce/invites/install_invites.h"
#include "commerce/invites/invite_bind_status.h"
#include "commerce/invites/invite_code_bind_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/text_field.h"

#include "invites_fixture.h"

#include <gtest/gtest.h>

namespace invites_testing {
namespace {

using commerce::invites::InviteCodeBindDialog;

class InviteBindDialogTest : public InvitesTest {
protected:
    // The base must run first: it creates the invite model that receives the code here. The code
    // has no expiry and belongs to another author, so the signed-in user may bind it.
    void SetUp() override {
        InvitesTest::SetUp();
        commerce::invites::installInvites();
        invites->addCode(kOtherAuthor, QStringLiteral("ZHOU-PHYS"), nowMs - 2 * kDay, std::nullopt);
    }
    // The base goes first because it replaces the window's child, which removes the page while its
    // services are still registered. The empty registrations then keep this test's hooks from
    // reaching the next one.
    void TearDown() override {
        InvitesTest::TearDown();
        account::pages::registerMePageInviteServices({}, {});
        commerce::balance::registerInviteCodeBindDialog({});
    }

    // Null when no dialog is open, which the tests use to see that it has closed.
    InviteCodeBindDialog* bindDialog() { return host->findChild<InviteCodeBindDialog*>(); }
    platform::ui::Dialog* notice() {
        for (auto* dialog : host->findChildren<platform::ui::Dialog*>())
            if (dialog->titleLabel()->text() == QStringLiteral("邀请码绑定成功")) return dialog;
        return nullptr;
    }
    // Needs an open dialog, since the field is reached without a null check. A missing button is
    // recorded as a failure and does not stop the calling test.
    void enterAndConfirm(const QString& code) {
        bindDialog()->field()->setText(code);
        for (auto* button : bindDialog()->findChildren<platform::ui::Button*>())
            if (button->text() == QStringLiteral("确认")) return button->click();
        ADD_FAILURE() << "no 确认";
    }
    // Counts requests that reached the server, so 0 proves that input was refused locally.
    std::size_t bindCalls() { return server.requestsTo(QStringLiteral("user"), QStringLiteral("bindInviteCode")).size(); }
};

TEST_F(InviteBindDialogTest, ShowsBlankAndRefusedCodesUnderTheFieldThenClosesBeforeTheSuccessNotice) {
    ASSERT_TRUE(signInAuthor());
    auto* opener = show(new QWidget);
    platform::async::startDetached(commerce::invites::showInviteCodeBindDialog(opener));
    ASSERT_TRUE(waitUntil([&] { return bindDialog() != nullptr; }));
    // Fully shown first: the error line then has to make room by itself.
    ASSERT_TRUE(account_testing::waitForTransitions(*host));

    // Three spaces count as blank: the message appears at once, without waiting for an answer.
    enterAndConfirm(QStringLiteral("   "));
    EXPECT_TRUE(bindDialog()->errorLabel()->isVisibleTo(bindDialog()));
    EXPECT_EQ(bindDialog()->errorLabel()->text(), QStringLiteral("请输入邀请码"));
    // The dialog grew for the error line instead of squeezing the field.
    QTest::qWait(50);
    EXPECT_GE(bindDialog()->field()->height(), bindDialog()->field()->sizeHint().height());
    QTest::qWait(50);
    EXPECT_EQ(bindCalls(), 0u);

    enterAndConfirm(QStringLiteral("NOPE"));
    // The click starts the request synchronously, so the busy state can be checked before any
    // event runs.
    EXPECT_TRUE(bindDialog()->isBinding());
    ASSERT_TRUE(waitUntil([&] { return !bindDialog()->isBinding(); }, 20000));
    EXPECT_EQ(bindDialog()->errorLabel()->text(), QStringLiteral("邀请码无效或已过期"));
    renderWindow(QStringLiteral("invite_bind_dialog_error"));

    // Read before the binding, so that its invalidation is seen.
    ASSERT_TRUE(waitUntil([&] {
        // The answer must have arrived and be non-null before its flag is read; waiting for
        // canBind here gives the later alreadyBound something to change from.
        const auto status = container->read(commerce::invites::inviteBindStatusProvider);
        return status.hasValue() && status.value() && status.value()->canBind();
    }));
    enterAndConfirm(QStringLiteral(" ZHOU-PHYS "));
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }, 20000));
    // Checked without another wait: by the time the notice exists, the dialog must already be
    // gone.
    EXPECT_EQ(bindDialog(), nullptr);
    // The field held a space on both sides, but the request carries the bare code.
    EXPECT_EQ(server.requestsTo(QStringLiteral("user"), QStringLiteral("bindInviteCode")).back().args["inviteCode"], "ZHOU-PHYS");
    ASSERT_TRUE(waitUntil([&] {
        const auto status = container->read(commerce::invites::inviteBindStatusProvider);
        return status.hasValue() && status.value() && status.value()->alreadyBound();
    }));
    renderWindow(QStringLiteral("invite_bind_success"));
}

TEST_F(InviteBindDialogTest, NoSuccessNoticeWhenTheOpenerWentMeanwhile) {
    ASSERT_TRUE(signInAuthor());
    auto* opener = show(new QWidget);
    // A child widget serves as opener, so it can be deleted while the page around it stays.
    auto* inner = new QWidget(opener);
    platform::async::startDetached(commerce::invites::showInviteCodeBindDialog(inner));
    ASSERT_TRUE(waitUntil([&] { return bindDialog() != nullptr; }));
    // The answer waits, so that the opener can go first.
    server.on(QStringLiteral("user"), QStringLiteral("bindInviteCode"),
              testing_support::Response::json({{"__className__", "BindInviteCodeResult"}, {"success", true}})
                  .after(std::chrono::milliseconds(300)));
    enterAndConfirm(QStringLiteral("ZHOU-PHYS"));
    // Goes within the 300 ms that the scripted answer is held back, so the binding finishes with
    // no opener left.
    delete inner;
    ASSERT_TRUE(waitUntil([&] { return bindDialog() == nullptr; }, 20000));
    // Absence can't be waited for, so a late notice gets 200 ms to appear after the dialog has
    // closed.
    QTest::qWait(200);
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(InviteBindDialogTest, TheMePageDropsItsBindEntryRightAfterABinding) {
    ASSERT_TRUE(signInAuthor());
    auto* me = show(new account::pages::MePage(*container, std::make_shared<app::dialogs::WidgetPageContext>(host)));
    ASSERT_TRUE(waitUntil([&] { return me->entry(QStringLiteral("填写邀请码")) != nullptr; }, 20000));
    // Emitting the signal directly takes the page's own route to the dialog, through the services
    // registered in SetUp.
    emit me->entry(QStringLiteral("填写邀请码"))->clicked();
    ASSERT_TRUE(waitUntil([&] { return bindDialog() != nullptr; }));
    enterAndConfirm(QStringLiteral("ZHOU-PHYS"));
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }, 20000));
    // Behind the notice, the page has asked again: nothing left to bind.
    ASSERT_TRUE(waitUntil([&] { return me->entry(QStringLiteral("填写邀请码")) == nullptr; }, 20000));
    // The rebate entry must survive, which shows that one entry was dropped and not the whole
    // group.
    EXPECT_NE(me->entry(QStringLiteral("邀请返利")), nullptr);
}

}  // namespace
}  // namespace invites_testing
