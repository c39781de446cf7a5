/*
 * Answers an author's decision on an access request and hands out the learning copies that follow
 * from an approval. A review finds the caller through the account model, matches the request,
 * charges the ledger, then goes through giveCopy to grant. grant builds the copy from the owner's
 * product, while giveCopy adds a fresh access id and writes the entry to the file. The constructor
 * loads earlier entries but hands out nothing, so restoreGrants has to run once the products are
 * in the spectrum store.
 */
#include "support/server/access_review_calls.h"

#include "protocol/models/access_grants.h"
#include "protocol/models/spectrum.h"
#include "support/server/access_request_model.h"
#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/spectrum_store.h"
#include "support/server/test_server.h"

#include <algorithm>

namespace testing_support {

using namespace protocol::models;

namespace {

// A refusal travels as a GrantAccessResult with success false, the same type a successful review
// answers with, so the client reads the reason from the error code.
Response refused(GrantAccessErrorCode code, const QString& message) {
    return recordReply(*GrantAccessResult::create({.success = false, .errorCode = code, .errorMessage = message}));
}

}  // namespace

AccessReviewCalls::AccessReviewCalls(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                                     AccessRequestModel& requests, QString filePath)
    : accounts_(accounts), spectra_(spectra), learning_(learning), requests_(requests), store_(std::move(filePath)) {
    // Content that is not an array is ignored and grants_ stays the empty array it was declared
    // as, which the push_back in giveCopy relies on.
    if (const auto stored = store_.load(); stored && stored->is_array()) grants_ = *stored;
}

void AccessReviewCalls::install(TestServer& server) {
    server.endpoints().spectrumAccess.reviewAccessRequest = [this](const RecordedRequest& request,
                                                                   std::int64_t requestId, bool approved) {
        return review(request, requestId, approved);
    };
}

// Calls grant and not giveCopy, so each copy keeps its stored access id and grants_ does not grow
// at every start. An entry whose product is not found gives no copy but stays in the list.
void AccessReviewCalls::restoreGrants() {
    for (const auto& entry : grants_)
        (void)grant(entry.value("accessId", std::int64_t{0}), QString::fromStdString(entry.value("reader", std::string())),
                    QString::fromStdString(entry.value("owner", std::string())), entry.value("productId", std::int64_t{0}));
}

bool AccessReviewCalls::grant(std::int64_t accessId, const QString& readerAuthUserId, const QString& ownerAuthUserId,
                              std::int64_t productId) {
    for (const auto& doc : spectra_.store().productsOf(ownerAuthUserId)) {
        // The defaults differ on purpose of matching: a document without an id counts as -1, while
        // a stored entry without a productId asks for 0, so the two do not meet. The contains test
        // must come before doc["spectrum"], because reading a missing key of a const document is
        // undefined.
        if (doc.value("id", std::int64_t{-1}) != productId || !doc.contains("spectrum") || !doc["spectrum"].is_object())
            continue;
        // The copy is built from the product's document as it is now, so a restored copy follows
        // the present product and not the one first granted.
        learning_.addAccess(accessId, readerAuthUserId, Spectrum::fromJson(doc["spectrum"]));
        return true;
    }
    return false;
}

std::optional<std::int64_t> AccessReviewCalls::giveCopy(const QString& readerAuthUserId, const QString& ownerAuthUserId,
                                                        std::int64_t productId) {
    const std::int64_t accessId = learning_.nextAccessId();
    if (!grant(accessId, readerAuthUserId, ownerAuthUserId, productId)) return std::nullopt;
    // Recorded only after grant succeeded, so the file gains no entry for an unknown product. The
    // whole list is saved each time.
    grants_.push_back(platform::json::Json{{"accessId", accessId},
                                           {"reader", readerAuthUserId.toStdString()},
                                           {"owner", ownerAuthUserId.toStdString()},
                                           {"productId", productId}});
    store_.save(grants_);
    return accessId;
}

Response AccessReviewCalls::review(const RecordedRequest& request, std::int64_t requestId, bool approved) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto all = requests_.requests();
    // An unknown id, another author's request and one already answered all end in the same
    // refusal, so the caller cannot tell them apart. The userId test guards the dereference after
    // it.
    const auto asked = std::find_if(all.begin(), all.end(), [&](const AccessRequestModel::AccessRequest& item) {
        return item.id == requestId && caller->userId && item.authorUserId == *caller->userId &&
               item.status == QStringLiteral("pending");
    });
    if (!caller->authorId || asked == all.end())
        return refused(GrantAccessErrorCode::notFoundOrNoPermission, QStringLiteral("申请不存在或已处理"));
    // A rejection ends here: it costs nothing and needs neither the reader's record nor the
    // product.
    if (!approved) {
        requests_.review(requestId, false);
        return recordReply(*GrantAccessResult::create({.success = true}));
    }
    const auto* reader = accounts_.userWithId(asked->readerUserId);
    if (!reader) return refused(GrantAccessErrorCode::viewerNotBound, QStringLiteral("该读者未绑定学习者身份"));
    // The product's spectrum must be there before anything is charged.
    std::int64_t spectrumId = 0;
    for (const auto& doc : spectra_.store().productsOf(caller->authUserId))
        if (doc.value("id", std::int64_t{-1}) == asked->spectrumProductId) spectrumId = doc.value("spectrumId", std::int64_t{0});
    // 0 covers both a product the caller does not own and one without a spectrumId.
    if (spectrumId == 0) return refused(GrantAccessErrorCode::notFoundOrNoPermission, QStringLiteral("题谱不存在"));
    const auto charged = spectra_.ledger().charge(
        caller->authUserId, {.type = BalanceTransactionType::seatFee,
                             .points = kSeatFee,
                             .note = QStringLiteral("批准访问申请"),
                             .relatedSpectrumId = spectrumId});
    // The request is not touched on this path, so the author can approve it later. With a balance
    // of 4 the answer carries requiredPoints 10 and currentBalance 4.
    if (!charged.done)
        return recordReply(*GrantAccessResult::create({.success = false,
                                                       .errorCode = GrantAccessErrorCode::insufficientBalance,
                                                       .errorMessage = QStringLiteral("余额不足"),
                                                       .requiredPoints = kSeatFee,
                                                       .currentBalance = charged.account.balance()}));
    (void)giveCopy(reader->authUserId, caller->authUserId, asked->spectrumProductId);
    // The search above takes pending requests only, so recording the answer is what stops a
    // repeated approval from charging again.
    requests_.review(requestId, true);
    return recordReply(*GrantAccessResult::create({.success = true}));
}

}  // namespace testing_support
