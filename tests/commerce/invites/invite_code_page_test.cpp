/*
 * Exercises the invite code management page with its controller against the invite model of the
 * test server. Each test signs in, opens the page and waits until the controller is no longer
 * loading, then reads labels, clicks buttons and checks the requests, toasts and clipboard that
 * follow. The page replaces its content when its state changes, so widgets found before a reload
 * must be looked up again after it. Codes and bindings are seeded before the page opens, because
 * the page takes them from the server's answers.
 */
#include "commerce/invites/invite_code_page_state.h"
#include "community/invite_code_management_page.h"
#include "community/invite_views.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include "invites_fixture.h"

#include <gtest/gtest.h>

namespace invites_testing {
namespace {

using community::InviteCodeManagementPage;

// Adds an in-memory clipboard to the invites fixture, so copies can be read back without touching
// the system's.
class InviteCodePageTest : public InvitesTest {
protected:
    void SetUp() override {
        InvitesTest::SetUp();
        platform::richtext::setClipboardBridge(&clipboard);
    }
    // The bridge is a plain pointer to a member of this fixture, so it has to be cleared before
    // the fixture is destroyed. The page goes first, in the base's teardown.
    void TearDown() override {
        InvitesTest::TearDown();
        platform::richtext::setClipboardBridge(nullptr);
    }

