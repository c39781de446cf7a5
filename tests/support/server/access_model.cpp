/*
 * Answers an author's calls about the readers of their products. Each call resolves the caller
 * from the authorization, and the product is looked up only among the caller's own. Whether access
 * is open is read from the learning model's figures, while seats_ keeps the ids and cancellations
 * that must outlast a run. A grant or cancellation changes the access first, then seats_, then the
 * file; a top-up touches only the ledger and the learning credits. The constructor just reads the
 * file, so stored seats take effect when restoreSeats() runs.
 */
#include "support/server/access_model.h"

#include "protocol/models/access_grants.h"
#include "protocol/models/people.h"
#include "support/server/access_review_calls.h"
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
using protocol::Uuid;

namespace {

// Carries the refusal inside a GrantAccessResult record, so the client decodes a result and reads
// its code; notYours() answers a status 400 exception instead.
Response refused(GrantAccessErrorCode code, const QString& message) {
    return recordReply(*GrantAccessResult::create({.success = false, .errorCode = code, .errorMessage = message}));
}

// One answer serves both an unknown product and another author's, since ownProduct() returns
// nothing for either.
Response notYours() {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", "题谱不存在或无权操作"}, {"errorType", "NotFoundError"}});
}

}  // namespace

// Keeps references to the four models, so they have to outlive this one.
AccessModel::AccessModel(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning,
                         AccessReviewCalls& copies, QString filePath)
    : accounts_(accounts), spectra_(spectra), learning_(learning), copies_(copies), store_(std::move(filePath)) {
    // Anything but a stored array leaves seats_ empty. A missing key takes its default, so an
    // entry without hasAccess counts as open.
    if (const auto stored = store_.load(); stored && stored->is_array())
        for (const auto& entry : *stored)
            seats_.push_back({.accessId = entry.value("accessId", std::int64_t{0}),
                              .reader = QString::fromStdString(entry.value("reader", std::string())),
                              .owner = QString::fromStdString(entry.value("owner", std::string())),
                              .productId = entry.value("productId", std::int64_t{0}),
                              .hasAccess = entry.value("hasAccess", true)});
}

// Writes the whole list each time, so callers update seats_ first. The keys must match those the
// constructor reads; a renamed one would load as its default, for example accessId 0.
void AccessModel::save() const {
    Json list = Json::array();
    for (const auto& seat : seats_)
        list.push_back(Json{{"accessId", seat.accessId},
                            {"reader", seat.reader.toStdString()},
                            {"owner", seat.owner.toStdString()},
                            {"productId", seat.productId},
                            {"hasAccess", seat.hasAccess}});
    store_.save(list);
}

void AccessModel::restoreSeats() {
    // Taken once, before the loop adds accesses, so the test below asks whether the seeds or the
    // reviews' copies already opened this id.
    const auto ids = learning_.accessIds();
    for (const auto& seat : seats_) {
        // With ids {1, 2}, a stored open seat 2 needs nothing and a cancelled seat 2 is only
        // cancelled. A cancelled seat 7 is granted first and then cancelled. If that grant fails,
        // the seat is skipped here but stays in seats_ and in the file.
        const bool present = std::find(ids.begin(), ids.end(), seat.accessId) != ids.end();
        // A cancelled seat is added and cancelled again, so that its id stays
        // taken and the cancellation counts as the analytics count them.
        if (!present && !copies_.grant(seat.accessId, seat.reader, seat.owner, seat.productId)) continue;
        if (!seat.hasAccess) learning_.cancelAccess(seat.accessId);
    }
}

// The handlers capture this, so the model must live as long as the server can call them.
void AccessModel::install(TestServer& server) {
    auto& table = server.endpoints().spectrumAccess;
    // Passing no reader to accessesOf() lists every reader of the product.
    table.getSpectrumAccesses = [this](const RecordedRequest& request, std::int64_t productId) {
        const auto* caller = accounts_.callerOf(request.authorization());
        if (!caller) return AccountModel::notSignedIn();
        const auto product = ownProduct(caller->authUserId, productId);
        if (!product) return notYours();
        return Response::json(accessesOf(caller->authUserId, *product, std::nullopt));
    };
    // Collects one reader's accesses across all the caller's products. An unknown viewer id gives
    // an empty list, not an error.
    table.getViewerAccesses = [this](const RecordedRequest& request, Uuid viewerId) {
        const auto* caller = accounts_.callerOf(request.authorization());
        if (!caller) return AccountModel::notSignedIn();
        const auto* reader = accounts_.findUser(
            [&](const AccountModel::AuthUser& user) { return user.viewerId == viewerId.toString(); });
        Json list = Json::array();
        if (reader)
            for (const auto& product : ownProducts(caller->authUserId))
                for (auto& access : accessesOf(caller->authUserId, product, reader->authUserId))
                    list.push_back(std::move(access));
        return Response::json(list);
    };
    // Accounts hold viewer ids as text, so the three calls below compare the form that
    // Uuid::toString() gives.
    table.grantViewerAccess = [this](const RecordedRequest& request, std::int64_t productId, Uuid viewerId) {
        return grant(request, productId, viewerId.toString());
    };
    table.revokeViewerAccess = [this](const RecordedRequest& request, std::int64_t productId, Uuid viewerId) {
        return revoke(request, productId, viewerId.toString());
    };
    table.rechargeViewerEnergy = [this](const RecordedRequest& request, std::int64_t productId, Uuid viewerId) {
        return recharge(request, productId, viewerId.toString());
    };
}

