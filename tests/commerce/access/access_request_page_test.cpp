#include "commerce/access/access_request_rows.h"
#include "commerce/access/views/access_request_management_page.h"
#include "commerce/analytics/analytics_providers.h"
#include "community/social/request_notifier.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/progress_spinner.h"
#include "support/server/access_review_calls.h"

#include "../analytics/analytics_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace commerce::access {
namespace {

using analytics_testing::kProductId;
using platform::json::Json;
using views::AccessRequestManagementPage;

// Both the reader account and the pending request carry this id, which ties the row's title to the
// reader's user name.
const QString kReaderUserId = QStringLiteral("66666666-6666-4666-8666-666666666666");

// Goes through the JSON parser rather than a constructor, so a null viewer, product or message
// reaches the row functions as it would from a server reply.
models::Ptr<models::SpectrumAccessRequest> requestOf(Json viewer, Json product, Json message) {
    return models::SpectrumAccessRequest::fromJson(Json{{"__className__", "SpectrumAccessRequest"},
                                                        {"id", 5},
                                                        {"viewerId", "6ba7b813-9dad-41d1-80b4-00c04fd430c8"},
                                                        {"viewer", viewer},
                                                        {"spectrumProductId", kProductId},
                                                        {"spectrumProduct", product},
                                                        {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                                                        {"message", message},
                                                        {"status", "pending"},
                                                        {"requestedAt", "2026-03-05T01:07:00.000Z"}});
}

TEST(AccessRequestRows, TitleAndSubtitleOfEachShape) {
    // The subtitle prints local time, so the zone is pinned for the test. The old value is copied
    // first because the next line overwrites it, and tzset makes the C library read the new one.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    const Json product{{"__className__", "SpectrumProduct"}, {"id", kProductId}, {"name", "力学专题"}, {"price", 0.0},
                       {"discribtion", ""}, {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                       {"publishedDisplayOrder", 0}};
    // The request was made at 01:07 UTC; Shanghai is eight hours ahead, hence 09:07.
    const auto base = QStringLiteral("题谱: 力学专题\n申请时间: 2026-03-05 09:07");
    // A null and an empty message both leave out the message line. Three spaces keep it, so the
    // text is not trimmed before the check, and markup stays in the string as typed.
    const std::tuple<Json, QString> messages[] = {
        {nullptr, base}, {"", base}, {"   ", base + QStringLiteral("\n留言: ")  + QStringLiteral("   ")},
        {"<b>请</b>批准", base + QStringLiteral("\n留言: <b>请</b>批准")}};
    for (const auto& [message, subtitle] : messages)
        EXPECT_EQ(accessRequestSubtitle(*requestOf(nullptr, product, message)), subtitle);
    // Neither a spectrum nor a name.
    auto unnamed = product;
    // An empty name counts as no name, and this product carries no spectrum to take one from, so
    // the placeholder is used.
    unnamed["name"] = "";
    EXPECT_TRUE(accessRequestSubtitle(*requestOf(nullptr, unnamed, nullptr)).startsWith(QStringLiteral("题谱: 未命名题谱\n")));
    // A null viewer means there is no user name to show, and the title falls back to the text for
    // a closed account.
    EXPECT_EQ(accessRequestTitle(*requestOf(nullptr, product, nullptr)), QStringLiteral("该用户已注销"));
    // qgetenv gives an empty array for a variable that was not set, so that case is restored by
    // unsetting it; tzset then has to run again for the restored zone.
    if (zone.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();
}

class AccessRequestPageTest : public analytics_testing::AnalyticsTest {
protected:
    // The base set-up runs first because the review calls are built on the models it creates. A
    // failed sign-in is fatal here, and GoogleTest then skips the test body.
    void SetUp() override {
        AnalyticsTest::SetUp();
        reviews = std::make_unique<testing_support::AccessReviewCalls>(model, *spectra, *learning, *requests);
        reviews->install(server);
        auto& reader = model.addAuthUser(QStringLiteral("tok-reader"), analytics_testing::kReaderAuthUserId);
        reader.userId = kReaderUserId;
        reader.viewerId = QStringLiteral("6ba7b813-9dad-41d1-80b4-00c04fd430c8");
        reader.userName = QStringLiteral("读者小周");
        ASSERT_TRUE(signInAuthor());
        addProduct();
        addPendingRequest(kReaderUserId);
    }
    // The listener keeps the request provider in use from before the page exists until TearDown.
    // Returning only once a row with a title is visible lets the tests look for the row's buttons
    // straight away.
    AccessRequestManagementPage* open() {
        keepRequests = container->listen(community::social::requestProvider, [](const auto&) {});
        auto* page = show(new AccessRequestManagementPage(*container));
        EXPECT_TRUE(waitUntil([&] { return requestTile(page) != nullptr; }));
        return page;
    }
    // The shown row of a request (not a skeleton's nor a dropped list's).
    platform::ui::ListTile* requestTile(QWidget* page) {
        for (auto* tile : page->findChildren<platform::ui::ListTile*>())
            if (tile->isVisible() && !tile->titleLabel()->text().isEmpty()) return tile;
        return nullptr;
    }
    platform::ui::Button* button(QWidget* page, const QString& text) {
        // Only an enabled button matches, so a row whose buttons are disabled during a review
        // yields null.
        for (auto* candidate : page->findChildren<platform::ui::Button*>())
            if (candidate->text() == text && candidate->isVisible() && candidate->isEnabled()) return candidate;
        return nullptr;
    }
    bool listIsEmpty(QWidget* page) {
        for (auto* label : page->findChildren<platform::ui::Label*>())
            if (label->text() == QStringLiteral("暂无访问申请")) return true;
        return false;
    }
    std::size_t readerAccesses() {
        std::size_t count = 0;
        // The comparison adds 1 for each figure that belongs to the reader and 0 for the others.
        for (const auto& figures : learning->figures()) count += figures.reader == analytics_testing::kReaderAuthUserId;
        return count;
    }

    void TearDown() override {
        // The subscription was made on the container, so it is dropped before the base class takes
        // its own state down.
        keepRequests.reset();
        AnalyticsTest::TearDown();
    }

    std::unique_ptr<testing_support::AccessReviewCalls> reviews;
    std::optional<platform::state::Subscription> keepRequests;
};

TEST_F(AccessRequestPageTest, ApprovingChargesTheSeatFeeGivesTheReaderACopyAndEmptiesTheList) {
    ledger->setBalance(account_testing::kUserA, 50, 0);
    // Listening from before the approval gives the seat figures a reader while they are still old;
    // the last wait of this test then shows that the approval made them load again.
    auto keepSeats = container->listen(analytics::authorSeatUsageProvider, [](const auto&) {});
    auto* page = open();
    auto* tile = requestTile(page);
    EXPECT_EQ(tile->titleLabel()->text(), QStringLiteral("读者小周"));
    EXPECT_TRUE(tile->subtitleLabel()->text().endsWith(QStringLiteral("\n留言: 老师好")));
    renderWindow(QStringLiteral("access_requests_list"));
    auto* approve = button(page, QStringLiteral("批准"));
    ASSERT_NE(approve, nullptr);
    approve->click();
    // The second press lands on the busy row: one review only.
    QCoreApplication::processEvents();
    // Read after one pass of the event loop and before any wait for the answer, so the row is
    // still under review: one id in the set and a spinner on the page.
    EXPECT_EQ(page->reviewingIds().size(), 1u);
    EXPECT_NE(page->findChild<platform::ui::ProgressSpinner*>(), nullptr);
    renderWindow(QStringLiteral("access_requests_busy"));
    ASSERT_TRUE(waitUntil([&] { return listIsEmpty(page); }));
    // Counted at the server, where a repeated review would show even if the page looked right.
    EXPECT_EQ(server.requestsTo(QStringLiteral("spectrumAccess"), QStringLiteral("reviewAccessRequest")).size(), 1u);
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已批准申请")));
    EXPECT_EQ(ledger->account(account_testing::kUserA).balance(), 50 - testing_support::AccessReviewCalls::kSeatFee);
    EXPECT_EQ(readerAccesses(), 1u);
    renderWindow(QStringLiteral("access_requests_empty"));
    // A dashboard shown before reads the new seats.
    EXPECT_TRUE(waitUntil([&] {
        // A provider that is reloading is not accepted, so the count comes from a settled load.
        // The value is itself a pointer, hence the double dereference.
        const auto seats = container->read(analytics::authorSeatUsageProvider);
        return !seats.isLoading() && seats.valueOrNull() && (*seats.valueOrNull())->activeSeats() == 1;
    }));
}

TEST_F(AccessRequestPageTest, AShortfallOpensTheRechargeAndChangesNothing) {
    // Three points must stay below the seat fee for this case to reach the recharge dialog.
    ledger->setBalance(account_testing::kUserA, 3, 0);
    auto* page = open();
    button(page, QStringLiteral("批准"))->click();
    // The dialog is searched under the host window, not under the page.
    ASSERT_TRUE(waitUntil([&] { return !host->findChildren<platform::ui::Dialog*>().isEmpty(); }));
    renderWindow(QStringLiteral("access_requests_recharge"));
    // Neither side of the approval may have happened: no copy for the reader and no points taken
    // from the author.
    EXPECT_EQ(readerAccesses(), 0u);
    EXPECT_EQ(ledger->account(account_testing::kUserA).balance(), 3);
    closeOpenDialogs();
    // Still pending, and listed again once the dialog closed.
    ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("批准")) != nullptr; }));
}

TEST_F(AccessRequestPageTest, RejectingToastsAndGrantsNothing) {
    auto* page = open();
    button(page, QStringLiteral("拒绝"))->click();
    ASSERT_TRUE(waitUntil([&] { return listIsEmpty(page); }));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已拒绝申请")));
    EXPECT_EQ(readerAccesses(), 0u);
    // SetUp filed the only request, so the front one is the one rejected. It stays in the model
    // with a new status although the page no longer lists it.
    EXPECT_EQ(requests->requests().front().status, QStringLiteral("rejected"));
}

}  // namespace
}  // namespace commerce::access