    // The author's living code (older) and a newer expired one, two friends
    // bound, one rebated.
    void seedCodes() {
        // Seeding order matters: this code is the first and LINXUE-AUTUMN the second, and the
        // deletion test expects id 2 for the latter.
        invites->addCode(account_testing::kUserA, QStringLiteral("LINXUE2025"), nowMs - 30 * kDay, std::nullopt);
        // Created 9 days ago and expired one day ago: newer than the other code, yet no longer
        // usable.
        invites->addCode(account_testing::kUserA, QStringLiteral("LINXUE-AUTUMN"), nowMs - 9 * kDay, nowMs - kDay);
        auto& friendA = model.addAuthUser(QStringLiteral("tok-f1"), QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"));
        friendA.userName = QStringLiteral("王子涵");
        ASSERT_TRUE(invites->seedBinding(friendA.authUserId, QStringLiteral("LINXUE2025"), nowMs - 5 * kDay));
        // No user is added for this id, so the page has no name to show for the second friend.
        ASSERT_TRUE(invites->seedBinding(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002"), QStringLiteral("LINXUE2025"),
                                         nowMs - 2 * kDay));
        invites->seedRebate(friendA.authUserId, 45, nowMs - 4 * kDay);
    }
    // Returns before the first answers arrive, which lets a test look at the skeletons; call
    // loaded() before reading any data. The tall window leaves room for the page's sections.
    InviteCodeManagementPage* open() {
        auto* page = show(new InviteCodeManagementPage(*container));
        scope->resize(480, 1100);
        return page;
    }
    // Waits for loading to end, whether it ended well or not; the failure test relies on that.
    bool loaded(InviteCodeManagementPage* page) {
        return waitUntil([page] { return !page->controller()->state().loading; }, 20000);
    }
    // Collects hidden labels too, so a match proves that the text exists and not that it can be
    // seen.
    static QStringList texts(QWidget* in) {
        QStringList all;
        for (auto* label : in->findChildren<QLabel*>()) all << label->text();
        return all;
    }
    // Skips buttons that are hidden within their window, and returns null when none matches, so a
    // test can also assert that a button is absent.
    static platform::ui::Button* button(QWidget* in, const QString& text) {
        for (auto* candidate : in->findChildren<platform::ui::Button*>())
            if (candidate->text() == text && candidate->isVisibleTo(in->window())) return candidate;
        return nullptr;
    }
    // Null once the dialog is gone, which the tests wait for after a cancel.
    platform::ui::Dialog* dialogTitled(const QString& title) {
        for (auto* dialog : host->findChildren<platform::ui::Dialog*>())
            if (dialog->titleLabel()->text() == title) return dialog;
        return nullptr;
    }
    std::size_t callsTo(const char* method) { return server.requestsTo(QStringLiteral("user"), QString::fromLatin1(method)).size(); }

    platform::richtext::MemoryClipboardBridge clipboard;
};

TEST_F(InviteCodePageTest, ShowsTheSkeletonFirstThenTheCurrentCodeStatisticsAndEveryCode) {
    seedCodes();
    ASSERT_TRUE(signInAuthor());
    auto* page = open();
    // Checked right after opening, before the event loop has delivered any answer.
    EXPECT_NE(page->content()->findChild<community::InviteCodeHeroSkeleton*>(), nullptr);
    EXPECT_NE(page->content()->findChild<community::InviteStatsSkeleton*>(), nullptr);
    renderWindow(QStringLiteral("invite_page_first_load"));
    ASSERT_TRUE(loaded(page));

    auto* card = page->content()->findChild<community::MyInviteCodeCard*>();
    ASSERT_NE(card, nullptr);
    // The newer code has expired: the older living one is the current code.
    EXPECT_TRUE(texts(card).contains(QStringLiteral("LINXUE2025")));
    const auto shown = texts(page->content());
    // Two friends are bound but one has brought a rebate, so the count of active friends is 1.
    EXPECT_TRUE(shown.contains(QStringLiteral("1 人")));
    EXPECT_TRUE(shown.contains(QStringLiteral("45 积分")));
    EXPECT_TRUE(shown.contains(QStringLiteral("王子涵")));
    // The friend without a user record appears under the placeholder name.
    EXPECT_TRUE(shown.contains(QStringLiteral("未命名用户")));
    auto* panel = page->content()->findChild<community::MoreInviteCodesPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->toggle();
    // The panel opens with an animation; a share of 1.0 means fully open, so the picture below
    // doesn't catch it halfway.
    ASSERT_TRUE(waitUntil([panel] { return panel->openShare() >= 1.0; }));
    const auto listed = texts(panel);
    EXPECT_TRUE(listed.contains(QStringLiteral("已过期")));
    EXPECT_TRUE(listed.contains(QStringLiteral("有效")));
    renderWindow(QStringLiteral("invite_page_codes_open"));

    ASSERT_NE(button(card, QStringLiteral("复制码")), nullptr);
    button(card, QStringLiteral("复制码"))->click();
    // Waiting for the toast first gives the copy time to finish before the clipboard is read.
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已复制邀请码")); }));
    EXPECT_EQ(clipboard.contents.text, QStringLiteral("LINXUE2025"));
    button(card, QStringLiteral("复制邀请话术"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已复制邀请话术")); }));
    EXPECT_EQ(clipboard.contents.text, QStringLiteral("我在用「途衡」做题谱教学，用我的邀请码 LINXUE2025 注册"));
}

TEST_F(InviteCodePageTest, CreatingSendsANullExpiryAndReloadsBothListsBeforeItsToast) {
    ASSERT_TRUE(signInAuthor());
    auto* page = open();
    ASSERT_TRUE(loaded(page));
    // No codes: the card offers only "生成邀请码", and there is no code panel.
    auto* card = page->content()->findChild<community::MyInviteCodeCard*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(button(card, QStringLiteral("复制码")), nullptr);
    EXPECT_EQ(page->content()->findChild<community::MoreInviteCodesPanel*>(), nullptr);
    renderWindow(QStringLiteral("invite_page_no_codes"));
    // Without a current code the copies do nothing.
    (void)awaitValue([](commerce::invites::InviteCodePageController* c) -> QCoro::Task<bool> {
        co_await c->copyCurrentCode();
        co_await c->copySharePitch();
        co_return true;
    }(page->controller()));
    EXPECT_FALSE(clipboard.contents.text.has_value());
    // The write count also rules out a write of empty contents, which a look at the text alone
    // could miss.
    EXPECT_EQ(clipboard.writeCount(), 0);

    button(card, QStringLiteral("生成邀请码"))->click();
    // Loading is set within the click itself, before the request is answered.
    EXPECT_TRUE(page->controller()->state().loading);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("邀请码已生成")); }, 20000));
    const auto created = server.requestsTo(QStringLiteral("user"), QStringLiteral("createInviteCode"));
    ASSERT_EQ(created.size(), 1u);
    // The key has to be present with a null value; reading a missing key would not show the
    // difference.
    ASSERT_TRUE(created[0].args.contains("expiredAt"));
    EXPECT_TRUE(created[0].args["expiredAt"].is_null());
    // One call from opening the page and one from the reload after creating. Both are counted as
    // soon as the toast is seen, so the reload has to be requested before the toast.
    EXPECT_EQ(callsTo("getMyInviteCodes"), 2u);
    EXPECT_EQ(callsTo("getInviteStats"), 2u);
    ASSERT_TRUE(loaded(page));
    ASSERT_EQ(page->controller()->state().codes.size(), 1u);
    // The model generates the code's text, so the expected value is read from the model.
    EXPECT_EQ(page->controller()->currentCode(), invites->codes().back().code);
    EXPECT_NE(page->content()->findChild<community::MoreInviteCodesPanel*>(), nullptr);
}

TEST_F(InviteCodePageTest, DeletingAsksFirstAndCancellingCallsNothing) {
    seedCodes();
    ASSERT_TRUE(signInAuthor());
    auto* page = open();
    ASSERT_TRUE(loaded(page));
    auto* panel = page->content()->findChild<community::MoreInviteCodesPanel*>();
    panel->toggle();
    ASSERT_TRUE(waitUntil([panel] { return panel->openShare() >= 1.0; }));
    // Finds the panel afresh on each call, since a rebuild may have replaced the one found
    // earlier. The first delete button belongs to the first listed code.
    const auto deleteFirst = [&] {
        auto* current = page->content()->findChild<community::MoreInviteCodesPanel*>();
        current->findChildren<platform::ui::Button*>(QStringLiteral("invite-code-delete")).front()->click();
    };
    deleteFirst();
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(QStringLiteral("删除邀请码")) != nullptr; }));
    renderWindow(QStringLiteral("invite_page_delete_confirm"));
    button(dialogTitled(QStringLiteral("删除邀请码")), QStringLiteral("取消"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(QStringLiteral("删除邀请码")) == nullptr; }));
    // Gives a request sent by mistake time to reach the server before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(callsTo("deleteInviteCode"), 0u);

    // Asking again after the cancel shows that the refusal left the page usable.
    deleteFirst();
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(QStringLiteral("删除邀请码")) != nullptr; }));
    button(dialogTitled(QStringLiteral("删除邀请码")), QStringLiteral("确定"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("邀请码已删除")); }, 20000));
    const auto deleted = server.requestsTo(QStringLiteral("user"), QStringLiteral("deleteInviteCode"));
    // Exactly one request over both rounds, so the cancelled one did not get through later.
    ASSERT_EQ(deleted.size(), 1u);
    // The list is the server's, newest first: the expired code went.
    EXPECT_EQ(deleted[0].args["inviteCodeId"], 2);
    ASSERT_TRUE(loaded(page));
    ASSERT_EQ(page->controller()->state().codes.size(), 1u);
    // The open panel stays open across the rebuild.
    EXPECT_TRUE(page->content()->findChild<community::MoreInviteCodesPanel*>()->isExpanded());
}

