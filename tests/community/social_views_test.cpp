// The social views against the stand-in's social models: the social page's
// two tabs, the friend requests page, the add-contact sheet, the banners,
// and the notification dates in two time zones.
#include "account/user_state.h"
#include "community/add_contact_page.h"
#include "community/contact_event_banners.h"
#include "community/friend_requests_page.h"
#include "app/dialogs/page_context.h"
#include "community/feedback/feedback_case_detail.h"
#include "community/feedback/my_feedback_cases.h"
#include "community/home/home_hooks.h"
#include "community/install_community.h"
#include "community/invite_views.h"
#include "community/notification_grouping.h"
#include "community/notification_list_view.h"
#include "community/notifications_page.h"
#include "community/social/add_contact.h"
#include "community/social/notification_list.h"
#include "community/social/request_notifier.h"
#include "community/social_contacts_tab.h"
#include "community/social_page.h"
#include "account/pages/user_type_providers.h"
#include "community/home/signed_home_page_index.h"
#include "learning/page/learning_access.h"
#include "platform/ui/list_tile.h"
#include "platform/async/unawaited.h"
#include "platform/ui/accordion.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/swipe_row.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toaster.h"
#include "support/server/access_request_model.h"
#include "support/server/feedback_model.h"
#include "support/server/notification_model.h"
#include "support/server/social_model.h"

#include "../account/pages/pages_fixture.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace community {
namespace {

using account_pages_testing::render;

const QString kAuthorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString kAuthorUser = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
const QString kReaderUser = QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8");
const QString kPlainUser = QStringLiteral("6ba7b81e-9dad-41d1-80b4-00c04fd430c8");
const QString kSecondAuthor = QStringLiteral("6ba7b81a-9dad-41d1-80b4-00c04fd430c8");

// Gathers text from Label widgets at whatever depth below root. isVisibleTo(root) ignores whether
// root or its parents are shown, but drops a label that is hidden itself or sits in a hidden part,
// so a text kept in a hidden widget does not count as shown.
QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const auto* label : root->findChildren<platform::ui::Label*>())
        if (label->isVisibleTo(root)) texts << label->text();
    return texts;
}

// Several buttons may carry the same object name, for instance one per row, and hidden ones stay
// findable through findChildren. The filter makes the count and front() of the result speak of
// what the user could click.
QList<QAbstractButton*> visibleButtons(const QWidget* root, const QString& name) {
    QList<QAbstractButton*> shown;
    for (auto* button : root->findChildren<QAbstractButton*>(name))
        if (button->isVisibleTo(root)) shown << button;
    return shown;
}

// Names the picture after the theme it was rendered in. Just the exact value "dark" gives "-dark";
// an unset variable or another value falls to "-light", so the two runs write to different names.
QString themeSuffix() {
    return qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark") ? QStringLiteral("-dark")
                                                                                : QStringLiteral("-light");
}

// Puts three server models on top of the signed-in page fixture: notifications, social contacts
// and access requests. They share the base fixture's model of users, so a change to a user record
// is seen through each of them, while the pages under test reach them through the server they are
// installed on.
class SocialViewsTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The order is fixed by the constructors: the social model is built from the notification
        // model, and the access model from both. The base SetUp has to run first because it
        // readies model and server.
        notifications = std::make_unique<testing_support::NotificationModel>(model);
        social = std::make_unique<testing_support::SocialModel>(model, *notifications);
        access = std::make_unique<testing_support::AccessRequestModel>(model, *social, *notifications);
        notifications->install(server);
        social->install(server);
        access->install(server);
        // The phone numbers matter beyond being distinct: the add-contact test finds this reader
        // by searching for 13800000001.
        addUser("tok-reader", "3f2504e0-4f89-41d3-9a0c-0305e82c3302", kReaderUser, "读者小周", false, "13800000001");
        addUser("tok-plain", "3f2504e0-4f89-41d3-9a0c-0305e82c3308", kPlainUser, "普通用户小陈", false, "13800000007");
        addUser("tok-second", "3f2504e0-4f89-41d3-9a0c-0305e82c3306", kSecondAuthor, "周老师", true, "13800000005");
        // addUser gives each user either an author id or a viewer id. Taking the viewer id away
        // leaves one user with neither, which the contacts tab needs to show two contacts whose
        // manage buttons differ.
        model.userOfToken(QStringLiteral("tok-plain"))->viewerId.reset();
    }
    // The base fixture is taken down while the three models still exist, since its server has
    // their handlers installed. The settling and the short wait before it give requests still
    // under way time to end. The models then go in the reverse of the order they were built in.
    void TearDown() override {
        settleUserState();
        QTest::qWait(100);
        PagesTest::TearDown();
        access.reset();
        social.reset();
        notifications.reset();
    }
    // Changes the record that addAuthUser returns by reference, so the fields are in place for
    // whatever asks the model next. The author flag decides which one of the two ids is filled;
    // the other stays as addAuthUser left it.
    void addUser(const char* token, const char* auth, const QString& userId, const char* name, bool author,
                 const char* phone) {
        auto& user = model.addAuthUser(QString::fromLatin1(token), QString::fromLatin1(auth));
        user.userId = userId;
        user.userName = QString::fromUtf8(name);
        user.phone = QString::fromLatin1(phone);
        (author ? user.authorId : user.viewerId) = QStringLiteral("6ba7b8ff-9dad-41d1-80b4-00c04fd4") + userId.right(4);
    }
    // Signs in first and fills in the user record afterwards, so the state read during sign-in may
    // lack the name and the author id. It therefore has the user state loaded again and returns
    // once that has arrived. The helper returns void because ASSERT_TRUE needs that.
    void signInAuthor(bool author = true) {
        auto& user = signInUser(QStringLiteral("tok-author"), kAuthorAuth);
        user.userId = kAuthorUser;
        user.userName = QStringLiteral("作者小林");
        if (author) user.authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
        else user.viewerId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
        // Without this the provider could go on serving the user it read before the fields above
        // were set.
        container->invalidate(account::userStateProvider);
        ASSERT_TRUE(waitUntil([&] {
            // Two levels are checked: valueOrNull() is null while nothing has loaded, and the
            // value it points to can itself be empty when there is no user. Both must be there
            // before a test goes on.
            const auto state = container->read(account::userStateProvider);
            return state.valueOrNull() && *state.valueOrNull();
        }));
    }
    // Seeds two unread records dated today and two read ones dated earlier, newest first. The
    // tests count on this: row 0 is unread and row 2 is the first read one.
    void seedNotifications() {
        const auto now = QDateTime::currentMSecsSinceEpoch();
        const auto midnight = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
        const auto add = [&](const char* type, const char* title, const char* body, std::int64_t at, bool read) {
            notifications->add({.recipientId = kAuthorUser, .type = QString::fromLatin1(type),
                                .title = QString::fromUtf8(title), .body = QString::fromUtf8(body),
                                .read = read, .createdAtMs = at});
        };
        // std::max keeps the record in today's group just after midnight. At 00:20, 65 minutes ago
        // would be 23:15 of the day before, so the next record is moved up to 00:00; this one, 30
        // seconds old, needs it only in the first half minute of the day.
        add("friendRequest", "新的好友请求", "周老师：想和您交流", std::max(midnight, now - 30'000), false);
        add("moderationResult", "审核通过", "题谱「高中物理」已通过内容审核", std::max(midnight, now - 65 * 60'000), false);
        add("becomeFriends", "你们已成为好友", "普通用户小陈 通过了你的好友请求", midnight - 3600'000, true);
        // The LL suffix is needed: 400 days are 34,560,000,000 milliseconds, more than a 32-bit
        // int holds. So long ago also means a date in an earlier year.
        add("accessRequest", "新的访问申请", "读者小周 申请访问「高中物理」", midnight - 400LL * 86400'000, true);
    }

    std::unique_ptr<testing_support::NotificationModel> notifications;
    std::unique_ptr<testing_support::SocialModel> social;
    std::unique_ptr<testing_support::AccessRequestModel> access;
};

TEST_F(SocialViewsTest, TheMessagesTabGroupsTodayAndEarlierAndMarksAllRead) {
    signInAuthor();
    seedNotifications();
    auto* page = show(new SocialPage(*container));
    // The notifications come from the server after the page is shown, so the first texts are
    // waited for. What is read after both waits can be checked at once.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("今天")); }));
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("全部标记已读")); }));
    const auto texts = labelTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("更早")));
    EXPECT_TRUE(texts.contains(QStringLiteral("刚刚")));
    EXPECT_TRUE(texts.contains(QStringLiteral("没有更多通知")));
    // A read row cannot be swiped; an unread one shows mid-swipe.
    auto rows = page->findChildren<platform::ui::SwipeRow*>();
    // Four seeded records make four rows. findChildren gives them in the order of the list here,
    // so the indexes below follow the seeding: 0 and 1 unread, 2 and 3 read.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0]->isSwipeable());
    EXPECT_FALSE(rows[2]->isSwipeable());
    // Holds the row at three tenths of its width without a mouse, just for the picture. It is set
    // back to 0 afterwards so that the rest of the test starts from a row at rest.
    rows[0]->setOffset(rows[0]->width() * 0.3);
    render(*scope, QStringLiteral("social-messages") + themeSuffix());
    rows[0]->setOffset(0);

    auto* markAll = page->findChild<QAbstractButton*>(QStringLiteral("mark-all-read-button"));
    ASSERT_TRUE(markAll);
    QTest::mouseClick(markAll, Qt::LeftButton);
    // The bar going away and the server hearing of it are waited for one by one, so the test does
    // not depend on which comes first. The count of exactly 1 also rules out one call per
    // notification.
    ASSERT_TRUE(waitUntil([&] { return !page->findChild<QWidget*>(QStringLiteral("mark-all-read-bar")); }));
    ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "markAllAsRead") == 1; }));
}

