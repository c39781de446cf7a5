#pragma once

#include "protocol/uuid.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <set>

namespace testing_support {

class AccountModel;
class LearningModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// The authors' read-only previews on the stand-in. For the owner of a
// published product only (anyone else: "未查到已发布题谱"), the product's
// nodes as a reader sees them (problem.getProductSectionPreviewNode,
// getProductProblemPreviewNode), each problem by opaque token with its
// stored media turned into their addresses (getProductPreviewProblemByToken)
// and its flow (getProductPreviewSolutionFlowByProblemToken). The tokens
// are keyed hashes of product, node and position: stable over restarts,
// telling the client nothing. And, for the author of the product a reader's
// access was granted from, the authorAnalytics previews of that reader's
// copy, answered by the LearningModel.
class ProductPreviewCalls {
public:
    ProductPreviewCalls(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning);

    void install(TestServer& server);

    // The flow call of this problem content fails once (then answers), so
    // that a failed flow and its retry can be seen.
    void failFlowOnce(const QString& contentId) { failingFlows_.insert(contentId); }

    [[nodiscard]] static QString notFoundMessage() { return QStringLiteral("未查到已发布题谱"); }

private:
    struct Located;

    [[nodiscard]] Response nodeView(const RecordedRequest& request, std::int64_t productId, const protocol::Uuid& nodeId);
    [[nodiscard]] Response problem(const RecordedRequest& request, const QString& token, std::int64_t productId);
    [[nodiscard]] Response flow(const RecordedRequest& request, const QString& token, std::int64_t productId);
    // The reader's access when the caller is the author of the product it was
    // granted from; else the refusal to answer.
    [[nodiscard]] std::optional<Response> refuseCopy(const RecordedRequest& request, std::int64_t productId,
                                                     std::int64_t accessId) const;

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    LearningModel& learning_;
    std::set<QString> failingFlows_;
};

}  // namespace testing_support
