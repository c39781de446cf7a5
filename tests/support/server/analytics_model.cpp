/*
 * Computes seat and activity figures for a signed-in author by joining the author's products with
 * the reader accesses of the learning model on the spectrum id. ownProducts gives the product list
 * that both replies walk, building one summary per product and the totals alongside. An access to
 * a spectrum outside that list therefore adds nothing to either reply. Callers who are not signed
 * in are turned away before a model is read. The other models are held by reference and must
 * outlive this one.
 */
#include "support/server/analytics_model.h"

#include "support/server/analytics_own_products.h"

#include "protocol/models/analytics.h"
#include "support/server/access_request_model.h"
#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/spectrum_store.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <set>

namespace testing_support {

using namespace protocol::models;

namespace {

// A day in milliseconds, 86,400,000. The LL keeps the arithmetic in 64 bits: 30 days are
// 2,592,000,000, more than a 32-bit int holds.
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

}  // namespace

namespace analytics_detail {

// Reads the owner's product documents from the store and keeps those with an integer id and a
// spectrumId; others are skipped, so one incomplete document does not fail the whole reply. A
// missing name becomes an empty string.
std::vector<OwnProduct> ownProducts(SpectrumModel& spectra, const QString& owner) {
    std::vector<OwnProduct> products;
    for (const auto& doc : spectra.store().productsOf(owner)) {
        if (!doc.contains("id") || !doc.contains("spectrumId") || !doc["id"].is_number_integer()) continue;
        products.push_back({.id = doc["id"].get<std::int64_t>(),
                            .spectrumId = doc["spectrumId"].get<std::int64_t>(),
                            .name = QString::fromStdString(doc.value("name", std::string()))});
    }
    return products;
}

}  // namespace analytics_detail

using analytics_detail::ownProducts;

AnalyticsModel::AnalyticsModel(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                               AccessRequestModel& requests, Options options)
    : accounts_(accounts), spectra_(spectra), learning_(learning), requests_(requests), options_(std::move(options)) {}

// Options.now lets a test pin the clock, which makes the 7 and 30 day windows of activity()
// repeatable.
std::int64_t AnalyticsModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// The handlers capture this, so the model must stay at its address for as long as the server may
// call them.
void AnalyticsModel::install(TestServer& server) {
    server.endpoints().authorAnalytics.getSeatUsageStats = [this](const RecordedRequest& request) {
        return seatUsage(request);
    };
    server.endpoints().authorAnalytics.getStudentActivityStats = [this](const RecordedRequest& request) {
        return activity(request);
    };
    installDrillDowns(server);
}

// Seats are counted from accesses and cancellations, fees from the ledger's movements. A product
// with 3 accesses and 2 cancellations shows 3 active and 2 revoked seats and adds 5 to the granted
// total.
Response AnalyticsModel::seatUsage(const RecordedRequest& request) const {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    const auto figures = learning_.figures();
    // Fetched once before the loop, since the same list is scanned again for each product.
    const auto movements = spectra_.ledger().transactions(user->authUserId);
    std::int64_t granted = 0;
    std::int64_t active = 0;
    std::vector<Ptr<SpectrumSeatSummary>> perSpectrum;
    for (const auto& product : ownProducts(spectra_, user->authUserId)) {
        std::int64_t seats = 0;
        for (const auto& access : figures) seats += access.spectrumId == product.spectrumId ? 1 : 0;
        const std::int64_t revoked = learning_.cancelledCount(product.spectrumId);
        // The ledger books charges as negative amounts, so subtracting turns them into a positive
        // sum: a seat fee of -40 adds 40.
        std::int64_t fees = 0;
        for (const auto& movement : movements)
            if (movement->transactionType() == BalanceTransactionType::seatFee &&
                movement->relatedSpectrumId() == product.spectrumId)
                fees -= movement->amount();
        active += seats;
        granted += seats + revoked;
        perSpectrum.push_back(SpectrumSeatSummary::create({.spectrumProductId = product.id,
                                                           .spectrumName = product.name,
                                                           .activeSeats = seats,
                                                           .revokedSeats = revoked,
                                                           .totalSeatFeeSpent = fees}));
    }
    // Requests are matched by userId, not by the authUserId used above; a caller without a userId
    // gets 0.
    std::int64_t pending = 0;
    for (const auto& asked : requests_.requests())
        if (user->userId && asked.authorUserId == *user->userId && asked.status == QStringLiteral("pending")) ++pending;
    return recordReply(*SeatUsageStats::create({.totalSeatsGranted = granted,
                                                .activeSeats = active,
                                                .pendingRequests = pending,
                                                .perSpectrumSeats = std::move(perSpectrum)}));
}

// Builds the 7 and 30 day figures in one pass over the accesses. The sets count a reader once
// however many visits or products they have, so the per-product active readers can add up to more
// than the overall number.
Response AnalyticsModel::activity(const RecordedRequest& request) const {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    const std::int64_t now = nowMs();
    const std::int64_t weekAgo = now - 7 * kDay;
    const std::int64_t monthAgo = now - 30 * kDay;
    const auto figures = learning_.figures();
    // Holds readers with an access to one of the products, whether or not they ever visited.
    std::set<QString> readers;
    std::set<QString> active7;
    std::set<QString> active30;
    std::int64_t visits7 = 0;
    std::int64_t drills7 = 0;
    std::vector<Ptr<SpectrumActivitySummary>> perSpectrum;
    for (const auto& product : ownProducts(spectra_, user->authUserId)) {
        std::set<QString> productActive;
        std::int64_t productVisits = 0;
        std::int64_t dwell = 0;
        for (const auto& access : figures) {
            if (access.spectrumId != product.spectrumId) continue;
            readers.insert(access.reader);
            for (const auto& [from, to] : access.visits) {
                // A visit belongs to a window by its end. This test must come before the week's
                // continue, or a reader last seen 10 days ago would be missing from the 30 day
                // count.
                if (to >= monthAgo) active30.insert(access.reader);
                if (to < weekAgo) continue;
                active7.insert(access.reader);
                productActive.insert(access.reader);
                ++productVisits;
                // The full length counts even if the visit began before the window: one from 8
                // days ago to 6 days ago adds two days.
                dwell += to - from;
            }
            // Drill-downs are single moments, and one exactly at the week's edge still counts.
            for (const auto at : access.drillDowns) drills7 += at >= weekAgo ? 1 : 0;
        }
        visits7 += productVisits;
        // The average is a whole number of milliseconds, rounded down: 10 ms over 3 visits gives
        // 3. Without visits it is 0, which also avoids dividing by zero.
        perSpectrum.push_back(SpectrumActivitySummary::create(
            {.spectrumProductId = product.id,
             .spectrumName = product.name,
             .activeStudents7d = std::int64_t(productActive.size()),
             .totalVisits7d = productVisits,
             .avgDwellTimeMs = productVisits > 0 ? dwell / productVisits : 0}));
    }
    return recordReply(*StudentActivityOverview::create({.totalStudents = std::int64_t(readers.size()),
                                                         .activeStudentsLast7d = std::int64_t(active7.size()),
                                                         .activeStudentsLast30d = std::int64_t(active30.size()),
                                                         .totalVisits7d = visits7,
                                                         .totalDrillDowns7d = drills7,
                                                         .perSpectrumActivity = std::move(perSpectrum)}));
}

}  // namespace testing_support