// The old page rebuilt every row on every change of the list.
TEST_F(SocialViewsTest, ANewPageAndAReadMarkKeepTheRowsAlreadyShown) {
    signInAuthor();
    const auto midnight = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
    // Record i is dated i + 1 hours before midnight, so the 25 run from 23:00 yesterday back over
    // a day. None is of today, and they share one group, which keeps group headings out of the
    // comparison of rows.
    for (int i = 0; i < 25; ++i)
        notifications->add({.recipientId = kAuthorUser, .type = QStringLiteral("becomeFriends"),
                            .title = QStringLiteral("好友 %1").arg(i), .read = false,
                            .createdAtMs = midnight - (i + 1) * 3600'000LL});
    auto* page = show(new NotificationsPage(*container));
    // Looked for before the first wait, while the notifications are still on their way.
    ASSERT_TRUE(page->findChild<QWidget*>(QStringLiteral("notification-initial-skeleton")));
    render(*scope, QStringLiteral("social-messages-skeleton") + themeSuffix());
    // The first page brings 20 of the 25 records; the other 5 are left for the scroll further
    // down.
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<platform::ui::SwipeRow*>().size() == 20; }));
    // A QPointer turns null when its object is destroyed. Holding one per row lets the test tell a
    // row that was kept from a new one with the same name and look, which a plain pointer could
    // not do.
    std::vector<QPointer<platform::ui::SwipeRow>> shown;
    for (auto* row : page->findChildren<platform::ui::SwipeRow*>()) shown.emplace_back(row);
    // Rows are named after the record's id. Id 1 belongs to the first record added, i = 0, which
    // is also the newest and so on the first page.
    QPointer<platform::ui::SwipeRow> first = page->findChild<platform::ui::SwipeRow*>(QStringLiteral("notification-1"));
    ASSERT_TRUE(first && first->isSwipeable());

    // A completed swipe marks the row read in place: the same row, no longer swipeable.
    auto* tile = first->content();
    // Drags leftwards from 20 pixels inside the right edge to a third of the width. On a tile 300
    // wide that is from x = 280 to x = 100, far enough to count as a completed swipe. The events
    // go to the row's content, where a user's finger would land.
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(tile->width() - 20, 10));
    QTest::mouseMove(tile, QPoint(tile->width() / 3, 10));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(tile->width() / 3, 10));
    ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "markAsRead") == 1; }));
    // A widget dropped with deleteLater lives on until its deferred delete is handled. Sending
    // those events now makes the pointers of replaced rows null, so the check that follows cannot
    // pass merely because a deletion was still waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first) << "marking one notification read made its row again";
    EXPECT_FALSE(first->isSwipeable());

    // Reaching the end of the scroll range is what asks for the next page; the test calls no load
    // method itself.
    page->scrollBar()->setValue(page->scrollBar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<platform::ui::SwipeRow*>().size() == 25; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& row : shown) EXPECT_TRUE(row) << "a row shown before the new page was made again";
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("没有更多通知")));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isSwipeable());

    // A refresh that brings a newer one: it stands first, above the rows kept.
    const auto newest = notifications->add({.recipientId = kAuthorUser, .type = QStringLiteral("friendRequest"),
                                            .title = QStringLiteral("新的好友请求"), .read = false,
                                            .createdAtMs = midnight - 60'000LL});
    // The refresh runs on its own while the test waits for its effect, the row named after the id
    // that add returned.
    platform::async::startDetached(container->read(social::notificationListProvider.notifier())->refresh());
    QPointer<platform::ui::SwipeRow> added;
    ASSERT_TRUE(waitUntil([&] {
        added = page->findChild<platform::ui::SwipeRow*>(QStringLiteral("notification-%1").arg(newest));
        return added != nullptr;
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first);
    // Both places are taken in the page's coordinates, so nesting inside the view does not matter.
    // It is waited for because a new row exists before the layout has given it its place.
    EXPECT_TRUE(waitUntil([&] { return added->mapTo(page, QPoint(0, 0)).y() < first->mapTo(page, QPoint(0, 0)).y(); }));
    // The loop stops at 19 although shown holds 20 rows: in a refreshed page of 20 the new record
    // takes one place, leaving room for the 19 newest of the old ones. The last may go.
    for (std::size_t i = 0; i < 19; ++i) EXPECT_TRUE(shown[i]) << "row " << i << " was made again by the refresh";
}

// Whatever the change, the rows kept and updated stand where a view built
// afresh for the new list puts them: same order, places, texts and read
// states, and rows are made only for records new to the view.
TEST_F(SocialViewsTest, AChangedListLooksAsIfBuiltAfreshAndMakesRowsOnlyForNewRecords) {
    using protocol::models::AppNotification;
    const auto now = QDateTime::currentDateTime();
    const auto midnight = QDateTime(now.date(), QTime(0, 0));
    // Title and body carry the id, so a row showing another record's text is noticed when the
    // looks are compared. Odd and even ids get different types, which puts two kinds of row side
    // by side.
    const auto make = [&](std::int64_t id, const QDateTime& at, bool read) {
        return AppNotification::create(
            {.id = id, .recipientId = protocol::Uuid::v4(),
             .type = id % 2 ? protocol::models::NotificationType::friendRequest
                            : protocol::models::NotificationType::becomeFriends,
             .title = QStringLiteral("通知 %1").arg(id), .body = QStringLiteral("内容 %1").arg(id), .read = read,
             .createdAt = protocol::Timestamp::fromDateTime(at)});
    };
    // Five today (when the day is long enough), the rest earlier, newest first.
    std::vector<NotificationListView::Notification> base;
    // Ids run from 100 down to 56. The first five are a minute apart and held at midnight if the
    // day is too young; from i = 5 on they lie i hours before midnight. A third of them are read.
    for (std::int64_t i = 0; i < 45; ++i)
        base.push_back(make(100 - i, i < 5 ? std::max(midnight, now.addSecs(-60 * i)) : midnight.addSecs(-3600 * i), i % 3 == 0));
    // Takes the list by value and returns the changed copy. The list it was given stays as it was,
    // so the steps below can be built one on the other and still be used side by side.
    const auto with = [](auto list, const auto& change) {
        change(list);
        return list;
    };
    // One change to the kept view, with the clock it is shown at.
    struct Step {
        const char* what;
        std::vector<NotificationListView::Notification> list;
        QDateTime now;
        // How many rows the kept view has to build for this step, counted against the list of the
        // step before it: one for each entry that had no row yet.
        std::size_t rowsMade;
    };
    // Twenty older records, ids 55 to 36, continuing the hourly spacing. The 45 rows already there
    // must stay, so the step expects 20 new ones and not 65.
    const auto appended = with(base, [&](auto& l) {
        for (std::int64_t i = 45; i < 65; ++i) l.push_back(make(100 - i, midnight.addSecs(-3600 * i), false));
    });
    const auto marked = with(appended, [&](auto& l) { l[30] = l[30]->copyWith({.read = true}); });
    // Id 200 is new to the view and moves every other record one place down. The expected count of
    // 1 shows that rows are found by record and not by index.
    const auto prepended = with(marked, [&](auto& l) { l.insert(l.begin(), make(200, now, false)); });
    // Taking a record out of the middle shifts those after it up by one place. No row may be built
    // for that, which a comparison index by index would do.
    const auto removed = with(prepended, [&](auto& l) { l.erase(l.begin() + 22); });
    // The same length, one record moving from "更早" to "今天".
    const auto regrouped = with(removed, [&](auto& l) { l[40] = make(300, now, false); });
    // The same record stands at index 10 and again at the end. One row cannot be in two places, so
    // a second is built though the id is already known to the view.
    const auto twice = with(regrouped, [&](auto& l) { l.push_back(l[10]); });
    // The steps run in this order on one kept view, so each count holds only after the step before
    // it. With the list unchanged and just the clock moved on, times and groups may change but no
    // row is built. The empty list gives up the rows for good: going back to base costs all 45
    // again.
    const Step steps[] = {
        {"base", base, now, 45},
        {"a page appended", appended, now, 20},
        {"one marked read", marked, now, 0},
        {"a newer one first", prepended, now, 1},
        {"one removed", removed, now, 0},
        {"one changed group", regrouped, now, 1},
        {"a record listed twice", twice, now, 1},
        {"an hour later", twice, now.addSecs(3600), 0},
        {"the next day", twice, now.addDays(1), 0},
        {"empty", {}, now, 0},
        {"back again", base, now, 45},
    };
    // Each view in a scroll area of the same fixed size, as the page holds
    // it: the kept one is asked its heights at the same widths every time.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    // The view's callbacks are given as empty functions, since nothing is tapped or swiped here.
    const NotificationListView::Actions none{.tap = [](const auto&) {}, .swiped = [](const auto&) {},
                                             .openFriendRequests = [] {}};
    const auto inArea = [&](NotificationListView* view) {
        auto* area = new platform::ui::ScrollArea;
        // 220 wide makes texts wrap, so row heights depend on the width. A kept row that held on
        // to an old height would then differ from a fresh one.
        area->setFixedSize(220, 700);
        area->setWidget(view);
        row->addWidget(area, 0, Qt::AlignTop);
        return area;
    };
    auto* kept = new NotificationListView(none);
    inArea(kept);
    show(holder);
    // What a view shows: each visible row's place, name and read state, and
    // every visible text by its place.
    const auto looks = [](QWidget* view) {
        QStringList out;
        for (auto* swipe : view->findChildren<platform::ui::SwipeRow*>())
            if (swipe->isVisibleTo(view))
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(swipe->mapTo(view, QPoint(0, 0)).y(), 6)
                           .arg(swipe->height())
                           .arg(swipe->objectName())
                           .arg(swipe->isSwipeable());
        for (auto* label : view->findChildren<platform::ui::Label*>())
            if (label->isVisibleTo(view))
                out << QStringLiteral("%1 %2 %3").arg(label->mapTo(view, QPoint(0, 0)).y(), 6).arg(label->mapTo(view, QPoint(0, 0)).x()).arg(label->text());
        // Children are found in the order they were added, and a kept view adds its rows in
        // another order than a fresh one. Sorting takes that away; the place at the start of each
        // line still ties every text to where it stands.
        out.sort();
        return out;
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // rowsMade() counts over the whole life of the view, so a step's share is the difference
        // from this value.
        const auto madeBefore = kept->rowsMade();
        kept->setNotifications(step.list, NotificationListView::Footer::more, step.now);
        // The measure for the step: a view with no past, given the same list, footer and clock, in
        // an area of the same size.
        auto* fresh = new NotificationListView(none);
        auto* freshArea = inArea(fresh);
        fresh->setNotifications(step.list, NotificationListView::Footer::more, step.now);
        // Layout requests are posted, not carried out at once. Both views need them handled before
        // their sizes and places can be compared.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(kept->rowsMade() - madeBefore, step.rowsMade);
        EXPECT_EQ(kept->size(), fresh->size());
        EXPECT_EQ(looks(kept), looks(fresh));
        // Removes the area with its view, so the next step again has just the kept view in the
        // row.
        delete freshArea;
    }
}

// What a tap on an access-request review does: the approved one switches
// to the reader's spectra and asks for the accesses again.
TEST_F(SocialViewsTest, TappingAnAccessReviewOpensTheReadersSpectraOnlyWhenApproved) {
    // A review's status decides when there is one; the title counts only when the status is
    // missing. The second case has an approving title with spaces around it, the third a title
    // that says nothing, and the last a rejected status that outweighs an approving title.
    struct Case {
        std::optional<QString> status;
        QString title;
        bool approved;
    };
    const Case cases[] = {{QStringLiteral("approved"), QStringLiteral("访问申请结果"), true},
                          {std::nullopt, QStringLiteral("  访问申请已通过 "), true},
                          {std::nullopt, QStringLiteral("访问申请结果"), false},
                          {QStringLiteral("rejected"), QStringLiteral("访问申请已通过"), false}};
    signInAuthor();
    // A reader without accesses yet: an answer, so that nothing asks again by itself.
    server.on(QStringLiteral("viewerAccess"), QStringLiteral("getAccesses"),
              testing_support::Response::json(testing_support::Json::array()));
    // The listener keeps the provider in use for the length of the test. An approved review that
    // has the accesses loaded again then shows as a new call to the server.
    const auto holdAccesses = container->listen(learning::page::viewerClientProvider, [](const auto&) {});
    ASSERT_TRUE(waitUntil([&] { return callsOf("viewerAccess", "getAccesses") == 1; }));
    std::vector<std::int64_t> ids;
    // The ids are kept in the order of the cases, which lets the loop below find a case's row by
    // name, wherever the list puts it.
    for (const auto& c : cases)
        ids.push_back(notifications->add({.recipientId = kAuthorUser, .type = QStringLiteral("accessRequestReview"),
                                          .title = c.title, .accessRequestStatus = c.status,
                                          .createdAtMs = QDateTime::currentMSecsSinceEpoch()}));
    auto* page = show(new NotificationsPage(*container));
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<platform::ui::SwipeRow*>().size() == std::size(cases); }));
    std::size_t accessCalls = 1;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title.toStdString());
        // Every case starts as an author on page 0, the opposite of what an approved review leads
        // to. Without this the switch made by one case would hide a missing one in the next.
        container->read(account::pages::isAuthorProvider.notifier())->set(true);
        container->read(home::signedHomePageIndexProvider.notifier())->set(0);
        // Toasts of earlier cases may still be listed, so the refused case is checked by one more
        // of them and not by a fixed number.
        const auto toasts = toastTitles().count(QStringLiteral("访问申请未通过"));
        auto* row = page->findChild<platform::ui::SwipeRow*>(QStringLiteral("notification-%1").arg(ids[i]));
        ASSERT_TRUE(row);
        // Sends the tile's own signal in place of a mouse click, so the tap does not depend on the
        // row being scrolled into view.
        emit qobject_cast<platform::ui::ListTile*>(row->content())->clicked();
        // A tap marks the notification read whether or not it was approved. Nothing else in this
        // test does, so after case i the total is i + 1.
        ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "markAsRead") == i + 1; }));
        EXPECT_EQ(container->read(account::pages::isAuthorProvider), !c.approved);
        EXPECT_EQ(container->read(home::signedHomePageIndexProvider), c.approved ? 1 : 0);
        if (c.approved) {
            // One more call than so far, not just some call: the listener above already caused the
            // first.
            EXPECT_TRUE(waitUntil([&] { return callsOf("viewerAccess", "getAccesses") == accessCalls + 1; }));
            ++accessCalls;
        } else {
            EXPECT_EQ(toastTitles().count(QStringLiteral("访问申请未通过")), toasts + 1);
            // A call that should not happen cannot be waited for, so it gets 50 ms to show itself
            // before the count is compared.
            QTest::qWait(50);
            EXPECT_EQ(callsOf("viewerAccess", "getAccesses"), accessCalls);
        }
    }
}

