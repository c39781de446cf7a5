/*
 * Opens the data home page with seeded readers, requests and point movements and compares the
 * cards, charts and badges with figures that follow from the seed. The role choice lives in a
 * provider that is set before the page is built, and it decides between the author's dashboard and
 * the reader's grid. Tests wait for the summary texts first, then switch tabs and wait again for
 * that tab's view. Other cases cover a failing figure, empty accounts, switching roles and a
 * refresh, and a last test checks when Qt Charts is loaded.
 */
#include "account/pages/user_type_providers.h"
#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/analytics/views/author_data_page.h"
#include "commerce/analytics/views/consumption_card.h"
#include "commerce/analytics/views/data_home_page.h"
#include "commerce/analytics/views/reader_activity_card.h"
#include "commerce/analytics/views/seat_and_product_cards.h"
#include "learning/views/spectrum_card.h"
#include "platform/ui/badge.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_to_refresh.h"

#include "analytics_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace commerce::analytics {
namespace {

using models::BalanceTransactionType;
using views::AuthorDataPage;
using views::DataHomePage;

class AnalyticsPagesTest : public analytics_testing::AnalyticsTest {
protected:
    // The author's product with four readers: two came this week, one last
    // month, one only long ago; and one waiting request.
    void seedAuthorData() {
        addProduct();
        // After the access id and the reader come days ago, visits, minutes and drills. This
        // reader came 1, 2 and 3 days ago, so all three visits fall within the week.
        addReader(9001, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"), 1, 3, 20, 2);
        addReader(9002, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002"), 2, 1, 10, 1);
        addReader(9003, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000003"), 12, 2, 5, 4);
        addReader(9004, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000004"), 40, 1, 5, 0);
        addPendingRequest(QStringLiteral("bbbbbbbb-0000-4000-8000-000000000001"));
        // The start of 100 is set directly, and the three movements after it bring the balance to
        // 100 + 30 + 10 - 5 = 135.
        ledger->setBalance(account_testing::kUserA, 100, 0);
        (void)ledger->credit(account_testing::kUserA, {.type = BalanceTransactionType::recharge, .points = 30, .commercial = true});
        (void)ledger->credit(account_testing::kUserA, {.type = BalanceTransactionType::inviteRebate, .points = 10});
        (void)ledger->charge(account_testing::kUserA,
                             {.type = BalanceTransactionType::seatFee, .points = 5, .relatedSpectrumId = analytics_testing::kSpectrumId});
    }
    // Looked up under the host on each call, so it finds the dashboard shown at that moment.
    AuthorDataPage* authorPage() { return host->findChild<AuthorDataPage*>(); }
    DataHomePage* openHome(bool authorView) {
        // The choice is stored before the page is built, so the page starts in the wanted view.
        container->read(account::pages::isAuthorProvider.notifier())->set(authorView);
        return show(new DataHomePage(*container));
    }
    // The view of type T that the current tab shows, itself or inside it.
    template <class T>
    T* inTab(AuthorDataPage* page) {
        // findChild searches only below an object and never returns the object itself, so the tab
        // body has to be tried first.
        if (auto* self = qobject_cast<T*>(page->tabBody())) return self;
        return page->tabBody()->findChild<T*>();
    }
    // An empty list stands for cards that are not there yet; it equals none of the expected lists,
    // so polling goes on.
    QStringList summaryTexts(AuthorDataPage* page) {
        auto* cards = page->findChild<views::AuthorDataSummaryCards*>();
        return cards ? cards->valueTexts() : QStringList();
    }
    void renderAt(int width, const QString& name) {
        // The width is the variable part, as the cards are rendered both narrow and wide.
        scope->resize(width, 1100);
        QTest::qWait(400);  // the charts' animations end
        renderWindow(name);
    }
};

TEST_F(AnalyticsPagesTest, TheAuthorsDashboardShowsTheFiguresTheModelsComputed) {
    ASSERT_TRUE(signInAuthor());
    seedAuthorData();
    auto* home = openHome(true);
    EXPECT_TRUE(home->hasRoleSwitch());
    auto* page = authorPage();
    ASSERT_NE(page, nullptr);
    renderAt(700, QStringLiteral("author_dashboard_loading_700"));
    // Four readers hold seats; two came in the last 7 days; 100 + 30 + 10 − 5.
    ASSERT_TRUE(waitUntil([&] { return summaryTexts(page) == QStringList({"4", "135", "2"}); }, 8000))
        << summaryTexts(page).join(u',').toStdString();

    ASSERT_TRUE(waitUntil([&] { return inTab<views::ReaderAccessCard>(page) != nullptr; }));
    auto* access = inTab<views::ReaderAccessCard>(page);
    ASSERT_NE(access->pendingBanner(), nullptr);
    EXPECT_NE(access->pendingBanner()->findChild<platform::ui::Label*>(), nullptr);
    // Collects the texts of the whole card, so the two checks do not depend on where in the card a
    // label sits.
    QStringList texts;
    for (auto* label : access->findChildren<platform::ui::Label*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("有 1 条待审批访问申请")));
    EXPECT_TRUE(texts.contains(QStringLiteral("有效 4 · 已撤销 0")));
    renderAt(700, QStringLiteral("author_dashboard_access_700"));
    renderAt(1200, QStringLiteral("author_dashboard_access_1200"));

    page->selectTab(1);
    // Both charts have to be there before either is read, since the next step tells them apart by
    // comparing them.
    ASSERT_TRUE(waitUntil([&] { return page->tabBody()->findChildren<views::TypeDistributionChart*>().size() == 2; }));
    const auto charts = page->tabBody()->findChildren<views::TypeDistributionChart*>();
    // The order of the two charts is not taken for granted: the one whose first legend begins with
    // 充, for the recharge, is income and the other is spending.
    auto* income = charts[0]->slices().front().legendText.startsWith(u'充') ? charts[0] : charts[1];
    auto* spending = income == charts[0] ? charts[1] : charts[0];
    // The rings come from the chart module, loaded on this first chart.
    ASSERT_NE(income->ring(), nullptr);
    ASSERT_NE(spending->ring(), nullptr);
    // The seeded balance is no movement: the recharge and the rebate make the ring.
    const auto incomeSlices = income->ring()->shownSlices();
    // Two slices, 30 from the recharge and 10 from the rebate, so the recharge is 30 of 40, or
    // 75%.
    ASSERT_EQ(incomeSlices.size(), 2u);
    EXPECT_DOUBLE_EQ(incomeSlices[0].value, 30);
    EXPECT_EQ(incomeSlices[0].label, QStringLiteral("75%"));
    EXPECT_EQ(incomeSlices[0].color, QColor(0x4C, 0x6F, 0xFF));
    const auto spendingSlices = spending->ring()->shownSlices();
    // The seat fee of 5 is the only charge, so spending has a single slice.
    ASSERT_EQ(spendingSlices.size(), 1u);
    EXPECT_EQ(spending->slices().front().legendText, QStringLiteral("学习能量 (5)"));
    EXPECT_EQ(spendingSlices[0].color, QColor(0x9B, 0x59, 0xB6));
    renderAt(700, QStringLiteral("author_dashboard_consumption_700"));
    renderAt(1200, QStringLiteral("author_dashboard_consumption_1200"));

    page->selectTab(2);
    ASSERT_TRUE(waitUntil([&] { return inTab<views::ReaderActivityCard>(page) != nullptr; }));
    auto* activity = inTab<views::ReaderActivityCard>(page);
    ASSERT_NE(activity->chart(), nullptr);
    ASSERT_NE(activity->chart()->barChart(), nullptr);
    EXPECT_EQ(activity->chart()->barChart()->shownCategories(), QStringList({"#1"}));
    EXPECT_EQ(activity->chart()->barChart()->shownValues(), std::vector<qreal>({2}));
    QStringList chips;
    // placeholder
    for (auto* badge : activity->findChildren<platform::ui::Badge*>()) chips << badge->text();
    // The readers of 1 and 2 days ago came this week (3 + 1 visits, 3 drills);
    // the one of 12 days ago this month too.
    EXPECT_EQ(chips, QStringList({"总读者 4", "7天活跃 2", "30天活跃 3", "7天访问 4", "7天下钻 3"}));
    // One card for the one product, however many readers it has.
    EXPECT_EQ(page->tabBody()->findChildren<learning::views::SpectrumCard*>().size(), 1);
    renderAt(700, QStringLiteral("author_dashboard_readers_700"));
    renderAt(1200, QStringLiteral("author_dashboard_readers_1200"));
}

TEST_F(AnalyticsPagesTest, AFailedFigureShowsDashesAndItsErrorWhileTheOthersWork) {
    ASSERT_TRUE(signInAuthor());
    seedAuthorData();
    // Replaces the answer of this one endpoint before the page opens, so the first load and its
    // retries all meet the error.
    server.on(QStringLiteral("authorAnalytics"), QStringLiteral("getSeatUsageStats"),
              testing_support::Response::error(500, QStringLiteral("ServerException"),
                                               {{"message", "统计服务暂不可用"}}));
    openHome(true);
    auto* page = authorPage();
    // The container retries three times (0.5, 1 and 2 s) before the error holds.
    ASSERT_TRUE(waitUntil([&] { return summaryTexts(page) == QStringList({"--", "135", "2"}); }, 9000))
        << summaryTexts(page).join(u',').toStdString();
    // The first tab depends on the failed figure and shows the error view in place of its card.
    EXPECT_NE(inTab<app::shared_views::AsyncErrorView>(page), nullptr);
    renderAt(700, QStringLiteral("author_dashboard_seat_error"));
    // This tab is fed by another figure, so its card must appear despite the error.
    page->selectTab(1);
    ASSERT_TRUE(waitUntil([&] { return inTab<views::ConsumptionOverviewCard>(page) != nullptr; }));
}

TEST_F(AnalyticsPagesTest, AnAuthorWithoutProductsOrMovementsSeesTheEmptyStates) {
    ASSERT_TRUE(signInAuthor());
    openHome(true);
    auto* page = authorPage();
    // Having no data is a valid result and shows zeros; the dashes are kept for a figure that
    // failed.
    ASSERT_TRUE(waitUntil([&] { return summaryTexts(page) == QStringList({"0", "0", "0"}); }, 8000));
    page->selectTab(2);
    ASSERT_TRUE(waitUntil([&] { return inTab<views::AuthorProductsCard>(page) != nullptr; }));
    QStringList empties;
    for (auto* view : page->tabBody()->findChildren<app::shared_views::EmptyStateView*>())
        for (auto* label : view->findChildren<platform::ui::Label*>()) empties << label->text();
    // The whole list is compared in child order, so an extra empty state or a changed order of the
    // cards fails as well.
    EXPECT_EQ(empties, QStringList({"暂无活跃记录", "暂无排行数据", "暂无题谱数据"}));
    page->selectTab(1);
    ASSERT_TRUE(waitUntil([&] { return inTab<views::ConsumptionOverviewCard>(page) != nullptr; }));
    // The same list is used for the second tab and must not keep the texts of the first.
    empties.clear();
    for (auto* view : page->tabBody()->findChildren<app::shared_views::EmptyStateView*>())
        for (auto* label : view->findChildren<platform::ui::Label*>()) empties << label->text();
    EXPECT_EQ(empties, QStringList({"暂无消费统计数据", "暂无交易记录"}));
}

TEST_F(AnalyticsPagesTest, AReaderSeesTheirLearningGridWithoutARoleSwitch) {
    // This user signs in without the author role, and the page is then opened with the author view
    // chosen. The choice must have no effect: no switch and the reader's view.
    ASSERT_TRUE(signInAs(QStringLiteral("tok-reader"), account_testing::kUserA, false));
    addProduct();
    // The access goes to the signed-in user, so the grid has exactly one card.
    learning->addAccess(9101, account_testing::kUserA, physics);
    auto* home = openHome(true);
    EXPECT_FALSE(home->hasRoleSwitch());
    // Compared as an optional, so a page that has not settled on a view yet would fail here too.
    EXPECT_EQ(home->shownAuthorView(), std::optional(false));
    ASSERT_TRUE(waitUntil([&] { return !home->findChildren<learning::views::SpectrumCard*>().isEmpty(); }));
    EXPECT_EQ(home->findChildren<learning::views::SpectrumCard*>().size(), 1);
    renderAt(700, QStringLiteral("student_data_grid"));
}

TEST_F(AnalyticsPagesTest, AnAuthorSwitchedToTheReaderViewSeesTheGridAndTheChoiceHolds) {
    ASSERT_TRUE(signInAuthor());
    auto* home = openHome(false);
    EXPECT_TRUE(home->hasRoleSwitch());
    EXPECT_EQ(home->shownAuthorView(), std::optional(false));
    // The empty text can arrive only after the list has loaded, so the labels are searched again
    // on each pass.
    ASSERT_TRUE(waitUntil([&] {
        for (auto* view : home->findChildren<app::shared_views::EmptyStateView*>())
            for (auto* label : view->findChildren<platform::ui::Label*>())
                if (label->text() == QStringLiteral("暂无学习题谱")) return true;
        return false;
    }));
    renderAt(700, QStringLiteral("student_data_empty"));
    // The role is changed through the provider while the page is open, which shows that the page
    // follows it without being built again.
    container->read(account::pages::isAuthorProvider.notifier())->set(true);
    ASSERT_TRUE(waitUntil([&] { return home->shownAuthorView() == std::optional(true); }));
    // A new data tab reads the same choice.
    auto* again = show(new DataHomePage(*container));
    EXPECT_EQ(again->shownAuthorView(), std::optional(true));
    // The dashboard is looked up inside the lambda, because the second page has taken the place of
    // the first.
    ASSERT_TRUE(waitUntil([&] { return summaryTexts(authorPage()) == QStringList({"0", "0", "0"}); }, 8000));
}

TEST_F(AnalyticsPagesTest, TheRefreshLoadsAllFourFiguresAgainAndEndsWhenTheySettle) {
    ASSERT_TRUE(signInAuthor());
    seedAuthorData();
    openHome(true);
    auto* page = authorPage();
    // The first load must be complete before the new reader is added; otherwise that reader could
    // already be in the first figures.
    ASSERT_TRUE(waitUntil([&] { return summaryTexts(page) == QStringList({"4", "135", "2"}); }, 8000));
    // Came today, so the refresh should raise the seats from 4 to 5 and the readers active this
    // week from 2 to 3, and leave the balance at 135.
    addReader(9005, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000005"), 0, 1, 10, 0);
    bool finished = false;
    // Connected before the refresh is triggered, so its end cannot be missed.
    QObject::connect(page->refresher(), &platform::ui::PullToRefresh::refreshFinished, [&] { finished = true; });
    page->refresher()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return finished; }, 8000));
    // Read without another wait: when the refresh reports its end, the new figures must already be
    // on the page.
    EXPECT_EQ(summaryTexts(page), QStringList({"5", "135", "3"}));
    // Two calls each, one from opening the page and one from the refresh. The product list below
    // is the fourth figure and follows the same count.
    for (const char* method : {"getSeatUsageStats", "getConsumptionStats", "getStudentActivityStats"})
        EXPECT_EQ(server.requestsTo(QStringLiteral("authorAnalytics"), QString::fromLatin1(method)).size(), 2u) << method;
    EXPECT_EQ(server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("getOnesProducts")).size(), 2u);
}

// Whether Qt Charts is mapped into this process.
bool qtChartsLoaded() {
    // On Linux this file lists the libraries mapped into the process. If it cannot be opened the
    // answer is false, the same as for a library that is not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

// CTest runs each test in a process of its own, so nothing has drawn a
// chart yet: the program starts without Qt Charts and loads it with the
// first chart.
TEST(ChartModule, QtChartsIsLoadedWithTheFirstChartOnly) {
    // Has to come before the first chartModule() call, which is what loads the library.
    EXPECT_FALSE(qtChartsLoaded());
    ASSERT_NE(charts::chartModule(), nullptr);
    EXPECT_TRUE(qtChartsLoaded());
    // Repeated calls hand back the same module and do not load another.
    EXPECT_EQ(charts::chartModule(), charts::chartModule());
}

}  // namespace
}  // namespace commerce::analytics