std::vector<AccessModel::Product> AccessModel::ownProducts(const QString& owner) const {
    std::vector<Product> products;
    for (const auto& doc : spectra_.store().productsOf(owner))
        products.push_back({.id = doc.value("id", std::int64_t{0}), .spectrumId = doc.value("spectrumId", std::int64_t{0})});
    return products;
}

// Searching only the owner's products is the ownership check itself; a product id is never
// accepted without it.
std::optional<AccessModel::Product> AccessModel::ownProduct(const QString& owner, std::int64_t productId) const {
    for (const auto& product : ownProducts(owner))
        if (product.id == productId) return product;
    return std::nullopt;
}

// Matches by spectrum, not by product, because that is what the figures carry. Two products on one
// spectrum therefore share an open access. The first match wins.
std::optional<std::int64_t> AccessModel::openAccess(const QString& reader, std::int64_t spectrumId) const {
    for (const auto& access : learning_.figures())
        if (access.reader == reader && access.spectrumId == spectrumId) return access.accessId;
    return std::nullopt;
}

// Finds cancelled seats as well as open ones. The pointer leads into seats_, so use it before
// anything is appended, which may move the elements.
AccessModel::Seat* AccessModel::seatOf(const QString& reader, std::int64_t productId) {
    const auto found = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& seat) {
        return seat.reader == reader && seat.productId == productId;
    });
    return found == seats_.end() ? nullptr : &*found;
}

Json AccessModel::accessesOf(const QString& owner, const Product& product, const std::optional<QString>& onlyReader) const {
    const auto* author = accounts_.findUser([&](const AccountModel::AuthUser& user) { return user.authUserId == owner; });
    // The granter is named by author id, or by auth user id when the account has none.
    const auto grantedBy = Uuid::parse(author && author->authorId ? *author->authorId : owner);
    Json list = Json::array();
    // Skips readers outside the filter and accounts without a viewer id, which the record needs.
    // The paid flag simply follows hasAccess.
    const auto add = [&](const QString& reader, bool hasAccess) {
        if (onlyReader && reader != *onlyReader) return;
        const auto* user = accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.authUserId == reader; });
        if (!user || !user->viewerId) return;
        list.push_back(ViewerSpectrumAccess::create({.viewerId = Uuid::parse(*user->viewerId),
                                                     .spectrumProductId = product.id,
                                                     .grantedById = grantedBy,
                                                     .hasAccess = hasAccess,
                                                     .seatFeePaid = hasAccess})
                           ->toJson());
    };
    // Readers with open access, each kept once; the owner's own access is left out. If the figures
    // give A, A and B, and the cancelled seats are A and C, the list is A open, B open, C
    // cancelled.
    std::vector<QString> open;
    for (const auto& access : learning_.figures())
        if (access.spectrumId == product.spectrumId && access.reader != owner &&
            std::find(open.begin(), open.end(), access.reader) == open.end()) {
            open.push_back(access.reader);
            add(access.reader, true);
        }
    // Cancelled seats come second, so that a reader who has access again is not also listed as
    // cancelled.
    for (const auto& seat : seats_)
        if (seat.productId == product.id && !seat.hasAccess &&
            std::find(open.begin(), open.end(), seat.reader) == open.end())
            add(seat.reader, false);
    return list;
}