// Nothing is seeded, so the server answers with an empty list and the page shows its hint in place
// of rows.
TEST_F(SocialViewsTest, TheMessagesTabWithoutNotificationsOffersTheFriendRequests) {
    signInAuthor();
    auto* page = show(new SocialPage(*container));
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("暂无消息")); }));
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("好友请求与系统通知会出现在这里")));
    render(*scope, QStringLiteral("social-messages-empty") + themeSuffix());
}

TEST_F(SocialViewsTest, TheContactsTabSplitsUsersAndAuthorsAndOnlyAnAuthorManagesReaders) {
    // The author has to come first: the reader's turn does not sign in but changes the account
    // already signed in. The contacts added in the first turn are still there in the second.
    for (const bool author : {true, false}) {
        SCOPED_TRACE(author ? "author" : "reader");
        if (author) {
            signInAuthor(true);
            social->addContact(kAuthorUser, kReaderUser);
            social->addContact(kAuthorUser, kPlainUser);
            social->addContact(kAuthorUser, kSecondAuthor);
            (void)access->add({.readerUserId = kReaderUser, .authorUserId = kAuthorUser, .spectrumProductId = 7001,
                               .productName = QStringLiteral("高中物理")});
        } else {
            // The same account loses its author id and gets a viewer id, so just its role differs
            // between the two turns.
            model.userOfToken(QStringLiteral("tok-author"))->authorId.reset();
            model.userOfToken(QStringLiteral("tok-author"))->viewerId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
            container->invalidate(account::userStateProvider);
            ASSERT_TRUE(waitUntil([&] {
                const auto state = container->read(account::userStateProvider);
                // A user state is already there from the author's turn, so waiting for some user
                // would end at once. The missing author id is what tells the new state from the
                // old.
                return state.valueOrNull() && *state.valueOrNull() && !(*state.valueOrNull())->authorId();
            }));
        }
        auto* tab = show(new SocialContactsTab(*container));
        render(*scope, QStringLiteral("social-contacts-skeleton-") + (author ? "author" : "reader") + themeSuffix());
        ASSERT_TRUE(waitUntil([&] { return tab->findChild<platform::ui::Accordion*>() != nullptr; }));
        auto* accordion = tab->findChild<platform::ui::Accordion*>();
        EXPECT_TRUE(accordion->openSections().empty());
        // The sections start closed, as just checked. Opening both makes the contacts in them
        // visible, which labelTexts needs in order to see their names.
        accordion->setOpenSections({0, 1});
        QCoreApplication::processEvents();
        const auto texts = labelTexts(tab);
        // Compared with author instead of being expected true, so the same line checks that the
        // entry shows for the author and is absent for the reader.
        EXPECT_EQ(texts.contains(QStringLiteral("邀请返利")), author);
        EXPECT_EQ(texts.contains(QStringLiteral("访问申请")), author);
        EXPECT_TRUE(texts.contains(QStringLiteral("新的朋友")));
        if (author) {
            EXPECT_TRUE(texts.contains(QStringLiteral("读者小周")));
            EXPECT_TRUE(texts.contains(QStringLiteral("周老师")));
            const auto manage = tab->findChildren<QAbstractButton*>(QStringLiteral("contact-manage-button"));
            // Of the three contacts, the two who are not authors get the button; the author
            // contact does not.
            ASSERT_EQ(manage.size(), 2);
            // Exactly one of the two is enabled. The two contacts differ in that one has a viewer
            // id and the other neither id. The check leaves open which button is which, so it does
            // not depend on the order of the contacts.
            EXPECT_NE(manage[0]->isEnabled(), manage[1]->isEnabled());
            auto* badge = tab->findChild<QWidget*>(QStringLiteral("access-request-badge"));
            // The number of open access requests may arrive after the contacts, so the badge is
            // waited for by itself.
            ASSERT_TRUE(waitUntil([&] { return tab->findChild<QWidget*>(QStringLiteral("access-request-badge")); }));
            (void)badge;
        } else {
            EXPECT_TRUE(tab->findChildren<QAbstractButton*>(QStringLiteral("contact-manage-button")).isEmpty());
        }
        render(*scope, QStringLiteral("social-contacts-") + (author ? "author" : "reader") + themeSuffix());
    }
}

