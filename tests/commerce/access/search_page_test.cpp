// The reader's product search: the row table, the approval check, and the
// page against the stand-in (no search at opening, a request with a blank
// message, a late first search, an approval with its second pass).
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "community/social/request_notifier.h"
#include "learning/page/learning_access.h"
#include "library/access/search_spectrum_product_notifier.h"
#include "library/access/search_spectrum_product_page.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "support/server/access_review_calls.h"
#include "support/server/product_search_calls.h"

#include "../analytics/analytics_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace library::access {
namespace {

namespace models = protocol::models;
using analytics_testing::kProductId;
using analytics_testing::kSpectrumId;
using platform::json::Json;

// Only the ids and the self-grant flag vary, as the row rules under test depend on these and on
// the snapshot.
models::Ptr<models::SpectrumProductSearchResult> hitOf(std::optional<std::int64_t> productId,
                                                       std::optional<std::int64_t> spectrumId, bool canSelfGrant) {
    Json hit{{"__className__", "SpectrumProductSearchResult"}, {"name", "力学"}, {"description", ""},
             {"canSelfGrant", canSelfGrant}};
    // A missing id is written as an explicit JSON null, so the key is present in either case.
    hit["productId"] = productId ? Json(*productId) : Json();
    hit["spectrumId"] = spectrumId ? Json(*spectrumId) : Json();
    return models::SpectrumProductSearchResult::fromJson(hit);
}

// The product id is fixed at 1, the key under which the rule table files its request.
models::Ptr<models::SpectrumAccessRequest> requestOf(std::int64_t id, const char* status) {
    return models::SpectrumAccessRequest::fromJson(Json{{"__className__", "SpectrumAccessRequest"},
                                                        {"id", id},
                                                        {"viewerId", "6ba7b813-9dad-41d1-80b4-00c04fd430c8"},
                                                        {"spectrumProductId", 1},
                                                        {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                                                        {"status", status},
                                                        {"requestedAt", "2026-03-05T01:07:00.000Z"}});
}

TEST(SearchRows, TheFirstRuleThatHoldsDecides) {
    // The defaults describe a product with an id and nothing else known about it, so each case
    // names only what differs. The kind has no default and has to be given.
    struct Case {
        const char* name;
        std::optional<std::int64_t> productId = 1;
        bool canSelfGrant = false;
        bool learning = false;
        bool accessId = false;
        const char* request = nullptr;
        SearchRowKind kind;
        bool enabled = true;
    };
    // Several cases meet more than one condition on purpose, to pin the order of the rules. A
    // learning spectrum with an access id and a pending request gives enterLearning, and a
    // self-grant with a rejected request gives grantToSelf.
    const Case cases[] = {
        {.name = "learning wins over a pending request", .learning = true, .accessId = true, .request = "pending",
         .kind = SearchRowKind::enterLearning},
        {.name = "own product beats a request", .canSelfGrant = true, .request = "rejected", .kind = SearchRowKind::grantToSelf},
        {.name = "an access without id is opening", .learning = true, .kind = SearchRowKind::opening},
        {.name = "approved is opening", .request = "approved", .kind = SearchRowKind::opening},
        {.name = "rejected asks again", .request = "rejected", .kind = SearchRowKind::requestAgain},
        {.name = "no request asks", .kind = SearchRowKind::requestAccess},
        {.name = "no product id cannot ask", .productId = std::nullopt, .kind = SearchRowKind::requestAccess, .enabled = false},
        {.name = "pending waits", .request = "pending", .kind = SearchRowKind::pending},
    };
    for (const auto& c : cases) {
        // The snapshot is keyed two ways: learning and access ids by spectrum id, here 10, and
        // requests by product id, here 1. The case without a product id therefore has nothing to
        // look up a request with.
        AccessSnapshot access;
        if (c.learning) access.learningSpectrumIds.insert(10);
        if (c.accessId) access.accessIdBySpectrumId[10] = 77;
        if (c.request) access.requestsByProductId[1] = requestOf(5, c.request);
        const auto row = searchRowStateOf(*hitOf(c.productId, 10, c.canSelfGrant), access);
        EXPECT_EQ(row.kind, c.kind) << c.name;
        EXPECT_EQ(row.enabled, c.enabled) << c.name;
        // The access id is checked only for the kind that opens the learning page, where it must
        // be the 77 put into the snapshot.
        if (c.kind == SearchRowKind::enterLearning) EXPECT_EQ(row.accessId, std::optional<std::int64_t>(77));
    }
}

TEST(SearchRows, AnApprovalIsNewOnlyWhenItsStatusChanged) {
    // Requests are matched by id. Going from pending to approved counts, and so does an approved
    // request that was not listed before. One that was approved already does not count, nor does a
    // rejection, even though request 2 is absent from that last list.
    const std::vector before{requestOf(1, "pending"), requestOf(2, "pending")};
    EXPECT_TRUE(hasNewlyApprovedRequest(before, {requestOf(1, "approved"), requestOf(2, "approved")}));
    EXPECT_TRUE(hasNewlyApprovedRequest({}, {requestOf(3, "approved")}));
    EXPECT_FALSE(hasNewlyApprovedRequest({requestOf(1, "approved")}, {requestOf(1, "approved")}));
    EXPECT_FALSE(hasNewlyApprovedRequest(before, {requestOf(1, "rejected")}));
}

class SearchPageTest : public analytics_testing::AnalyticsTest {
protected:
    // The product belongs to the owner account and the reader signs in as another user, so a
    // search offers an access request and not a self-grant. The owner's ids are set before the
    // product is published under that account.
    void SetUp() override {
        AnalyticsTest::SetUp();
        copies = std::make_unique<testing_support::AccessReviewCalls>(model, *spectra, *learning, *requests);
        copies->install(server);
        search = std::make_unique<testing_support::ProductSearchCalls>(model, *spectra, *learning, *requests, *copies);
        search->install(server);
        auto& owner = model.addAuthUser(QStringLiteral("tok-owner"), account_testing::kUserA);
        owner.userId = analytics_testing::kAuthorUserId;
        owner.authorId = balance_testing::kAuthorId;
        addProduct();
        auto& reader = signInUser(QStringLiteral("tok-reader"), analytics_testing::kReaderAuthUserId);
        reader.userId = QStringLiteral("66666666-6666-4666-8666-666666666666");
        reader.viewerId = QStringLiteral("6ba7b813-9dad-41d1-80b4-00c04fd430c8");
        keepRequests = container->listen(community::social::requestProvider, [](const auto&) {});
    }
    void TearDown() override {
        // Ends the listening while the container it was made on is still there.
        keepRequests.reset();
        AnalyticsTest::TearDown();
    }
    // The empty-result text is what the page shows before a search has been made, so it marks the
    // page as ready without sending one.
    SearchSpectrumProductPage* open() {
        auto* page = show(new SearchSpectrumProductPage(*container));
        EXPECT_TRUE(waitUntil([&] { return shownText(page, QStringLiteral("暂无搜索结果")); }, 20000));
        return page;
    }
    static bool shownText(QWidget* page, const QString& text) {
        // Looks at QLabel, the Qt base type, and asks for the exact text. Hidden labels are passed
        // over, so text left in a hidden part of the page does not count.
        for (auto* label : page->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }
    static platform::ui::Button* button(QWidget* within, const QString& text) {
        // Enabled or not is left out of the match; a disabled button with this text is returned as
        // well.
        for (auto* candidate : within->findChildren<platform::ui::Button*>())
            if (candidate->text() == text && candidate->isVisible()) return candidate;
        return nullptr;
    }
    // Setting the text is followed by the line edit's own signal for Enter, so the search starts
    // without needing keyboard focus or key events.
    void type(SearchSpectrumProductPage* page, const QString& text) {
        page->searchField()->setText(text);
        emit page->searchField()->lineEdit()->returnPressed();
    }
    // Gives the texts in the order the server recorded them. A call without the search argument
    // shows up as a question mark, which keeps it apart from a search for an empty text.
    std::vector<QString> searchesSent() {
        std::vector<QString> texts;
        for (const auto& request : server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("searchSpectrumProducts")))
            texts.push_back(QString::fromStdString(request.args.value("search", std::string("?"))));
        return texts;
    }
    // The total includes loads made while the page opened, so a test takes it once as a baseline
    // and compares later values with that.
    std::size_t accessLoads() {
        return server.requestsTo(QStringLiteral("viewerAccess"), QStringLiteral("getAccesses")).size();
    }

    std::unique_ptr<testing_support::AccessReviewCalls> copies;
    std::unique_ptr<testing_support::ProductSearchCalls> search;
    std::optional<platform::state::Subscription> keepRequests;
};

TEST_F(SearchPageTest, ARequestWithABlankMessageGoesAsNullAndTheRowWaits) {
    auto* page = open();
    // Opening the page must not search by itself; this has to be checked before the first text is
    // typed.
    EXPECT_TRUE(searchesSent().empty());
    renderWindow(QStringLiteral("search_empty"));
    type(page, QStringLiteral("电磁"));
    ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("申请访问")) != nullptr; }, 20000));
    // One entry with the full text: filling the field sends nothing, only Enter does.
    EXPECT_EQ(searchesSent(), std::vector{QStringLiteral("电磁")});
    renderWindow(QStringLiteral("search_rows"));
    button(page, QStringLiteral("申请访问"))->click();
    platform::ui::Dialog* dialog = nullptr;
    // The dialog opens asynchronously under the host, so it is looked up by object name until it
    // appears. The pointer is kept outside the lambda for the steps that follow.
    ASSERT_TRUE(waitUntil([&] {
        dialog = host->findChild<platform::ui::Dialog*>(QStringLiteral("request-access-dialog"));
        return dialog != nullptr;
    }));
    // Three spaces make a message that is not empty but holds no words, which has to reach the
    // server as null.
    dialog->findChild<platform::ui::TextArea*>(QStringLiteral("request-access-message"))->setText(QStringLiteral("   "));
    renderWindow(QStringLiteral("search_request_dialog"));
    dialog->findChild<platform::ui::Button*>(QStringLiteral("request-access-submit"))->click();
    ASSERT_TRUE(waitUntil([&] { return shownText(page, QStringLiteral("审批中")); }, 20000));
    // Read after the row has changed to the waiting text, by which time the request has been
    // recorded; exactly one may have been sent.
    const auto sent = server.requestsTo(QStringLiteral("spectrumAccess"), QStringLiteral("requestAccess"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].args.at("message").is_null());
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已发送申请")));
    renderWindow(QStringLiteral("search_pending"));
}

