/*
 * Answers a search over products, a request for access to one, and an author's wish to learn their
 * own spectrum. Each call first identifies the caller and then looks through the products as the
 * store holds them at that moment. The search's canSelfGrant flag and grantToSelf both rest on
 * learns, so the offer and the grant agree on who learns already. Open requests are kept by
 * requests_ and copies are made by copies_; nothing is remembered here.
 */
#include "support/server/product_search_calls.h"

#include "content/format/plain_text.h"
#include "protocol/models/publishing.h"
#include "protocol/models/people.h"
#include "support/server/access_request_model.h"
#include "support/server/access_review_calls.h"
#include "support/server/learning_model.h"
#include "support/server/account_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/spectrum_store.h"
#include "support/server/test_server.h"

namespace testing_support {

using platform::json::Json;

ProductSearchCalls::ProductSearchCalls(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                                       AccessRequestModel& requests, AccessReviewCalls& copies)
    : accounts_(accounts), spectra_(spectra), learning_(learning), requests_(requests), copies_(copies) {}

// An access counts by spectrum, not by product, and both the reader and the spectrum have to
// match.
bool ProductSearchCalls::learns(const QString& readerAuthUserId, std::int64_t spectrumId) const {
    for (const auto& access : learning_.figures())
        if (access.reader == readerAuthUserId && access.spectrumId == spectrumId) return true;
    return false;
}

// Three cases end in the one error at the bottom: the spectrum is not among the caller's products,
// the caller learns it already, or no copy was given. The break statements lead there.
Response ProductSearchCalls::grantToSelf(const RecordedRequest& request, std::int64_t spectrumId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    for (const auto& doc : spectra_.store().productsOf(caller->authUserId)) {
        // The fallback of -1 keeps a product without a spectrum id from matching a request for
        // spectrum 0.
        if (doc.value("spectrumId", std::int64_t{-1}) != spectrumId) continue;
        if (learns(caller->authUserId, spectrumId)) break;
        // The caller takes both parts here, the one who gives and the one who receives.
        const auto accessId = copies_.giveCopy(caller->authUserId, caller->authUserId, doc.value("id", std::int64_t{0}));
        if (!accessId) break;
        return recordReply(*protocol::models::LearningSpectrum::create(
            {.id = *accessId, .authUserId = protocol::Uuid::parse(caller->authUserId), .spectrumId = spectrumId,
             .userMemoryFactor = 1.0}));
    }
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", "题谱不存在或已在学习"}, {"errorType", "NotFoundError"}});
}

// The handlers hold this object's address, so it must outlive the server's use of them.
void ProductSearchCalls::install(TestServer& server) {
    server.endpoints().spectrumProduct.searchSpectrumProducts = [this](const RecordedRequest& request,
                                                                       const QString& text) {
        return search(request, text);
    };
    server.endpoints().spectrumAccess.requestAccess = [this](const RecordedRequest& request, std::int64_t productId,
                                                             const std::optional<QString>& message) {
        return requestAccess(request, productId, message);
    };
    server.endpoints().spectrumProduct.addOwnSpectrumToSelf = [this](const RecordedRequest& request,
                                                                     std::int64_t spectrumId) {
        return grantToSelf(request, spectrumId);
    };
}

Response ProductSearchCalls::search(const RecordedRequest& request, const QString& text) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    // A search of blanks only is treated as empty and finds all passed products.
    const QString wanted = text.trimmed();
    Json hits = Json::array();
    for (const auto& [owner, doc] : spectra_.store().allProducts()) {
        // A missing status counts as passed. Pending, rejected and suspiciousPass products are all
        // left out.
        if (doc.value("moderationStatus", std::string("passed")) != "passed") continue;
        const auto id = doc.value("id", std::int64_t{0});
        const QString name = QString::fromStdString(doc.value("name", std::string()));
        // The stored description may be rich text. It is flattened first, so that the search meets
        // its words and not its markup; the reply carries the same plain text.
        const QString description =
            content::format::deltaJsonToPlainText(QString::fromStdString(doc.value("discribtion", std::string())));
        // The id has to match as a whole: "71" does not find product 7101 by id, but does find a
        // product with 71 in its name.
        const bool matches = wanted.isEmpty() || QString::number(id) == wanted ||
                             name.contains(wanted, Qt::CaseInsensitive) ||
                             description.contains(wanted, Qt::CaseInsensitive);
        if (!matches) continue;
        hits.push_back(Json{{"__className__", "SpectrumProductSearchResult"},
                            {"productId", id},
                            {"spectrumId", doc.value("spectrumId", std::int64_t{0})},
                            {"name", name.toStdString()},
                            {"description", description.toStdString()},
                            {"moderationStatus", "passed"},
                            // The caller's own product, while the caller does not learn it.
                            {"canSelfGrant", owner == caller->authUserId &&
                                                 !learns(caller->authUserId, doc.value("spectrumId", std::int64_t{0}))}});
    }
    return Response::json(hits);
}

// Checks run from the caller to the product to open requests, and only then is anything filed, so
// a refused call leaves no request behind.
Response ProductSearchCalls::requestAccess(const RecordedRequest& request, std::int64_t productId,
                                           const std::optional<QString>& message) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    // The request is filed under the reader's userId, so a caller who has none cannot go on.
    if (!caller->userId || !caller->viewerId)
        return Response::error(400, QStringLiteral("ServerException"),
                               {{"message", "请先绑定学习者身份"}, {"errorType", "InvalidOperationError"}});
    QString owner;
    QString name;
    for (const auto& [productOwner, doc] : spectra_.store().allProducts())
        if (doc.value("id", std::int64_t{0}) == productId) {
            owner = productOwner;
            name = QString::fromStdString(doc.value("name", std::string()));
        }
    // An empty owner means that no product had the id. The author needs a userId too, as the
    // request is addressed to it.
    const auto* author = accounts_.findUser([&](const AccountModel::AuthUser& user) { return user.authUserId == owner; });
    if (owner.isEmpty() || !author || !author->userId)
        return Response::error(400, QStringLiteral("ServerException"),
                               {{"message", "题谱不存在"}, {"errorType", "NotFoundError"}});
    // Only a pending request stands in the way; after it has been decided the reader may ask
    // again.
    for (const auto& open : requests_.requests())
        if (open.readerUserId == *caller->userId && open.spectrumProductId == productId &&
            open.status == QStringLiteral("pending"))
            return Response::error(400, QStringLiteral("ServerException"),
                                   {{"message", "已提交申请，请等待作者审批"}, {"errorType", "InvalidOperationError"}});
    const auto id = requests_.request(*caller->userId, *author->userId, productId, name, message);
    // request() gives back just the id, so the filed request is looked up again to send its full
    // form. The empty 500 below is left for the case that it is not in the list.
    for (const auto& filed : requests_.requests())
        if (filed.id == id) return Response::json(requests_.wireJson(filed));
    return Response::empty(500);
}

}  // namespace testing_support