TEST_F(SocialViewsTest, TheFriendRequestsPageAcceptsAReceivedRequestAndShowsItAdded) {
    signInAuthor();
    // The received request is row 0 and the sent one row 1. The long message gives row 0 something
    // to cut short and expand.
    social->addFriendRequest({.fromUserId = kReaderUser, .toUserId = kAuthorUser,
                              .message = QStringLiteral("老师您好，我在学习您的力学题谱，想加个好友方便请教问题，谢谢！这是一段比较长的验证消息。")});
    social->addFriendRequest({.fromUserId = kAuthorUser, .toUserId = kPlainUser, .message = QStringLiteral("你好")});
    auto* page = show(new FriendRequestsPage(*container));
    render(*scope, QStringLiteral("friend-requests-skeleton") + themeSuffix());
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QAbstractButton*>(QStringLiteral("friend-request-accept")); }));
    // Goes through the notifier instead of a click, and then lets events run once, so that the
    // rows are looked at while the fade is still under way.
    container->read(social::requestProvider.notifier())->toggleExpanded(1);
    QCoreApplication::processEvents();
    // Only the message that turned fades; the rows built again with it do not.
    const auto fades = [&](int row) {
        for (auto* tile : page->findChildren<QWidget*>(QStringLiteral("friend-request-tile-%1").arg(row)))
            if (tile->isVisibleTo(page))
                for (auto* label : tile->findChildren<platform::ui::Label*>())
                    if (label->graphicsEffect()) return true;
        return false;
    };
    EXPECT_TRUE(fades(1));
    EXPECT_FALSE(fades(0));
    render(*scope, QStringLiteral("friend-requests") + themeSuffix());
    // The long message whole, once its cross-fade has run.
    container->read(social::requestProvider.notifier())->toggleExpanded(0);
    // Long enough for the cross-fade to end, so the picture shows the settled message and not two
    // half-faded ones.
    QTest::qWait(260);
    render(*scope, QStringLiteral("friend-requests-expanded") + themeSuffix());
    // Only the received one has "同意".
    const auto accept = visibleButtons(page, QStringLiteral("friend-request-accept"));
    ASSERT_EQ(accept.size(), 1);
    QTest::mouseClick(accept.front(), Qt::LeftButton);
    // The row stays in the list and changes its text instead of going away once the request is
    // accepted.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("已添加")); }));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("操作成功，已添加对方为好友")));
    render(*scope, QStringLiteral("friend-requests-added") + themeSuffix());
}

