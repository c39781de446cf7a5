/*
 * Checks the growth dashboard from its date helpers up to the loaded page. The first two tests
 * call the parsing and formatting functions directly; the others run the page against a growth
 * model installed in the test server, with seeded registrations and recharges and a fixed clock.
 * Page tests read the call count, act, wait with loadDone for a newer call to finish, then compare
 * the request's arguments with the figures shown. The invite code pin also lives in the
 * preferences, so it carries over from one page to the next within a test.
 */
#include "admin/growth/admin_growth_dashboard_page.h"
#include "admin/growth/growth_window.h"
#include "admin/growth/pinned_invite_code.h"
#include "support/server/growth_model.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

namespace {

using protocol::Timestamp;
using protocol::models::AdminGrowthTimeWindowPreset;

// Milliseconds, the unit of the model's registeredAtMs and atMs.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;

TEST(GrowthWindow, ReadsTheCalendarDateAsWrittenOrNothing) {
    struct Case {
        const char* text;
        const char* sent;  // nullptr: no day
    };
    // The date is taken as written and the time and offset are dropped: 23:30 at +08:00 on 5
    // January still gives midnight UTC of the 5th. A date that does not exist yields nothing and
    // is not rolled over, so 29 February 2025, not a leap year, does not become 1 March.
    for (const Case& c : {Case{"2025-01-05", "2025-01-05T00:00:00.000Z"}, Case{" 2025-01-05 ", "2025-01-05T00:00:00.000Z"},
                          Case{"2025-01-05T23:30:00+08:00", "2025-01-05T00:00:00.000Z"},
                          Case{"2025-02-29", nullptr}, Case{"2025-13-01", nullptr}, Case{"abc", nullptr},
                          Case{"", nullptr}, Case{"   ", nullptr}}) {
        const auto day = admin::parseCustomWindowDay(QString::fromLatin1(c.text));
        if (!c.sent) {
            EXPECT_FALSE(day) << c.text;
            continue;
        }
        ASSERT_TRUE(day) << c.text;
        EXPECT_EQ(day->toIsoString(), QString::fromLatin1(c.sent)) << c.text;
    }
}

// Shanghai is eight hours ahead of UTC, so the start, 4 January 16:00Z, is midnight on 5 January
// there. The end, 11 January 16:00Z, is midnight on the 12th but exclusive, so the last day shown
// is the 11th. Printing the UTC dates would give the 4th as the start.
TEST(GrowthWindow, ShowsTheShanghaiDaysEndIncluded) {
    const auto summary = protocol::models::AdminGrowthDashboardResponse::create(
        {.registered = protocol::models::AdminGrowthRoleCounts::create({.authorCount = 0, .viewerCount = 0, .totalCount = 0}),
         .growth = protocol::models::AdminGrowthRoleCounts::create({.authorCount = 0, .viewerCount = 0, .totalCount = 0}),
         .recharge = protocol::models::AdminGrowthRechargeSummary::create({.totalAmount = 0, .transactionCount = 0}),
         .windowPreset = AdminGrowthTimeWindowPreset::custom,
         .windowStartUtc = Timestamp::parse(QStringLiteral("2025-01-04T16:00:00Z")),
         .windowEndUtcExclusive = Timestamp::parse(QStringLiteral("2025-01-11T16:00:00Z"))});
    EXPECT_EQ(admin::formatGrowthWindowDays(*summary), QStringLiteral("2025-01-05 ~ 2025-01-11"));
}

// The dashboard against the stand-in's growth model: 8 readers, 6 through
// codes, 2 authors, one deleted, on a fixed "now".
class GrowthTest : public console_testing::ConsoleTest {
protected:
    // The seed sets the numbers the tests expect, so changing a row changes the figures asserted
    // below. The clock is a lambda that reads the member now at each call, which lets seeding and
    // server agree on the time.
    void SetUp() override {
        ConsoleTest::SetUp();
        growth = std::make_unique<testing_support::GrowthModel>(
            model, *admins,
            testing_support::GrowthModel::Options{.filePath = filePath(QStringLiteral("growth.json")),
                                                  .now = [this] { return now; }});
        growth->addInviteCode(QStringLiteral("LINXUE2025"));
        growth->addInviteCode(QStringLiteral("ZHOU-PHYS"));
        // Takes a four-digit n that completes the last group of the UUID, a null code for a user
        // who came without an invitation, and an age in whole days before now.
        const auto add = [&](int n, bool author, const char* code, std::int64_t daysAgo, bool deleted = false) {
            growth->addRegistration({.authUserId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c0%1").arg(n),
                                     .author = author,
                                     .inviteCode = code ? std::optional<QString>(QString::fromLatin1(code)) : std::nullopt,
                                     .registeredAtMs = now - daysAgo * kDay,
                                     .deleted = deleted});
        };
        add(1001, false, "LINXUE2025", 1);
        add(1002, false, "LINXUE2025", 10);
        add(1003, false, "ZHOU-PHYS", 2);
        // Has no invite code, so this reader is left out of the dashboard's figures even when no
        // pin is set.
        add(1004, false, nullptr, 1);
        add(1005, false, "LINXUE2025", 40);
        add(1006, true, "LINXUE2025", 3);
        add(1007, true, "ZHOU-PHYS", 20);
        // Deleted, though with a matching code and only a day old: the figures must leave this one
        // out as well.
        add(1008, false, "LINXUE2025", 1, true);
        growth->addRecharge({.authUserId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c01006"), .points = 1000, .atMs = now - 2 * kDay});
        // 25 days old, so outside the last seven days: the recharge total there stays at 1000 with
        // one transaction.
        growth->addRecharge({.authUserId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c01007"), .points = 500, .atMs = now - 25 * kDay});
        growth->install(server);
    }
    // The base is taken down first, so the growth model installed in the server outlives whatever
    // that still runs.
    void TearDown() override {
        ConsoleTest::TearDown();
        growth.reset();
    }
    // Returns once the first load has ended. It cannot be used when a test holds the reply back,
    // since the wait would then run into its time limit.
    admin::AdminGrowthDashboardPage* openPage() {
        auto* page = showInShell(new admin::AdminGrowthDashboardPage(*container));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading() && calls("adminGrowthDashboard", "getGrowthDashboardSummary") > 0; }, 20000));
        settle();
        return page;
    }
    // Collects the visible stat values in the order findChildren yields them, which the expected
    // lists rely on. Hidden labels are skipped, so an empty list means that no figures are on
    // show.
    [[nodiscard]] QStringList figures() const {
        QStringList values;
        for (auto* label : scope->findChildren<QLabel*>(QStringLiteral("growth-stat-value")))
            if (label->isVisible()) values << label->text();
        return values;
    }
    // Needs at least one recorded request, as back() has no meaning on an empty list; the tests
    // call it after a load.
    [[nodiscard]] platform::json::Json lastArgs() const {
        return server.requestsTo(QStringLiteral("adminGrowthDashboard"), QStringLiteral("getGrowthDashboardSummary")).back().args;
    }
    // callsBefore must be read before the action that triggers the load. Checking isLoading alone
    // could pass before the new load has begun. A failed ASSERT leaves this helper, not the
    // calling test.
    void loadDone(admin::AdminGrowthDashboardPage* page, std::size_t callsBefore) {
        ASSERT_TRUE(waitUntil([&] {
            return calls("adminGrowthDashboard", "getGrowthDashboardSummary") > callsBefore && !page->isLoading();
        }, 20000));
        settle();
    }

    // 2025-01-11 12:00 in Shanghai.
    std::int64_t now = Timestamp::parse(QStringLiteral("2025-01-11T04:00:00Z")).millisecondsSinceEpoch();
    std::unique_ptr<testing_support::GrowthModel> growth;
};

TEST_F(GrowthTest, ThePinIsKeptAcrossOpeningsAndEveryLoadUsesIt) {
    signInOperator();
    auto* page = openPage();
    // Unpinned: every attributed user; the last 7 Shanghai days.
    EXPECT_EQ(lastArgs().dump(), R"({"inviteCode":null,"windowPreset":"last7Days","customWindowStartDay":null,"customWindowEndDay":null})");
    // Authors, readers and total overall, the same three for the window, then points and number of
    // recharges. The codes cover authors 1006 and 1007 and readers 1001, 1002, 1003 and 1005,
    // hence 2, 4, 6. From 5 January on, 1006, 1001 and 1003 remain, hence 1, 2, 3.
    EXPECT_EQ(figures(), (QStringList{"2", "4", "6", "1", "2", "3", "1000", "1"}));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("2025-01-05 ~ 2025-01-11 · 按首次注册日，补填邀请码不改注册日")));
    account_pages_testing::render(*scope, QStringLiteral("admin_growth_figures"));