TEST_F(SearchPageTest, ALaterSearchWinsOverASlowerEarlierOne) {
    // The present handler is copied before it is replaced. The new handler captures that copy, so
    // it calls the earlier one and not itself.
    auto searches = server.endpoints().spectrumProduct.searchSpectrumProducts;
    server.endpoints().spectrumProduct.searchSpectrumProducts = [searches](const auto& request, const QString& text) {
        auto answer = searches(request, text);
        // Only the answer for 力学 is held back, by 600 ms, so the search sent first is answered
        // last.
        return text == QStringLiteral("力学") ? answer.after(std::chrono::milliseconds(600)) : answer;
    };
    auto* page = open();
    type(page, QStringLiteral("力学"));
    // There is no wait between the two searches, so the second starts while the first is still
    // open.
    type(page, QStringLiteral("化学"));
    // The target is relative to the answers sent so far, since opening the page has already used
    // some.
    ASSERT_TRUE(server.waitForAnswers(server.answersSent() + 6, std::chrono::seconds(20)));
    // An answer that was sent still has to reach the page; this runs the event loop so that a late
    // result could be applied if the page let it.
    QTest::qWait(100);
    // The two texts are chosen to differ in outcome: 力学 occurs in the product and would bring a
    // row, while 化学 finds nothing. The empty text therefore shows that the late answer was
    // dropped.
    EXPECT_TRUE(shownText(page, QStringLiteral("暂无搜索结果")));
    // Each search that starts raises the generation by one, and the two calls of type() make two.
    EXPECT_EQ(container->read(searchSpectrumProductProvider.notifier())->searchGeneration(), 2);
}