// The states the flows above pass too quickly to look at: the footer while
// the next page loads, a received request while its accept runs, and the
// friend requests once none are left.
TEST_F(SocialViewsTest, TheLoadingFooterAnAcceptRunningAndNoRequestsRender) {
    signInAuthor();
    const auto now = QDateTime::currentDateTime();
    std::vector<NotificationListView::Notification> listed;
    // Records one, two and three hours old, with the first unread, so the picture holds both read
    // states above the footer.
    for (int i = 0; i < 3; ++i)
        listed.push_back(protocol::models::AppNotification::create(
            {.id = i + 1, .recipientId = protocol::Uuid::v4(), .type = protocol::models::NotificationType::becomeFriends,
             .title = QStringLiteral("你们已成为好友"), .body = QStringLiteral("读者小周 通过了你的好友请求"),
             .read = i > 0, .createdAt = protocol::Timestamp::fromDateTime(now.addSecs(-3600 * (i + 1)))}));
    // The view is used without a page or provider. The footer is then whatever the test passes,
    // and the loading state lasts as long as the picture needs.
    auto* list = show(new NotificationListView({.tap = [](const auto&) {}, .swiped = [](const auto&) {},
                                                .openFriendRequests = [] {}}));
    list->setNotifications(listed, NotificationListView::Footer::loadingMore, now);
    QCoreApplication::processEvents();
    auto* skeleton = list->findChild<NotificationLoadMoreSkeleton*>();
    ASSERT_TRUE(skeleton && skeleton->isVisibleTo(list));
    // The footer states exclude each other: while more is being loaded, the view must not claim
    // that there is nothing left.
    EXPECT_FALSE(labelTexts(list).contains(QStringLiteral("没有更多通知")));
    render(*scope, QStringLiteral("social-messages-loading-more") + themeSuffix());

    auto* none = show(new FriendRequestsPage(*container));
    ASSERT_TRUE(waitUntil([&] { return labelTexts(none).contains(QStringLiteral("暂无新的好友请求")); }));
    // Muted, as the page sets it: the panel's theme once put its own colour back.
    for (auto* label : none->findChildren<platform::ui::Label*>())
        if (label->text() == QStringLiteral("暂无新的好友请求"))
            EXPECT_EQ(label->colorRole(), platform::ui::ColorRole::mutedForeground);
    render(*scope, QStringLiteral("friend-requests-empty") + themeSuffix());

    social->addFriendRequest({.fromUserId = kReaderUser, .toUserId = kAuthorUser, .message = QStringLiteral("老师好")});
    // The provider already holds the empty answer from the page above. Adding the request to the
    // model does not change that, so it has to be asked again before the second page is shown.
    container->invalidate(social::requestProvider);
    auto* page = show(new FriendRequestsPage(*container));
    ASSERT_TRUE(waitUntil([&] { return !visibleButtons(page, QStringLiteral("friend-request-accept")).empty(); }));
    QTest::mouseClick(visibleButtons(page, QStringLiteral("friend-request-accept")).front(), Qt::LeftButton);
    // Until the server answers: the accept disabled beside its spinner.
    const auto running = visibleButtons(page, QStringLiteral("friend-request-accept"));
    ASSERT_EQ(running.size(), 1);
    EXPECT_FALSE(running.front()->isEnabled());
    EXPECT_TRUE(page->findChild<platform::ui::ProgressSpinner*>());
    render(*scope, QStringLiteral("friend-requests-accepting") + themeSuffix());
    // Lets the accept finish, so that no request is still running when the test ends.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("已添加")); }));
}