// Every refusal comes before the seat is touched, and the charge is the last check, so a refused
// grant leaves seats_ and the file as they were.
Response AccessModel::grant(const RecordedRequest& request, std::int64_t productId, const QString& viewerId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto product = ownProduct(caller->authUserId, productId);
    // The caller needs an author identity as well as the product.
    if (!caller->authorId || !product)
        return refused(GrantAccessErrorCode::notFoundOrNoPermission, QStringLiteral("题谱不存在或无权操作"));
    const auto* reader =
        accounts_.findUser([&](const AccountModel::AuthUser& user) { return user.viewerId == viewerId; });
    if (!reader) return refused(GrantAccessErrorCode::viewerNotBound, QStringLiteral("该用户尚未绑定学习者身份"));
    // Checked before the charge, so that a reader with open access does not cost the author a
    // second fee.
    if (openAccess(reader->authUserId, product->spectrumId))
        return refused(GrantAccessErrorCode::invalidOperation, QStringLiteral("该读者已开通访问"));
    // Leaves the commercial flag unset, unlike recharge(), whose fee must come from the commercial
    // balance.
    const auto charged = spectra_.ledger().charge(caller->authUserId, {.type = BalanceTransactionType::seatFee,
                                                                      .points = AccessReviewCalls::kSeatFee,
                                                                      .note = QStringLiteral("开通读者访问"),
                                                                      .relatedSpectrumId = product->spectrumId});
    if (!charged.done)
        return recordReply(*GrantAccessResult::create({.success = false,
                                                       .errorCode = GrantAccessErrorCode::insufficientBalance,
                                                       .errorMessage = QStringLiteral("余额不足"),
                                                       .requiredPoints = AccessReviewCalls::kSeatFee,
                                                       .currentBalance = charged.account.balance()}));
    // A cancelled seat comes back under its own id, with the reader's progress.
    auto* seat = seatOf(reader->authUserId, productId);
    // A reader without a remembered seat for this product gets the learning model's next id.
    const auto accessId = seat ? seat->accessId : learning_.nextAccessId();
    (void)copies_.grant(accessId, reader->authUserId, caller->authUserId, productId);
    if (seat) seat->hasAccess = true;
    else seats_.push_back({.accessId = accessId, .reader = reader->authUserId, .owner = caller->authUserId,
                           .productId = productId, .hasAccess = true});
    save();
    return recordReply(*GrantAccessResult::create({.success = true}));
}

// Answers true when an access was cancelled. The ledger is not involved, so the seat fee is not
// returned here.
Response AccessModel::revoke(const RecordedRequest& request, std::int64_t productId, const QString& viewerId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto product = ownProduct(caller->authUserId, productId);
    if (!product) return notYours();
    const auto* reader =
        accounts_.findUser([&](const AccountModel::AuthUser& user) { return user.viewerId == viewerId; });
    const auto accessId = reader ? openAccess(reader->authUserId, product->spectrumId) : std::nullopt;
    // An unknown reader and one without open access both get a plain false, so repeating a
    // cancellation is not an error.
    if (!accessId) return Response::json(false);
    learning_.cancelAccess(*accessId);
    // Seeded and approved accesses become seats of this model once cancelled.
    if (auto* seat = seatOf(reader->authUserId, productId)) {
        // The open access was found by spectrum and may have another id than the remembered seat.
        // The seat takes the id just cancelled, because restoreSeats() will cancel by it.
        seat->accessId = *accessId;
        seat->hasAccess = false;
    } else {
        // Without this entry a seeded access would simply be open again at the next start.
        seats_.push_back({.accessId = *accessId, .reader = reader->authUserId, .owner = caller->authUserId,
                          .productId = productId, .hasAccess = false});
    }
    save();
    return Response::json(true);
}

// Needs open access, but neither reads nor changes seats_, so nothing is saved here.
Response AccessModel::recharge(const RecordedRequest& request, std::int64_t productId, const QString& viewerId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto product = ownProduct(caller->authUserId, productId);
    if (!product) return refused(GrantAccessErrorCode::notFoundOrNoPermission, QStringLiteral("题谱不存在或无权操作"));
    const auto* reader =
        accounts_.findUser([&](const AccountModel::AuthUser& user) { return user.viewerId == viewerId; });
    const auto accessId = reader ? openAccess(reader->authUserId, product->spectrumId) : std::nullopt;
    if (!accessId) return refused(GrantAccessErrorCode::invalidOperation, QStringLiteral("该读者尚未开通访问"));
    const auto charged = spectra_.ledger().charge(caller->authUserId, {.type = BalanceTransactionType::seatFee,
                                                                      .points = kEnergyFee,
                                                                      .note = QStringLiteral("补充学习能量"),
                                                                      .relatedSpectrumId = product->spectrumId,
                                                                      .commercial = true});
    // Reports both balances, since the total alone would not show why a commercial charge failed.
    if (!charged.done)
        return recordReply(*GrantAccessResult::create({.success = false,
                                                       .errorCode = GrantAccessErrorCode::insufficientCommercialBalance,
                                                       .errorMessage = QStringLiteral("额度不足"),
                                                       .requiredPoints = kEnergyFee,
                                                       .currentBalance = charged.account.balance(),
                                                       .currentCommercialBalance = charged.account.commercial}));
    // Reached only once the charge is done: 5 points paid add 20 credits to the open access.
    learning_.addCredits(*accessId, kEnergyCredits);
    return recordReply(*GrantAccessResult::create({.success = true}));
}

}  // namespace testing_support
