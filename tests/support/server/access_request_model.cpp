/*
 * Keeps readers' access requests in memory and, with a durable store, in a JSON file, and tells
 * the other side about each step. A new request gets its id and time in add(), is saved, and then
 * goes to the author as a notification and a push. A review changes the stored entry, saves it and
 * reports to the reader the same way. Lists and pushes share toJson(), so clients decode one
 * shape.
 */
#include "support/server/access_request_model.h"

#include "support/server/account_model.h"
#include "support/server/notification_model.h"
#include "support/server/recorded_request.h"
#include "support/server/social_model.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QDateTime>

#include <algorithm>

namespace testing_support {

namespace {

// An absent key, a null and a value of another type all count as no text, so a message stored as
// null loads as none.
std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace

AccessRequestModel::AccessRequestModel(AccountModel& accounts, SocialModel& social, NotificationModel& notifications,
                                       QString filePath)
    : accounts_(accounts), social_(social), notifications_(notifications), store_(std::move(filePath)),
      now_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // Loading here means isEmpty() and the next id already reflect the file when seeding starts.
    load();
}

void AccessRequestModel::load() {
    const auto stored = store_.load();
    // Without a stored array the list stays empty and ids start at 1.
    if (!stored || !stored->is_array()) return;
    for (const auto& item : *stored) {
        AccessRequest request{.id = item.value("id", std::int64_t{0}),
                              .readerUserId = optionalText(item, "reader").value_or(QString()),
                              .authorUserId = optionalText(item, "author").value_or(QString()),
                              .spectrumProductId = item.value("spectrumProductId", std::int64_t{0}),
                              .productName = optionalText(item, "productName").value_or(QString()),
                              .message = optionalText(item, "message"),
                              .status = optionalText(item, "status").value_or(QStringLiteral("pending")),
                              .requestedMs = item.value("requestedMs", std::int64_t{0})};
        // An unreviewed request is saved with null here, so only an integer sets the time. The
        // item is const, so the key is checked before it is indexed.
        if (item.contains("reviewedMs") && item["reviewedMs"].is_number_integer())
            request.reviewedMs = item["reviewedMs"].get<std::int64_t>();
        // Keeps new ids above every stored one, whatever the order: ids 3, 9, 5 move nextId_ to 4,
        // 10 and 10.
        nextId_ = std::max(nextId_, request.id + 1);
        requests_.push_back(std::move(request));
    }
}

void AccessRequestModel::save() const {
    // A store that is not durable gets no write; requests_ is then the only copy.
    if (!store_.isDurable()) return;
    Json all = Json::array();
    for (const auto& request : requests_)
        all.push_back(Json{{"id", request.id},
                           {"reader", request.readerUserId.toStdString()},
                           {"author", request.authorUserId.toStdString()},
                           {"spectrumProductId", request.spectrumProductId},
                           {"productName", request.productName.toStdString()},
                           {"message", textOrNull(request.message)},
                           {"status", request.status.toStdString()},
                           {"requestedMs", request.requestedMs},
                           {"reviewedMs", request.reviewedMs ? Json(*request.reviewedMs) : Json(nullptr)}});
    store_.save(all);
}

// Looks both users up at each call, so the record shows their present identities, not those at the
// time of asking.
Json AccessRequestModel::toJson(const AccessRequest& request) const {
    const auto* reader = accounts_.userWithId(request.readerUserId);
    const auto* author = accounts_.userWithId(request.authorUserId);
    // Empty text when the reader is unknown or has no viewer id; the nested viewer is null only
    // when the reader is unknown.
    const std::string viewerId = reader && reader->viewerId ? reader->viewerId->toStdString() : std::string();
    Json viewer = nullptr;
    if (reader) {
        viewer = Json{{"__className__", "Viewer"},
                      {"id", textOrNull(reader->viewerId)},
                      {"authUserId", reader->authUserId.toStdString()},
                      {"user", social_.userJson(request.readerUserId)}};
    }
    // The product as far as the request knows it: enough for its name.
    Json product = nullptr;
    // The product record needs an author id, so without one it stays null and only
    // spectrumProductId names the product.
    if (author && author->authorId)
        product = Json{{"__className__", "SpectrumProduct"},
                       {"id", request.spectrumProductId},
                       {"name", request.productName.toStdString()},
                       {"price", 0.0},
                       {"discribtion", ""},
                       {"authorId", author->authorId->toStdString()},
                       {"publishedDisplayOrder", 0}};
    return Json{{"__className__", "SpectrumAccessRequest"},
                {"id", request.id},
                {"viewerId", viewerId},
                {"viewer", viewer},
                {"spectrumProductId", request.spectrumProductId},
                {"spectrumProduct", product},
                {"authorId", author && author->authorId ? author->authorId->toStdString() : std::string()},
                {"message", textOrNull(request.message)},
                {"status", request.status.toStdString()},
                {"requestedAt", wireTime(request.requestedMs)},
                {"reviewedAt", request.reviewedMs ? Json(wireTime(*request.reviewedMs)) : Json(nullptr)}};
}

// An id set by the caller is overwritten. A requestedMs of 0 means now, so seeds can bring their
// own times.
std::int64_t AccessRequestModel::add(AccessRequest request) {
    request.id = nextId_++;
    if (request.requestedMs == 0) request.requestedMs = now_();
    requests_.push_back(std::move(request));
    save();
    // The argument has been moved from, so the id is read from the stored entry.
    return requests_.back().id;
}

// Does not look for an earlier request, so asking twice makes two entries with their own ids.
std::int64_t AccessRequestModel::request(const QString& readerUserId, const QString& authorUserId,
                                         std::int64_t spectrumProductId, const QString& productName,
                                         std::optional<QString> message) {
    // Stored first, because the notification and the push both carry the id.
    const auto id = add({.readerUserId = readerUserId,
                         .authorUserId = authorUserId,
                         .spectrumProductId = spectrumProductId,
                         .productName = productName,
                         .message = std::move(message)});
    notifications_.add({.recipientId = authorUserId,
                        .type = QStringLiteral("accessRequest"),
                        .title = QStringLiteral("新的访问申请"),
                        .body = social_.displayName(readerUserId) + QStringLiteral(" 申请访问「") + productName +
                                QStringLiteral("」"),
                        .relatedProductId = spectrumProductId,
                        .relatedRequestId = id,
                        .accessRequestStatus = QStringLiteral("pending")});
    // The last entry is the one add() just appended, complete with id and time.
    social_.push(authorUserId, readerUserId, Json{{"accessRequest", toJson(requests_.back())}});
    return id;
}

// Records the answer but opens no access itself. Reviewing a request again replaces its status and
// time and informs the reader again.
bool AccessRequestModel::review(std::int64_t requestId, bool approved) {
    const auto entry = std::find_if(requests_.begin(), requests_.end(),
                                    [&](const AccessRequest& request) { return request.id == requestId; });
    // An unknown id returns before anything is saved or sent.
    if (entry == requests_.end()) return false;
    entry->status = approved ? QStringLiteral("approved") : QStringLiteral("rejected");
    entry->reviewedMs = now_();
    save();
    // A copy, so the steps below do not depend on the iterator, which would become invalid if
    // requests_ grew meanwhile.
    const auto reviewed = *entry;
    notifications_.add({.recipientId = reviewed.readerUserId,
                        .type = QStringLiteral("accessRequestReview"),
                        .title = approved ? QStringLiteral("访问申请已通过") : QStringLiteral("访问申请未通过"),
                        .body = QStringLiteral("「") + reviewed.productName + QStringLiteral("」"),
                        .relatedProductId = reviewed.spectrumProductId,
                        .relatedRequestId = reviewed.id,
                        .accessRequestStatus = reviewed.status});
    social_.push(reviewed.readerUserId, reviewed.authorUserId, Json{{"accessRequestReview", toJson(reviewed)}});
    return true;
}

Response AccessRequestModel::list(const RecordedRequest& request, bool asAuthor) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    // Requests name users by user record id, so a caller without one has none. This comes before
    // the author check, so such a caller gets an empty list from both calls.
    if (!caller->userId) return Response::json(Json::array());
    if (asAuthor && !caller->authorId)
        return Response::error(400, QStringLiteral("ServerException"),
                               {{"message", "仅作者可查看访问申请"}, {"errorType", "InvalidOperationError"}});
    std::vector<AccessRequest> chosen;
    for (const auto& entry : requests_) {
        // An author sees only what still waits for an answer; a reader sees their requests in
        // every status.
        if (asAuthor ? entry.authorUserId == *caller->userId && entry.status == u"pending"
                     : entry.readerUserId == *caller->userId)
            chosen.push_back(entry);
    }
    // Newest first, with equal times kept in stored order: requests 1, 2 and 3 made at 100, 300
    // and 300 come out as 2, 3, 1.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const AccessRequest& a, const AccessRequest& b) { return a.requestedMs > b.requestedMs; });
    Json all = Json::array();
    for (const auto& entry : chosen) all.push_back(toJson(entry));
    return Response::json(all);
}

// Both calls share list(); the flag picks the author's or the reader's side. The handlers capture
// this, so the model must outlive their use.
void AccessRequestModel::install(TestServer& server) {
    auto& table = server.endpoints().spectrumAccess;
    table.getPendingAccessRequests = [this](const RecordedRequest& request) { return list(request, true); };
    table.getMyAccessRequests = [this](const RecordedRequest& request) { return list(request, false); };
}

}  // namespace testing_support