TEST_F(SocialViewsTest, TheAddContactSheetFindsAUserAndSendsTheRequestFromItsDialog) {
    signInAuthor();
    auto* page = show(new AddContactPage(*container));
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("请搜索")));
    render(*scope, QStringLiteral("add-contact-start") + themeSuffix());
    // Matches none of the seeded users. The search is run on this first, so the text for no result
    // must also give way to the found user afterwards.
    page->searchField()->setText(QStringLiteral("nobody"));
    QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("add-contact-search-button")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return labelTexts(page).contains(QStringLiteral("您搜索的用户不存在或该用户隐藏了自己的该信息。试试换个方式搜索。"));
    }));
    render(*scope, QStringLiteral("add-contact-not-found") + themeSuffix());
    page->searchField()->setText(QStringLiteral("13800000001"));
    QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("add-contact-search-button")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QAbstractButton*>(QStringLiteral("add-contact-add-button")); }));
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("昵称：读者小周")));
    render(*scope, QStringLiteral("add-contact-found") + themeSuffix());
    QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("add-contact-add-button")), Qt::LeftButton);
    // The dialog is searched for from scope and not from the page, since it opens above the page
    // and not inside it.
    ASSERT_TRUE(waitUntil([&] { return scope->findChild<QWidget*>(QStringLiteral("add-contact-message")); }));
    auto* send = scope->findChild<QAbstractButton*>(QStringLiteral("add-contact-send"));
    EXPECT_FALSE(send->isEnabled());
    auto* message = scope->findChild<platform::ui::TextField*>(QStringLiteral("add-contact-message"));
    // Blanks count as no message, so the button stays disabled just as it was with the empty
    // field.
    message->setText(QStringLiteral("   "));
    EXPECT_FALSE(send->isEnabled());
    message->setText(QStringLiteral("  你好，我是作者小林  "));
    EXPECT_TRUE(send->isEnabled());
    render(*scope, QStringLiteral("add-contact-dialog") + themeSuffix());
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return callsOf("socialize", "sendFriendRequest") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("请求已发送")); }));
    // The message went in with two spaces at either end; the server must receive it without them.
    // back() is the request just sent, the latest in the model.
    EXPECT_EQ(social->requests().back().message, QStringLiteral("你好，我是作者小林"));
}

TEST_F(SocialViewsTest, TheBannersSayWhoAskedAndWhichSpectrumPassedOrFailed) {
    signInAuthor();
    auto* page = show(new QWidget);
    // The sender is built from the model's JSON, so the banner takes the name from a user like the
    // one the server would send.
    const auto sender = protocol::models::User::fromJson(social->userJson(kReaderUser));
    const auto request = protocol::models::FriendRequest::create(
        {.id = 1, .sendById = *sender->id(), .sendBy = sender, .sendToId = protocol::Uuid::parse(kAuthorUser),
         .message = QStringLiteral("你好"), .accepted = false, .foundTime = protocol::Timestamp::now()});
    showFriendRequestBanner(page, *request);
    showModerationResultBanner(page, *container,
                               *protocol::models::ModerationNotification::create(
                                   {.spectrumProductId = 7001, .spectrumName = QStringLiteral("高中物理"),
                                    .moderationStatus = protocol::models::ModerationStatus::rejected}));
    // The two banners are asked for back to back. The wait gives both time to appear; the lists
    // then also check their order, the friend request first.
    QTest::qWait(250);
    EXPECT_EQ(toastTitles(), (QStringList{QStringLiteral("新的好友"), QStringLiteral("审核未通过")}));
    EXPECT_EQ(toastDescriptions(), (QStringList{QStringLiteral("您收到了来自 读者小周 的好友请求"),
                                                QStringLiteral("题谱「高中物理」内容审核未通过")}));
    render(*scope, QStringLiteral("social-banners") + themeSuffix());
}