    // Pinned in another letter case and with blanks: applied as stored.
    type(QStringLiteral("admin.growthDashboard.inviteField"), QStringLiteral("  linxue2025 "));
    auto before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
    click(QStringLiteral("admin.growthDashboard.pinButton"));
    loadDone(page, before);
    // The request carries the code as typed, without its blanks. The page then takes over the
    // stored spelling, LINXUE2025, and its next request uses that.
    EXPECT_EQ(QString::fromStdString(lastArgs()["inviteCode"].get<std::string>()), QStringLiteral("linxue2025"));
    EXPECT_EQ(page->pinnedInviteCode(), QStringLiteral("LINXUE2025"));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("当前已钉：LINXUE2025")));
    // The pin drops 1003 and 1007, which came through the other code: 1 author and 3 readers
    // overall, 1 and 1 within the week. The recharge belongs to 1006, so it stays.
    EXPECT_EQ(figures(), (QStringList{"1", "3", "4", "1", "1", "2", "1000", "1"}));

    // "近 30 日" loads at once, with the pin.
    before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
    page->onWindowPresetChanged(static_cast<int>(AdminGrowthTimeWindowPreset::last30Days));
    loadDone(page, before);
    EXPECT_EQ(lastArgs()["windowPreset"], "last30Days");
    EXPECT_EQ(QString::fromStdString(lastArgs()["inviteCode"].get<std::string>()), QStringLiteral("LINXUE2025"));

    // Opened again: the stored pin fills the field and filters the first load.
    host->setChild(new QWidget);
    QCoreApplication::processEvents();
    // The preference keeps the trimmed text as typed, not the spelling the page took over, so the
    // reopened page sends lower case again.
    EXPECT_EQ(storedString(QString::fromLatin1(admin::kPinnedInviteCodeKey)), QStringLiteral("linxue2025"));
    before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
    page = openPage();
    EXPECT_EQ(QString::fromStdString(lastArgs()["inviteCode"].get<std::string>()), QStringLiteral("linxue2025"));
    EXPECT_EQ(visible<platform::ui::TextField>(QStringLiteral("admin.growthDashboard.inviteField"))->text(),
              QStringLiteral("linxue2025"));

    // An unknown code matches nobody, and says so above the zero cards.
    type(QStringLiteral("admin.growthDashboard.inviteField"), QStringLiteral("NOPE"));
    before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
    click(QStringLiteral("admin.growthDashboard.pinButton"));
    loadDone(page, before);
    EXPECT_TRUE(visible(QStringLiteral("admin.growthDashboard.emptyState")));
    EXPECT_EQ(figures().size(), 8);
    account_pages_testing::render(*scope, QStringLiteral("admin_growth_no_match"));

    // "钉" with an empty field unpins, like "撤钉".
    type(QStringLiteral("admin.growthDashboard.inviteField"), QString());
    before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
    click(QStringLiteral("admin.growthDashboard.pinButton"));
    loadDone(page, before);
    EXPECT_TRUE(lastArgs()["inviteCode"].is_null());
    EXPECT_FALSE(page->pinnedInviteCode());
    EXPECT_FALSE(storedString(QString::fromLatin1(admin::kPinnedInviteCodeKey)));
}

