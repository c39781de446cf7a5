#pragma once

#include "support/server/scripted_response.h"

#include <cstdint>
#include <functional>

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
// getStudentActivityStats; getConsumptionStats is the ledger's own.
class AnalyticsModel {
public:
    struct Options {
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
    };

    AnalyticsModel(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                   AccessRequestModel& requests, Options options = {});

    void install(TestServer& server);

private:
    [[nodiscard]] Response seatUsage(const RecordedRequest& request) const;
    [[nodiscard]] Response activity(const RecordedRequest& request) const;
    [[nodiscard]] std::int64_t nowMs() const;

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    LearningModel& learning_;
    AccessRequestModel& requests_;
    Options options_;
};

}  // namespace testing_support
