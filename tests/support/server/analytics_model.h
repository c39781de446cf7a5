#pragma once

#include "support/server/scripted_response.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

#include <QString>

namespace testing_support {

class AccessRequestModel;
class AccountModel;
class LearningModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// The authors' analytics of the stand-in, computed on every call from the
// models that hold the facts: the caller's products (SpectrumModel), the
// readers' accesses with their visits and drill-downs (LearningModel), the
// waiting access requests (AccessRequestModel) and the seat fees of the
// ledger. It answers authorAnalytics.getSeatUsageStats and
// getStudentActivityStats; getConsumptionStats is the ledger's own. The
// drill-downs into one product and one reader (analytics_drill_down_calls.cpp)
// read the readers' learning copies: getSpectrumNodeReviewAgg,
// getSpectrumStudents (paged by an opaque cursor), getSpectrumStudentDetail
// and spectrumProduct.getDrillDownStats.
class AnalyticsModel {
public:
    struct Options {
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
    };

    AnalyticsModel(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                   AccessRequestModel& requests, Options options = {});

    void install(TestServer& server);

    // A reader whose recent data the author should read with care.
    void markAnomalous(const QString& readerAuthUserId) { anomalous_.insert(readerAuthUserId); }

private:
    [[nodiscard]] Response seatUsage(const RecordedRequest& request) const;
    [[nodiscard]] Response activity(const RecordedRequest& request) const;
    [[nodiscard]] std::int64_t nowMs() const;

    // The drill-downs (analytics_drill_down_calls.cpp).
    void installDrillDowns(TestServer& server);
    [[nodiscard]] Response nodeReviewAgg(const RecordedRequest& request, std::int64_t productId) const;
    [[nodiscard]] Response students(const RecordedRequest& request, std::int64_t productId, std::int64_t limit,
                                    const std::optional<QString>& cursor) const;
    [[nodiscard]] Response studentDetail(const RecordedRequest& request, std::int64_t productId,
                                         std::int64_t learningSpectrumId) const;
    [[nodiscard]] Response drillDownStats(const RecordedRequest& request, std::int64_t spectrumId) const;

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    LearningModel& learning_;
    AccessRequestModel& requests_;
    Options options_;
    std::set<QString> anomalous_;
};

}  // namespace testing_support