TEST_F(GrowthTest, AStoredBlankIsNoPinAndTheCustomWindowLoadsOnlyWhenApplied) {
    // Written before the page opens, because the page reads its pin on opening.
    testing_support::awaitTask(preferences().setString(QString::fromLatin1(admin::kPinnedInviteCodeKey), QStringLiteral("   ")));
    signInOperator();
    auto* page = openPage();
    EXPECT_TRUE(lastArgs()["inviteCode"].is_null());
    EXPECT_TRUE(visible<platform::ui::TextField>(QStringLiteral("admin.growthDashboard.inviteField"))->text().isEmpty());

    auto before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
    page->onWindowPresetChanged(static_cast<int>(AdminGrowthTimeWindowPreset::custom));
    // Gives an unwanted load time to start, so that an unchanged count means something.
    QTest::qWait(50);
    EXPECT_EQ(calls("adminGrowthDashboard", "getGrowthDashboardSummary"), before);
    // An unreadable day: the message, no call, and the figures gone.
    type(QStringLiteral("admin.growthDashboard.customStartField"), QStringLiteral("2025-13-01"));
    type(QStringLiteral("admin.growthDashboard.customEndField"), QStringLiteral("2025-01-11"));
    click(QStringLiteral("admin.growthDashboard.applyCustomButton"));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("自定义时间窗请填写起止日期（yyyy-MM-dd）")));
    EXPECT_TRUE(figures().isEmpty()) << figures().join(u',').toStdString();
    EXPECT_EQ(calls("adminGrowthDashboard", "getGrowthDashboardSummary"), before);

    type(QStringLiteral("admin.growthDashboard.customStartField"), QStringLiteral("2025-01-01"));
    click(QStringLiteral("admin.growthDashboard.applyCustomButton"));
    // The count in before is still right here: neither switching to the custom window nor the
    // refused attempt made a call.
    loadDone(page, before);
    EXPECT_EQ(lastArgs()["customWindowStartDay"], "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(lastArgs()["customWindowEndDay"], "2025-01-11T00:00:00.000Z");
    EXPECT_TRUE(showsTextSoon(QStringLiteral("2025-01-01 ~ 2025-01-11 · 按首次注册日，补填邀请码不改注册日")));

    // The server's refusals come back as the page's error.
    for (const auto& [start, message] : {std::pair{"2025-01-12", "开始日不能晚于结束日"},
                                        std::pair{"2023-01-01", "时间窗不能超过 366 天"}}) {
        // The end field still holds 2025-01-11. The first start is one day past it, and the second
        // spans 742 days counting both ends (365 + 366 + 11), well over 366. Both dates are
        // readable, so the page sends them and the server decides.
        type(QStringLiteral("admin.growthDashboard.customStartField"), QString::fromLatin1(start));
        before = calls("adminGrowthDashboard", "getGrowthDashboardSummary");
        click(QStringLiteral("admin.growthDashboard.applyCustomButton"));
        loadDone(page, before);
        EXPECT_TRUE(showsTextSoon(QString::fromUtf8(message))) << start;
    }
    account_pages_testing::render(*scope, QStringLiteral("admin_growth_error"));
}