// The home's hook: each event of the stream brings its banner once, and
// only while the home shows.
TEST_F(SocialViewsTest, WhileTheHomeShowsTheStreamsRequestsAndModerationResultsBringTheirBannersOnce) {
    signInAuthor();
    // Installs the hooks that homeHooks() hands out, so it has to come before they are used below.
    installCommunityViews();
    auto* view = show(new QWidget);
    app::dialogs::WidgetPageContext page(view);
    // The returned subscription is kept in a variable because events are to be handled until the
    // test ends.
    const auto subscription = community::home::homeHooks().subscribeContactEvents(page, *container);
    // The stream opens, and once more when the requests first have data.
    ASSERT_TRUE(waitUntil([&] { return server.streamOpens().size() == 2 && social->openStreamCount(kAuthorUser) == 1; }));
    // An empty result means the model took the request, which also sends the event to the author's
    // stream.
    ASSERT_FALSE(social->sendFriendRequest(kReaderUser, kAuthorUser, QStringLiteral("你好")).has_value());
    ASSERT_TRUE(waitUntil([&] { return toastTitles().size() == 1; }));
    social->pushModerationResult(kAuthorUser, 7001, QStringLiteral("高中物理"), true);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().size() == 2; }));
    // Both banners are already there. The extra time would let a second one for the same event
    // appear, and the exact list below would then fail.
    QTest::qWait(300);
    EXPECT_EQ(toastDescriptions(), (QStringList{QStringLiteral("您收到了来自 读者小周 的好友请求"),
                                                QStringLiteral("题谱「高中物理」已通过内容审核")}));
    // Deleting the widget ends the home's showing while the page context and the subscription live
    // on. The next event still reaches the hook but must bring no banner, so the count stays at 2.
    delete view;
    social->pushModerationResult(kAuthorUser, 7001, QStringLiteral("高中物理"), false);
    QTest::qWait(300);
    EXPECT_EQ(toastTitles().size(), 2);
}

TEST_F(SocialViewsTest, AFeedbackEventOnTheStreamReloadsTheCasesAndThatCaseEvenWhileTheHomeIsHidden) {
    signInAuthor();
    installCommunityViews();
    testing_support::FeedbackModel feedback(model, QString(), social.get());
    feedback.install(server);
    const auto caseId = feedback.addCase({.submitterId = kAuthorUser, .title = QStringLiteral("公式显示不全")});
    const auto key = feedback::feedbackCaseKey(caseId);
    // The two listeners keep the list of cases and the one case in use. An invalidation then leads
    // to a new request, which the call counts below can see.
    const auto holdCases = container->listen(feedback::myFeedbackCasesProvider, [](const auto&) {});
    const auto holdCase = container->listen(feedback::feedbackCaseDetailProvider(key), [](const auto&) {});
    ASSERT_TRUE(waitUntil([&] { return callsOf("feedback", "getLatestBrief") == 1 && callsOf("feedback", "getMyCases") == 1; }));
    // The home's page is gone: the banners would wait, the invalidation not.
    auto page = std::make_unique<app::dialogs::WidgetPageContext>(nullptr);
    const auto subscription = community::home::homeHooks().subscribeContactEvents(*page, *container);
    ASSERT_TRUE(waitUntil([&] { return social->openStreamCount(kAuthorUser) == 1; }));
    // The case id is sent in upper case, while the provider above is held under the key made from
    // the id as it was added. The second getCaseDetail call therefore also shows that letter case
    // does not keep the event from its case.
    social->push(kAuthorUser, kAuthorUser,
                 testing_support::Json{{"feedbackEvent",
                                        {{"__className__", "FeedbackRealtimeEvent"},
                                         {"caseId", caseId.toUpper().toStdString()},
                                         {"kind", "messageAdded"},
                                         {"occurredAt", "2026-03-07T01:05:00.000Z"}}}});
    EXPECT_TRUE(waitUntil([&] { return callsOf("feedback", "getMyCases") == 2; }));
    EXPECT_TRUE(waitUntil([&] { return callsOf("feedback", "getCaseDetail") == 2; }));
    EXPECT_TRUE(toastTitles().isEmpty());
    // Gives the answers to the reloads time to arrive while the local feedback model and the
    // listeners still exist.
    QTest::qWait(100);
}

