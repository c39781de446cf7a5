#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "protocol/models/publishing.h"
#include "support/server/access_review_calls.h"
#include "support/server/product_search_calls.h"

#include "../analytics/analytics_fixture.h"

#include <gtest/gtest.h>

namespace commerce::access {
namespace {

using analytics_testing::kProductId;
using analytics_testing::kSpectrumId;

// The stand-in's road into a product, through the client's own callers.
class ProductSearchCallsTest : public analytics_testing::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        copies = std::make_unique<testing_support::AccessReviewCalls>(model, *spectra, *learning, *requests);
        copies->install(server);
        search = std::make_unique<testing_support::ProductSearchCalls>(model, *spectra, *learning, *requests, *copies);
        search->install(server);
        // A name in two scripts lets one product serve both the Chinese searches and the ones that
        // differ in letter case.
        addProduct("高中物理·Mechanics");
    }
    app::server::ServerClient& client() { return *container->read(app::state::clientProvider); }
    std::vector<std::int64_t> hitsFor(const QString& text) {
        std::vector<std::int64_t> ids;
        for (const auto& hit : awaitValue(client().spectrumProduct().searchSpectrumProducts(text)))
            ids.push_back(hit->productId().value_or(-1));
        return ids;
    }

    // True when the call fails.
    template <class T>
    bool refused(QCoro::Task<T> call) {
        // The task is passed as a parameter and not captured: a coroutine keeps its parameters in
        // its own frame, while captures live in the lambda object and would go with it.
        auto caught = [](QCoro::Task<T> inner) -> QCoro::Task<bool> {
            try {
                (void)co_await std::move(inner);
                // Reached only when the awaited call did not throw; its result is dropped because
                // only success or failure matters here.
                co_return false;
            } catch (const std::exception&) {
                co_return true;
            }
        };
        return awaitValue(caught(std::move(call)));
    }

    std::unique_ptr<testing_support::AccessReviewCalls> copies;
    std::unique_ptr<testing_support::ProductSearchCalls> search;
};

TEST_F(ProductSearchCallsTest, SearchFindsByIdNameAndDescriptionInAnyCase) {
    ASSERT_TRUE(signInAs(QStringLiteral("tok-reader"), account_testing::kUserA, false));
    // The id must match in full: 7001 finds the product and its prefix 700 does not. Names match
    // on a part in any case, 电磁 occurs only in the description, and an empty text finds the
    // product too.
    const std::pair<const char*, bool> cases[] = {
        {"7001", true}, {"700", false}, {"mechanics", true}, {"MECH", true}, {"电磁", true}, {"化学", false}, {"", true},
    };
    // Comparing whole id lists also fails on a duplicate hit or on an extra product, not just on a
    // missing one.
    for (const auto& [text, found] : cases)
        EXPECT_EQ(hitsFor(QString::fromUtf8(text)), found ? std::vector<std::int64_t>{kProductId} : std::vector<std::int64_t>{})
            << text;
}

// The grant has a visible effect and a limit: the same search offers the self-grant before it and
// no longer after it, and a second grant for the same spectrum fails.
TEST_F(ProductSearchCallsTest, TheAuthorMayGrantTheirOwnProductOnceAndThenLearnsIt) {
    ASSERT_TRUE(signInAuthor());
    auto hits = awaitValue(client().spectrumProduct().searchSpectrumProducts(QStringLiteral("7001")));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0]->canSelfGrant());
    const auto copy = awaitValue(client().spectrumProduct().addOwnSpectrumToSelf(kSpectrumId));
    ASSERT_TRUE(copy->id().has_value());
    // The search is sent again because the hits already held are replies from before the grant.
    hits = awaitValue(client().spectrumProduct().searchSpectrumProducts(QStringLiteral("7001")));
    EXPECT_FALSE(hits[0]->canSelfGrant());
    EXPECT_TRUE(refused(client().spectrumProduct().addOwnSpectrumToSelf(kSpectrumId)));
}

TEST_F(ProductSearchCallsTest, AReaderHasOneOpenRequestPerProduct) {
    auto& user = signInUser(QStringLiteral("tok-reader"), account_testing::kUserA);
    user.userId = QStringLiteral("66666666-6666-4666-8666-666666666666");
    user.viewerId = QStringLiteral("6ba7b813-9dad-41d1-80b4-00c04fd430c8");
    auto& author = model.addAuthUser(QStringLiteral("tok-owner"), QStringLiteral("99999999-9999-4999-8999-999999999999"));
    (void)author;
    // The product belongs to the signed-in auth user in the fixture; a second author owns this one.
    spectra->addProduct(7002, QStringLiteral("99999999-9999-4999-8999-999999999999"),
                        platform::json::Json{{"__className__", "SpectrumProduct"}, {"id", 7002}, {"spectrumId", 1002},
                                             {"spectrum", physics->toJson()}, {"name", "周老师的物理题谱"}, {"price", 0.0},
                                             {"discribtion", ""}, {"authorId", "6ba7b81b-9dad-41d1-80b4-00c04fd430c8"},
                                             {"publishedDisplayOrder", 0}});
    // Filled in before the request is filed, since the stored request is expected to name the
    // author by this user id. The author id is the one in the product's JSON, which links the two.
    author.userId = QStringLiteral("88888888-8888-4888-8888-888888888888");
    author.authorId = QStringLiteral("6ba7b81b-9dad-41d1-80b4-00c04fd430c8");
    const auto filed = awaitValue(client().spectrumAccess().requestAccess(7002, QStringLiteral("想学")));
    EXPECT_EQ(filed->status(), protocol::models::AccessRequestStatus::pending);
    EXPECT_EQ(filed->message(), std::optional<QString>(QStringLiteral("想学")));
    // Leaving out the message makes no difference: the open request for product 7002 blocks a
    // second one.
    EXPECT_TRUE(refused(client().spectrumAccess().requestAccess(7002, std::nullopt)));
    // One stored request shows that the refused call added nothing, and the fatal check protects
    // the index on the next line.
    ASSERT_EQ(requests->requests().size(), 1u);
    EXPECT_EQ(requests->requests()[0].authorUserId, QStringLiteral("88888888-8888-4888-8888-888888888888"));
}

}  // namespace
}  // namespace commerce::access