TEST_F(InviteCodePageTest, FailedLoadsShowTheirPlaceholdersAndARetryLoadsAgain) {
    seedCodes();
    ASSERT_TRUE(signInAuthor());
    // Shared with the scripts, which may answer after the test's body.
    const auto failing = std::make_shared<bool>(true);
    // Wraps a real handler so that one flag switches between failure and the true answer. The flag
    // and the handler are captured by value, because the script outlives this helper's call.
    const auto failWhile = [&](const char* method, testing_support::TestServer::Handler real) {
        server.on(QStringLiteral("user"), QString::fromLatin1(method), [failing, real](const auto& request) {
            if (*failing) return testing_support::Response::error(500, QStringLiteral("ServerException"), {{"message", "down"}});
            return real(request);
        });
    };
    // The real endpoint is handed over before the script for its method is set, so the wrapper can
    // still pass requests on to it.
    failWhile("getMyInviteCodes", server.endpoints().user.getMyInviteCodes);
    failWhile("getInviteStats", server.endpoints().user.getInviteStats);
    auto* page = open();
    ASSERT_TRUE(loaded(page));
    auto* codesError = page->content()->findChild<community::LoadErrorPlaceholder*>(QStringLiteral("invite_codes_error_placeholder"));
    ASSERT_NE(codesError, nullptr);
    EXPECT_NE(page->content()->findChild<community::LoadErrorPlaceholder*>(QStringLiteral("invite_stats_error_placeholder")), nullptr);
    EXPECT_TRUE(texts(page->content()).contains(QStringLiteral("邀请码加载失败")));
    EXPECT_TRUE(texts(page->content()).contains(QStringLiteral("邀请数据加载失败")));
    // A failed list must not look like an empty or loaded one: no code panel appears beside the
    // placeholder.
    EXPECT_EQ(page->content()->findChild<community::MoreInviteCodesPanel*>(), nullptr);
    renderWindow(QStringLiteral("invite_page_errors"));

    *failing = false;
    button(codesError, QStringLiteral("重试"))->click();
    // The card can only come from a new answer, as the failed load showed the placeholder in its
    // place.
    ASSERT_TRUE(waitUntil([&] { return page->content()->findChild<community::MyInviteCodeCard*>() != nullptr; }, 20000));
    EXPECT_FALSE(page->controller()->state().codesFailed);
    // The statistics wait for their own retry.
    EXPECT_NE(page->content()->findChild<community::LoadErrorPlaceholder*>(QStringLiteral("invite_stats_error_placeholder")), nullptr);
}

}  // namespace
}  // namespace invites_testing