TEST_F(SocialViewsTest, TheInviteViewsLayOutByWidthAndOpenTheCodesPanel) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // The margins are part of the width check below: of a scope 512 wide, 16 on each side leave
    // 480 for the cards.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    const auto now = QDateTime::currentDateTime();
    // No expiry date means a code that does not run out. The dates hang on one fixed now, which
    // isExpired also uses, so a code cannot change its state during the test.
    const auto code = [&](std::int64_t id, const char* text, std::optional<QDateTime> expires) {
        return protocol::models::AuthorInviteCode::create(
            {.id = id, .authorId = protocol::Uuid::v4(), .code = QString::fromLatin1(text),
             .createdAt = protocol::Timestamp::fromDateTime(now.addDays(-30)),
             .expiredAt = expires ? std::optional(protocol::Timestamp::fromDateTime(*expires)) : std::nullopt,
             .usedCount = 3});
    };
    // One code without an end and one that ended yesterday, so the open panel has to show both
    // state labels.
    const std::vector codes{code(1, "LINXUE2025", std::nullopt), code(2, "OLD-CODE", now.addDays(-1))};
    layout->addWidget(new MyInviteCodeCard(QStringLiteral("LINXUE2025"), [] {}, [] {}, [] {}, false));
    layout->addWidget(new MyInviteCodeCard(std::nullopt, [] {}, [] {}, [] {}, true));
    auto* rules = new InviteRulesCard;
    layout->addWidget(rules);
    // The zeros are there on purpose: the count must be shown as "0 人" and not left blank. The
    // record's date has one-digit parts, so it also checks the padding, 9:05 on March 7 becoming
    // "2025-03-07 09:05".
    const auto stats = protocol::models::InviteStatsResult::create(
        {.currentLevel = 1, .activeInvitedCount = 0, .totalRebateEarned = 0, .currentBonusRate = 0.3,
         .recentInviteRecords = {protocol::models::InviteRecordItem::create(
             {.inviteeDisplayName = QStringLiteral("读者小周"),
              .boundAt = protocol::Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 7), QTime(9, 5), Qt::LocalTime)),
              .rewardSummary = QStringLiteral("首充返利 30 积分")})}});
    layout->addWidget(new InviteStatsCard(*stats));
    layout->addWidget(new InviteRecordList(stats->recentInviteRecords()));
    layout->addWidget(new InviteRecordList({}));
    // The second argument is true, and with it the button for creating another code is expected to
    // be disabled further down.
    auto* panel = new MoreInviteCodesPanel(
        codes, true,
        {.create = [] {}, .remove = [](std::int64_t) {}, .copy = [](const QString&) {},
         .formatDate = [](const QDateTime& time) { return formatInviteDateTime(time); },
         .isExpired = [now](const protocol::models::AuthorInviteCode& c) {
             return c.expiredAt() && c.expiredAt()->toDateTime() < now;
         }});
    layout->addWidget(panel);
    // The two placeholders differ in their callback: this one has none and the next has one, so
    // both forms come into the picture.
    layout->addWidget(new LoadErrorPlaceholder(QStringLiteral("invite_codes_error_placeholder"),
                                               QStringLiteral("邀请码加载失败"), {}));
    layout->addWidget(new LoadErrorPlaceholder(QStringLiteral("invite_stats_error_placeholder"),
                                               QStringLiteral("邀请数据加载失败"), [] {}));
    layout->addWidget(new InviteCodeHeroSkeleton);
    layout->addWidget(new InviteStatsSkeleton);
    layout->addStretch(1);
    show(column);
    // Tall enough to hold the whole column in a single picture.
    scope->resize(512, 1900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rules->isRow());
    EXPECT_EQ(rules->width(), 480);
    // One pixel under the limit: 480 is still laid out as a row, 479 is not. Resizing the card
    // directly tries this without moving the rest of the column.
    rules->resize(479, rules->height());
    EXPECT_FALSE(rules->isRow());
    // The narrow layout needs another height. heightForWidth gives it when it is positive; a
    // widget without one returns -1, and then the size hint serves.
    rules->resize(479, rules->heightForWidth(479) > 0 ? rules->heightForWidth(479) : rules->sizeHint().height());
    QCoreApplication::processEvents();
    render(*rules, QStringLiteral("invite-rules-479") + themeSuffix());
    // Back to the width the column gives it, so the large picture shows the row layout.
    rules->resize(480, rules->height());
    EXPECT_TRUE(labelTexts(column).contains(QStringLiteral("0 人")));
    EXPECT_TRUE(labelTexts(column).contains(QStringLiteral("2025-03-07 09:05")));
    EXPECT_FALSE(panel->findChild<QAbstractButton*>(QStringLiteral("invite_create_more_button"))->isEnabled());
    panel->toggle();
    // The panel opens by an animation. Its share ends at exactly 1.0, so the equality holds once
    // it is done, and the codes can be read and drawn at full height.
    ASSERT_TRUE(waitUntil([&] { return panel->openShare() == 1.0; }));
    QCoreApplication::processEvents();
    const auto texts = labelTexts(column);
    EXPECT_TRUE(texts.contains(QStringLiteral("已过期")));
    EXPECT_TRUE(texts.contains(QStringLiteral("有效")));
    render(*scope, QStringLiteral("invite-views") + themeSuffix());
    scope->resize(480, 860);
}

// The wall clock of one zone for the length of a test.
class TimeZone {
public:
    // Changing the variable is not enough: the C library keeps the zone it has read until tzset()
    // makes it read TZ again. The environment belongs to the whole process, so objects of this
    // class must end in the reverse of the order they began in.
    explicit TimeZone(const char* zone) : previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on every way out of the block, also when a failed ASSERT returns early, so the next
    // test does not inherit the zone.
    ~TimeZone() {
        qputenv("TZ", previous_);
        tzset();
    }

private:
    QByteArray previous_;
};

TEST(NotificationDates, TodayStartsAtLocalMidnightInEveryZone) {
    // One zone ahead of UTC and one behind it. In both, midnight and the minute before it fall on
    // the same UTC day: 16:00 and 15:59 in Shanghai's case, 08:00 and 07:59 in Los Angeles's.
    // Grouping by UTC days would give one group instead of two.
    for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        // Set before the first local QDateTime is made, since those below are read in the zone in
        // force. It is undone at the end of each turn of the loop.
        const TimeZone tz(zone);
        const QDateTime now(QDate(2026, 3, 7), QTime(9, 30), Qt::LocalTime);
        const QDateTime midnight(QDate(2026, 3, 7), QTime(0, 0), Qt::LocalTime);
        const auto at = [](const QDateTime& time) {
            return protocol::models::AppNotification::create(
                {.recipientId = protocol::Uuid::v4(), .type = protocol::models::NotificationType::friendRequest,
                 .title = QStringLiteral("t"), .read = false, .createdAt = protocol::Timestamp::fromDateTime(time)});
        };
        // Midnight itself already belongs to today, and the minute before it to the earlier group,
        // so the limit is tried from both sides.
        const auto groups = groupNotifications({at(midnight), at(midnight.addSecs(-60))}, now);
        ASSERT_EQ(groups.size(), 2U);
        EXPECT_EQ(groups[0].kind, NotificationGroupKind::today);
        EXPECT_EQ(groups[1].kind, NotificationGroupKind::earlier);
        // Parts of a unit are dropped: 59 seconds is still "刚刚", and 61 minutes is 1 hour. The day
        // goes before the hours: 23:59 yesterday is 9 hours and 31 minutes ago but shows as "3/6".
        // The year is added only for a time in another year, and months and days are not padded.
        const std::pair<QDateTime, QString> cases[] = {
            {now.addSecs(-59), QStringLiteral("刚刚")},
            {now.addSecs(-61 * 60), QStringLiteral("1 小时前")},
            {now.addSecs(-5 * 60), QStringLiteral("5 分钟前")},
            {midnight.addSecs(-60), QStringLiteral("3/6")},
            {QDateTime(QDate(2025, 11, 2), QTime(8, 0), Qt::LocalTime), QStringLiteral("2025/11/2")},
        };
        for (const auto& [time, text] : cases) EXPECT_EQ(notificationRelativeTime(time, now), text);
    }
}

}  // namespace
}  // namespace community
