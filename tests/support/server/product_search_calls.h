#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <optional>

namespace testing_support {

class AccessRequestModel;
class AccessReviewCalls;
class LearningModel;
class AccountModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// A reader's road to a product: spectrumProduct.searchSpectrumProducts over
// every author's passed products (by id, or by name or description in any
// letter case), and spectrumAccess.requestAccess, which files one open
// request per reader and product with the AccessRequestModel, and
// spectrumProduct.addOwnSpectrumToSelf, an author's free copy of their own.
class ProductSearchCalls {
public:
    ProductSearchCalls(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                       AccessRequestModel& requests, AccessReviewCalls& copies);

    void install(TestServer& server);

private:
    Response search(const RecordedRequest& request, const QString& text) const;
    Response grantToSelf(const RecordedRequest& request, std::int64_t spectrumId);
    [[nodiscard]] bool learns(const QString& readerAuthUserId, std::int64_t spectrumId) const;
    Response requestAccess(const RecordedRequest& request, std::int64_t productId, const std::optional<QString>& message);

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    LearningModel& learning_;
    AccessRequestModel& requests_;
    AccessReviewCalls& copies_;
};

}  // namespace testing_support
