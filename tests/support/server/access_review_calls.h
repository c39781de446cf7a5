#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace testing_support {

class AccessRequestModel;
class AccountModel;
class LearningModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// An author's review of a reader's access request
// (spectrumAccess.reviewAccessRequest). Approving charges the author the
// seat fee through the ledger and gives the reader a learning copy of the
// product in the LearningModel; the request model records the answer and
// tells the reader. The copies granted are kept in a JSON file and given
// again at the next start.
class AccessReviewCalls {
public:
    static constexpr std::int64_t kSeatFee = 10;

    AccessReviewCalls(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                      AccessRequestModel& requests, QString filePath = {});

    void install(TestServer& server);
    // Gives again the copies of earlier runs (after the products are seeded).
    void restoreGrants();
    // A new learning copy of the owner's product for the reader, kept for
    // the next start; its access id, none for an unknown product.
    std::optional<std::int64_t> giveCopy(const QString& readerAuthUserId, const QString& ownerAuthUserId,
                                         std::int64_t productId);

    // A learning copy under the given access id, which the caller keeps;
    // false for an unknown product.
    bool grant(std::int64_t accessId, const QString& readerAuthUserId, const QString& ownerAuthUserId,
               std::int64_t productId);

private:
    Response review(const RecordedRequest& request, std::int64_t requestId, bool approved);

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    LearningModel& learning_;
    AccessRequestModel& requests_;
    JsonFileStore store_;
    platform::json::Json grants_ = platform::json::Json::array();
};

}  // namespace testing_support
