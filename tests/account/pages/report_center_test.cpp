/*
 * Checks how a report target becomes the form's location, and how the report centre behaves with
 * and without the views registered for it. Those views are set through
 * registerReportCenterServices and not through the container, so the fixture registers an empty
 * set again after each test. With services in place, a click on the page leads to the form
 * factory, the form opens as a further route on the host, and closing that route leads to the
 * list's refresh.
 */
#include "account/pages/open_report_submit.h"
#include "account/pages/report_center_page.h"
#include "account/pages/report_center_services.h"
#include "platform/router/location.h"
#include "platform/ui/dialog.h"
#include "protocol/models/reports_crashes.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"

#include "pages_fixture.h"
#include "../transitions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace account::pages {
namespace {

using account_pages_testing::render;

TEST(ReportSubmitLocation, CarriesTheTargetsQueryForm) {
    // The general target gives the type alone; its other fields leave no query keys behind.
    EXPECT_EQ(reportSubmitLocation(app::router::UgcReportTarget::general()), QStringLiteral("/report/submit?type=general"));
    auto target = app::router::UgcReportTarget::general();
    target.type = protocol::models::UgcReportTargetType::spectrum;
    target.intId = 42;
    target.title = QStringLiteral("  函数 图像 ");
    // Three spaces trim to nothing, and the key is then expected to be left out, not sent empty.
    // The title loses its outer spaces but keeps the one between its words.
    target.path = QStringLiteral("   ");
    const auto location = platform::router::Location::parse(reportSubmitLocation(target));
    EXPECT_EQ(location.path, QStringLiteral("/report/submit"));
    EXPECT_EQ(location.values.value(u"type"), QStringLiteral("spectrum"));
    EXPECT_EQ(location.values.value(u"intId"), QStringLiteral("42"));
    EXPECT_EQ(location.values.value(u"title"), QStringLiteral("函数 图像"));
    EXPECT_FALSE(location.values.contains(u"path"));
}

class ReportCenterTest : public account_pages_testing::PagesTest {
protected:
    void TearDown() override {
        for (auto* route : host->modalRoutes()) route->close();
        // Closing takes turns of the event loop, so the services are dropped once the host is
        // empty and the openers have finished, not while a page may still call them.
        waitUntil([&] { return host->modalCount() == 0; });
        account_testing::finishTurns();
        registerReportCenterServices({});
        PagesTest::TearDown();
    }
};

TEST_F(ReportCenterTest, WithoutTheCommunityViewsThePageSaysTheyComeLater) {
    auto* page = show(new ReportCenterPage(*container));
    EXPECT_EQ(page->generalReportTile()->titleLabel()->text(), QStringLiteral("举报不良信息"));
    EXPECT_EQ(page->findChildren<platform::ui::Label*>(QStringLiteral("report-center-comes-later")).size(), 2);
    render(*scope, QStringLiteral("account_report_center"));
}

TEST_F(ReportCenterTest, FromADialogTheFormOpensOnTheSameNavigatorAndTheListRefreshesAfter) {
    std::vector<app::router::UgcReportTarget> formsFor;
    int refreshes = 0;
    registerReportCenterServices(
        {.myReportsList = [](platform::state::Container&, std::function<void()>) { return new QWidget; },
         .refreshMyReports = [&](platform::state::Container&, QWidget*) -> QCoro::Task<> {
             ++refreshes;
             co_return;
         },
         .reportChannelsNotice = [](platform::state::Container&) { return new QWidget; },
         .reportSubmitPage = [&](platform::state::Container&, const app::router::UgcReportTarget& target) -> QWidget* {
             formsFor.push_back(target);
             auto* form = new platform::ui::Dialog(QStringLiteral("举报"));
             form->addCloseAction(QStringLiteral("提交"), platform::ui::ButtonVariant::primary);
             return form;
         }});
    show(new QWidget);
    // The report centre shown in a route of the overlay host, as over a sheet.
    QPointer<ReportCenterPage> page;
    // Started and not awaited, since the test goes on to use the dialog while it is open. The
    // builder fills page, which is why the wait below asks for a non-null pointer as well as a
    // route.
    platform::async::startDetached(platform::ui::showDialog(host, [&] {
        page = new ReportCenterPage(*container);
        page->resize(420, 600);
        return page.data();
    }));
    ASSERT_TRUE(waitUntil([&] { return !page.isNull() && host->modalCount() == 1; }));
    QTest::mouseClick(page->generalReportTile(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 2; }));
    ASSERT_EQ(formsFor.size(), 1u);
    EXPECT_EQ(formsFor[0], app::router::UgcReportTarget::general());
    // Opening the form must not refresh by itself: the route count goes 1, 2 and back to 1, and
    // refreshes stays 0 until the form is closed.
    EXPECT_EQ(refreshes, 0);
    host->topModal()->close();
    ASSERT_TRUE(waitUntil([&] { return refreshes == 1; }));
    EXPECT_EQ(host->modalCount(), 1);
}

}  // namespace
}  // namespace account::pages
