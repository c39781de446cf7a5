/*
 * Extends the balance fixture with the server models for notifications, social data, access
 * requests, spectra, learning and analytics, and installs each on the same server. The models hold
 * links to one another, so they are created in dependency order. One physics spectrum is built per
 * test and shared by the product and the readers' accesses. SetUp adds neither product, reader nor
 * request; tests call the add helpers for what they need, usually before they open a page.
 */
#pragma once

#include "support/records/physics_spectrum_builder.h"
#include "support/server/access_request_model.h"
#include "support/server/analytics_model.h"
#include "support/server/learning_model.h"
#include "support/server/notification_model.h"
#include "support/server/social_model.h"
#include "support/server/spectrum_model.h"

#include "../balance/balance_fixture.h"

#include <QDateTime>

namespace analytics_testing {

inline constexpr std::int64_t kProductId = 7001;
inline constexpr std::int64_t kSpectrumId = 1001;
// Access requests name the author by this user id, while the product is stored under the auth user
// account_testing::kUserA. A test that needs both has to keep the two kinds of id apart.
inline const QString kAuthorUserId = QStringLiteral("44444444-4444-4444-8444-444444444444");
inline const QString kReaderAuthUserId = QStringLiteral("77777777-7777-4777-8777-777777777777");
// Times are in milliseconds, to match currentMSecsSinceEpoch: a minute is 60,000 and a day
// 86,400,000.
inline constexpr std::int64_t kMinute = 60'000;
inline constexpr std::int64_t kDay = 24 * 60 * kMinute;

// The balance fixture's window with the stand-in's products, readers'
// accesses, access requests and analytics: the signed-in author owns one
// published physics product.
class AnalyticsTest : public balance_testing::BalanceTest {
protected:
    // Each model is given the ones before it by reference, so the order cannot be changed freely:
    // social needs notifications, requests need both, and analytics needs spectra, learning and
    // requests.
    void SetUp() override {
        BalanceTest::SetUp();
        notifications = std::make_unique<testing_support::NotificationModel>(model);
        notifications->install(server);
        social = std::make_unique<testing_support::SocialModel>(model, *notifications);
        social->install(server);
        requests = std::make_unique<testing_support::AccessRequestModel>(model, *social, *notifications);
        requests->install(server);
        // The spectrum model gets a plain pointer to the ledger; the fixture goes on owning it.
        spectra = std::make_unique<testing_support::SpectrumModel>(
            model, testing_support::SpectrumModel::Options{.ledger = ledger.get()});
        spectra->install(server);
        learning = std::make_unique<testing_support::LearningModel>(model, testing_support::LearningModel::Options{});
        learning->install(server);
        analytics = std::make_unique<testing_support::AnalyticsModel>(model, *spectra, *learning, *requests);
        analytics->install(server);
        // Owned by the same user the product is stored under, and built with kSpectrumId so that
        // products, accesses and fees refer to one spectrum.
        physics = testing_support::buildPhysicsSpectrum(
                      {.spectrumId = kSpectrumId, .editSpectrumId = 5001,
                       .ownerId = protocol::Uuid::parse(account_testing::kUserA)})
                      .editSpectrum->spectrum();
    }
    void TearDown() override {
        // The pages' calls end before the models that answer them go.
        host->setChild(new QWidget);
        // Runs the event loop for 300 ms after the page was replaced, which gives calls already
        // under way time to finish before the base class tears down.
        QTest::qWait(300);
        BalanceTest::TearDown();
    }

    // The id is fixed, so this adds the one product the other helpers refer to. Its description
    // holds words the default name lacks, which lets a search match on the description alone.
    void addProduct(const char* name = "高中物理·力电热综合") {
        spectra->addProduct(kProductId, account_testing::kUserA,
                            platform::json::Json{{"__className__", "SpectrumProduct"},
                                                 {"id", kProductId},
                                                 {"spectrumId", kSpectrumId},
                                                 {"spectrum", physics->toJson()},
                                                 {"name", name},
                                                 {"price", 0.0},
                                                 {"discribtion", "力学与电磁学"},
                                                 {"moderationStatus", "passed"},
                                                 {"frozenByOwnerDeletion", false},
                                                 {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                                                 {"publishedDisplayOrder", 0}});
    }
    // A reader of the product who came `daysAgo` for `minutes`, `visits` times a day apart.
    void addReader(std::int64_t accessId, const QString& reader, std::int64_t daysAgo, int visits, int minutes,
                   int drills) {
        learning->addAccess(accessId, reader, physics);
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        std::vector<std::pair<std::int64_t, std::int64_t>> spans;
        for (int v = 0; v < visits; ++v) {
            // Visit v begins daysAgo + v days and one hour back. With daysAgo 1, three visits and
            // 20 minutes, they begin 25, 49 and 73 hours ago and last 20 minutes each. The hour's
            // margin keeps visits of up to 60 minutes out of the future even for daysAgo 0.
            const std::int64_t start = now - (daysAgo + v) * kDay - 60 * kMinute;
            spans.emplace_back(start, start + minutes * kMinute);
        }
        // All drills share one moment, half an hour after the latest visit began; with zero drills
        // the list is empty.
        std::vector<std::int64_t> drillTimes(std::size_t(drills), now - daysAgo * kDay - 30 * kMinute);
        learning->seedHistory(accessId, 3, std::move(spans), std::move(drillTimes));
    }
    // No status is given, so the request keeps the model's default. The message is the one the
    // request page test expects in the row.
    void addPendingRequest(const QString& readerUserId) {
        requests->add({.readerUserId = readerUserId,
                       .authorUserId = kAuthorUserId,
                       .spectrumProductId = kProductId,
                       .productName = QStringLiteral("高中物理·力电热综合"),
                       .message = QStringLiteral("老师好"),
                       .requestedMs = QDateTime::currentMSecsSinceEpoch()});
    }

    // Members are destroyed in reverse order, so the analytics model goes before the models it
    // refers to. Keep the declarations in the order SetUp creates them.
    std::unique_ptr<testing_support::NotificationModel> notifications;
    std::unique_ptr<testing_support::SocialModel> social;
    std::unique_ptr<testing_support::AccessRequestModel> requests;
    std::unique_ptr<testing_support::SpectrumModel> spectra;
    std::unique_ptr<testing_support::LearningModel> learning;
    std::unique_ptr<testing_support::AnalyticsModel> analytics;
    protocol::models::Ptr<protocol::models::Spectrum> physics;
};

}  // namespace analytics_testing