// The log grows with each registration through the client, with its code
// as stored, and keeps it in the file.
TEST_F(GrowthTest, WhileTheFiguresLoadThePageSaysSoAndAFailureEndsTheLoading) {
    // Parks the replies so that the test decides when the load ends, which keeps the loading state
    // open for as long as it is inspected.
    std::vector<testing_support::TestServer::Reply> held;
    server.onDeferred(QStringLiteral("adminGrowthDashboard"), QStringLiteral("getGrowthDashboardSummary"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    signInOperator();
    // The page is shown directly because openPage waits for loading to finish, and that cannot
    // happen while the reply is held.
    auto* page = showInShell(new admin::AdminGrowthDashboardPage(*container));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }, 20000));
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(figures().isEmpty()) << figures().join(u',').toStdString();
    account_pages_testing::render(*scope, QStringLiteral("admin_growth_loading"));
    held[0](testing_support::Response::empty(500));
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }, 20000));
    // A failed load leaves no figures at all, unlike an unknown code, which still shows eight
    // values.
    EXPECT_TRUE(figures().isEmpty());
}

TEST_F(GrowthTest, ARegistrationJoinsTheLogAndOutlivesARestart) {
    auto& newcomer = model.addAuthUser(QStringLiteral("tok-new"), QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c09999"));
    newcomer.phone = QStringLiteral("13900000001");
    // The registration below is made as this user, so the sign-in has to come first.
    signIn(newcomer.authUserId, QStringLiteral("tok-new"));
    (void)testing_support::awaitTask(client->user().addUser(false, std::nullopt, QStringLiteral(" zhou-phys "), std::nullopt, std::nullopt,
                                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt));
    const auto& log = growth->registrations();
    // Eight seeded rows plus the new one; the deleted user still counts in the log.
    ASSERT_EQ(log.size(), 9u);
    // Sent with blanks and in lower case, logged in the spelling added in SetUp.
    EXPECT_EQ(log.back().inviteCode, QStringLiteral("ZHOU-PHYS"));
    EXPECT_EQ(log.back().registeredAtMs, now);

    // A second model on the same file, given no codes or rows of its own, so the nine entries can
    // only come from what the first one wrote.
    testing_support::GrowthModel restarted(model, *admins, {.filePath = filePath(QStringLiteral("growth.json"))});
    EXPECT_TRUE(restarted.hasStoredLog());
    EXPECT_EQ(restarted.registrations().size(), 9u);
}

}  // namespace
