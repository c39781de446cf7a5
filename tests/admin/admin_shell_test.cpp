/*
 * Checks which face the admin shell and the me page entry show while the operator status is
 * pending, granted, refused or failed. Tests sign a user in, show a widget, and then wait for
 * named widgets to become visible, because the status arrives from the test server in a later
 * turn. The answer is held in the container, so a change on the server shows only after a retry or
 * an invalidation. TearDown lets open requests finish before anything is dropped.
 */
#include "admin/install_admin_console.h"
#include "admin/shell/admin_home_page.h"
#include "admin/shell/admin_me_entry.h"
#include "admin/shell/admin_shell.h"
#include "admin/shell/admin_status.h"
#include "platform/ui/button.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "support/server/admin_model.h"

#include "../account/pages/pages_fixture.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// SetUp registers this id alone as an operator; kAuthorAuth can sign in just as well but has no
// right to the console.
const QString kOperatorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3388");
const QString kAuthorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

// The console's frame around a page, shown in a window like the run's,
// against the stand-in's operator list.
class AdminShellTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // Needs the model and server of the base, so it can only be built after PagesTest::SetUp.
        admins = std::make_unique<testing_support::AdminModel>(model);
        admins->install(server);
        admins->addOperator(kOperatorAuth);
    }
    // Gives requests still open up to two seconds to be answered. The result is ignored, as a
    // reply that never comes should cost time but not fail the test. The operator list, installed
    // into the server, is released last.
    void TearDown() override {
        (void)waitUntil([&] { return server.answersSent() >= server.requests().size(); }, 2000);
        PagesTest::TearDown();
        admins.reset();
    }

    void signInAs(const QString& token, const QString& authUserId, const QString& userId) {
        // The reference matters: a copy would leave the signed-in record without the new userId.
        // It is set before the state is settled.
        auto& user = signInUser(token, authUserId);
        user.userId = userId;
        settleUserState();
    }
    admin::AdminShell* showShell(QWidget* page, bool showHeader = true) {
        return show(new admin::AdminShell(*container, page, showHeader));
    }
    // Goes through all matches because widgets of the same name may be in the tree but hidden, and
    // findChild could return one of those. Gives null when none is visible, so a caller must
    // establish presence before it dereferences the result.
    template <class W = QWidget>
    W* visible(const QString& name) const {
        for (auto* widget : scope->findChildren<W*>(name))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    // Waits for a face that is still to come, while visible() looks just once. Use visible() for
    // absence, after something else has shown that the change is through.
    bool shows(const QString& name) {
        return waitUntil([&] { return visible(name) != nullptr; });
    }
    // The whole text has to match; a label that merely contains it does not count.
    [[nodiscard]] bool showsText(const QString& text) const {
        for (auto* label : scope->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }
    // `from` is the number of requests noted earlier. The result keeps order and repeats, as in
    // "adminStatus.getCurrentAdminStatus", so a list comparison also catches a second, needless
    // call.
    [[nodiscard]] QStringList callsSince(std::size_t from) const {
        QStringList calls;
        const auto& requests = server.requests();
        for (auto i = from; i < requests.size(); ++i)
            calls << requests[i].endpoint + QLatin1Char('.') + requests[i].method;
        return calls;
    }

    std::unique_ptr<testing_support::AdminModel> admins;
};

TEST_F(AdminShellTest, AnOperatorSeesTheConsoleWithTheRoutedPageAndItsHeader) {
    signInAs(QStringLiteral("tok-op"), kOperatorAuth, QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088"));
    auto* page = new admin::AdminHomePage(QStringLiteral("管理首页"));
    scope->resize(960, 760);
    auto* shell = showShell(page);

    // The page appears only once the status has come back, so it is waited for; the header and
    // notice can then be checked at once.
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    EXPECT_TRUE(visible(QStringLiteral("admin-shell-header")));
    EXPECT_FALSE(visible(QStringLiteral("admin-no-permission")));
    account_pages_testing::render(*scope, QStringLiteral("admin_home"));

    // The crash detail draws its own header.
    shell->setShowHeader(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(visible(QStringLiteral("admin-shell-header")));
    EXPECT_TRUE(page->isVisible());
    shell->setShowHeader(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible(QStringLiteral("admin-shell-header")));
}

// The server is the gate: a signed-in user who is no operator never gets the
// routed page, and the visit asks nothing but the status.
TEST_F(AdminShellTest, ANonOperatorGetsNoPermissionAndOnlyTheStatusCall) {
    signInAs(QStringLiteral("tok-author"), kAuthorAuth, QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8"));
    // Counted after signing in, so that requests made by the sign-in stay out of the comparison
    // below.
    const auto before = server.requests().size();
    auto* page = new QWidget;
    showShell(page, false);

    ASSERT_TRUE(shows(QStringLiteral("admin-no-permission")));
    EXPECT_TRUE(showsText(QStringLiteral("无管理员权限")));
    EXPECT_FALSE(page->isVisible());
    // Its own header, whatever the router said.
    EXPECT_TRUE(visible(QStringLiteral("admin-shell-header")));
    // A call that should not happen can't be waited for, so a fixed pause gives a stray one time
    // to be recorded.
    QTest::qWait(50);
    EXPECT_EQ(callsSince(before), QStringList{QStringLiteral("adminStatus.getCurrentAdminStatus")});
    account_pages_testing::render(*scope, QStringLiteral("admin_no_permission"));

    // However wide the window, every label of the notice gets the height
    // its wrapped text needs.
    for (const int width : {480, 960, 1280, 1600}) {
        scope->resize(width, 800);
        QCoreApplication::processEvents();
        for (auto* label : visible(QStringLiteral("admin-no-permission"))->findChildren<QLabel*>()) {
            // Hidden or empty labels have no text to cut off, and their height says nothing.
            if (!label->isVisible() || label->text().isEmpty()) continue;
            // The need is asked for the width the label really got, since narrower text wraps into
            // more lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << width << " px: " << label->text().toStdString() << " is " << label->width() << " wide";
        }
    }
}

// Until the server has said, the shell shows its skeleton under its own
// header and keeps the routed page hidden.
TEST_F(AdminShellTest, TheQuestionOnItsWayShowsTheSkeleton) {
    signInAs(QStringLiteral("tok-op"), kOperatorAuth, QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088"));
    // The handler holds a reference to this local vector, and TearDown waits for every request to
    // be answered, so whatever is held must be replied to before the test ends.
    std::vector<testing_support::TestServer::Reply> held;
    server.onDeferred(QStringLiteral("adminStatus"), QStringLiteral("getCurrentAdminStatus"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    auto* page = new QWidget;
    scope->resize(960, 760);
    showShell(page, false);
    // Exactly one request may be out; held[0] below depends on it.
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    ASSERT_TRUE(shows(QStringLiteral("admin-shell-skeleton")));
    EXPECT_TRUE(visible(QStringLiteral("admin-shell-header")));
    EXPECT_FALSE(page->isVisible());
    account_pages_testing::render(*scope, QStringLiteral("admin_shell_loading"));
    // Ends the wait with a failure, which shows that the skeleton gives way as soon as any answer
    // is in.
    held[0](testing_support::Response::empty(500));
    EXPECT_TRUE(shows(QStringLiteral("admin-status-error")));
}

TEST_F(AdminShellTest, AFailedQuestionShowsTheFailureAndRetryAsksAgain) {
    signInAs(QStringLiteral("tok-op"), kOperatorAuth, QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088"));
    // Replaces the handler that SetUp installed, so the first question fails although the user is
    // an operator.
    server.endpoints().adminStatus.getCurrentAdminStatus = [](const testing_support::RecordedRequest&) {
        return testing_support::Response::empty(500);
    };
    auto* page = new QWidget;
    showShell(page);

    ASSERT_TRUE(shows(QStringLiteral("admin-status-error")));
    EXPECT_TRUE(showsText(QStringLiteral("权限状态加载失败")));
    EXPECT_FALSE(page->isVisible());
    account_pages_testing::render(*scope, QStringLiteral("admin_status_error"));

    // Puts the operator list's own handler back, so the retry gets a real answer.
    admins->install(server);
    QTest::mouseClick(visible<platform::ui::Button>(QStringLiteral("admin-status-retry")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    EXPECT_FALSE(visible(QStringLiteral("admin-status-error")));
}

// The status is held: an operator who loses the right keeps the held answer
// until the question is asked again (here by the auth gate's hook), and then
// sees "无管理员权限".
TEST_F(AdminShellTest, AskingAgainAfterTheRightIsGoneClosesTheConsole) {
    signInAs(QStringLiteral("tok-op"), kOperatorAuth, QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088"));
    auto* page = new QWidget;
    showShell(page);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));

    // Changes the server's list only; the shell goes on showing the page until the next line.
    admins->removeOperator(kOperatorAuth);
    // No new shell is built: the one on screen has to notice the dropped answer, ask again and
    // change its face.
    container->invalidate(admin::adminStatusProvider);
    ASSERT_TRUE(shows(QStringLiteral("admin-no-permission")));
    EXPECT_FALSE(page->isVisible());
}

// The me page's way in shows for an operator only, and goes to "/admin".
TEST_F(AdminShellTest, TheMePageEntryShowsForOperatorsOnly) {
    struct Case {
        QString token, auth, user;
        bool shown;
    };
    // The refused user comes first, so the second round also proves that a stale "no" does not
    // stick.
    for (const Case& c : {Case{QStringLiteral("tok-author"), kAuthorAuth,
                               QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8"), false},
                          Case{QStringLiteral("tok-op"), kOperatorAuth,
                               QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088"), true}}) {
        signInAs(c.token, c.auth, c.user);
        // Both rounds share one container, which may still hold the previous user's answer.
        container->invalidate(admin::adminStatusProvider);
        QStringList went;
        // The box is already visible when the entry is added. Qt keeps such a late child hidden
        // until it is shown explicitly, so a visible entry has shown itself.
        auto* box = show(new QWidget);
        auto* entry = new admin::AdminMeEntry(*container, [&went](const QString& path) { went << path; }, box);
        // Waits for the answer, not for the entry, because for the author nothing would ever
        // appear.
        ASSERT_TRUE(waitUntil([&] { return !container->read(admin::adminStatusProvider).isLoading(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(entry->isVisible(), c.shown) << c.token.toStdString();
        if (c.shown) {
            QTest::mouseClick(entry, Qt::LeftButton);
            EXPECT_EQ(went, QStringList{QStringLiteral("/admin")});
        }
        // The me page opened again: the answer is held, and the entry goes
        // into the page's tile group, which must not show it by itself.
        auto* group = new platform::ui::TileGroup(box);
        group->addCustomTile(new admin::AdminMeEntry(*container, [](const QString&) {}));
        // Showing a parent also shows the children that were not hidden explicitly, so an entry
        // that merely had not been shown yet would turn up here for the author.
        group->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(group->findChild<admin::AdminMeEntry*>()->isVisible(), c.shown) << c.token.toStdString();
    }
}

TEST(AdminHomeEntries, ListTheEightToolsInTheirOrder) {
    QStringList paths;
    for (const auto& entry : admin::adminHomeEntries()) paths << entry.path;
    // One comparison of whole lists fails on a missing, added or moved tool alike.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/admin/export-lock"), QStringLiteral("/admin/crash"),
                                  QStringLiteral("/admin/help-topic-video"), QStringLiteral("/admin/ai-prompt-debug"),
                                  QStringLiteral("/admin/demo-spectrum-seed"), QStringLiteral("/admin/review-demo-seed"),
                                  QStringLiteral("/admin/user-balance-credit"), QStringLiteral("/admin/growth")}));
}

}  // namespace