TEST_F(SearchPageTest, AnApprovalToastsOnceAndReloadsTheAccessesTwiceAndTheReadersList) {
    auto* page = open();
    type(page, QStringLiteral("7001"));
    ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("申请访问")) != nullptr; }, 20000));
    // The reader's list of learning spectra, as the home and the learning page hold it.
    const auto keepAccesses = container->listen(learning::page::viewerClientProvider, [](const auto&) {});
    // False while the provider holds no value, so it can be polled during a load; null entries in
    // the list are skipped.
    const auto listsAccess = [&](std::int64_t id) {
        const auto value = container->read(learning::page::viewerClientProvider);
        if (!value.hasValue()) return false;
        for (const auto& access : value.value().accesses)
            if (access && access->id() == id) return true;
        return false;
    };
    // The first load must be over and must lack access 8800. Otherwise its later presence could
    // come from that first load and would not show a reload.
    ASSERT_TRUE(waitUntil([&] { return container->read(learning::page::viewerClientProvider).hasValue(); }, 20000));
    ASSERT_FALSE(listsAccess(8800));
    // Taken after the first loads and before the approval, so the difference counts only what the
    // approval caused.
    const auto loads = accessLoads();
    // The author approves: the request and the learning copy arrive.
    requests->add({.readerUserId = QStringLiteral("66666666-6666-4666-8666-666666666666"),
                   .authorUserId = analytics_testing::kAuthorUserId,
                   .spectrumProductId = kProductId,
                   .productName = QStringLiteral("高中物理·力电热综合"),
                   .status = QStringLiteral("approved"),
                   .requestedMs = QDateTime::currentMSecsSinceEpoch()});
    // The copy is for the spectrum behind the shown product, which is what turns its row into one
    // that enters the learning page.
    learning->addAccess(8800, analytics_testing::kReaderAuthUserId, physics);
    // The models were changed directly, so the client has to be told to look. The refresh runs on
    // its own and the waits below watch for its effects.
    platform::async::startDetached(container->read(community::social::requestProvider.notifier())->refreshAccessRequests());
    // No request was listed before, so one that arrives already approved counts as newly approved.
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("您的申请已被批准")); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return shownText(page, QStringLiteral("进入学习")); }, 20000));
    // The learning page it opens finds the new access there.
    EXPECT_TRUE(waitUntil([&] { return listsAccess(8800); }, 20000));
    // The reader's list loads the accesses too: the snapshot, its retry two
    // seconds later and the list make three loads. Ending before the retry
    // left the retry asleep when the page went.
    ASSERT_TRUE(waitUntil([&] { return accessLoads() >= loads + 3; }, 20000));
    // Counted after the later loads are in, so a toast repeated by the second pass would be seen
    // here.
    EXPECT_EQ(toastTitles().count(QStringLiteral("您的申请已被批准")), 1);
    renderWindow(QStringLiteral("search_enter_learning"));
    (void)kSpectrumId;
}

}  // namespace
}  // namespace library::access
