/*
 * Keeps friend requests, contact pairs and open event streams for the users of an account model,
 * and answers the server's socialize calls from them. The endpoint handlers resolve the caller
 * from the authorization header, change or read the lists, and answer with JSON or a refusal. A
 * friend request, an acceptance and a moderation result each leave a notification and also push a
 * ContactEvent to the streams open at that moment. Requests and contacts are written to the store
 * as they change, while streams live only in memory. install() must run before an event can reach
 * a client; until then pushes do nothing, though lists and notifications still change.
 */
#include "support/server/social_model.h"

#include "support/server/account_model.h"
#include "support/server/notification_model.h"
#include "support/server/recorded_request.h"
#include "support/server/stream_records.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <algorithm>

namespace testing_support {

SocialModel::SocialModel(AccountModel& accounts, NotificationModel& notifications, QString filePath)
    : accounts_(accounts), notifications_(notifications), store_(std::move(filePath)),
      now_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // Runs in the body, once every member is initialised, because it fills the lists and moves the
    // id counter.
    load();
}

SocialModel::~SocialModel() = default;

// Restores what save() wrote. Fields missing from a stored request fall back to zero, an empty
// string or false, so an incomplete entry still loads.
void SocialModel::load() {
    const auto stored = store_.load();
    // Nothing stored, or something other than an object, leaves the model with empty lists.
    if (!stored || !stored->is_object()) return;
    for (const auto& item : stored->value("requests", Json::array())) {
        FriendRequest request{.id = item.value("id", std::int64_t{0}),
                              .fromUserId = QString::fromStdString(item.value("from", std::string())),
                              .toUserId = QString::fromStdString(item.value("to", std::string())),
                              .message = QString::fromStdString(item.value("message", std::string())),
                              .accepted = item.value("accepted", false),
                              .foundMs = item.value("foundMs", std::int64_t{0})};
        // Keeps new ids above every loaded one whatever the stored order: after ids 7 and 3 the
        // counter is at least 8, so the next request cannot reuse either.
        nextRequestId_ = std::max(nextRequestId_, request.id + 1);
        requests_.push_back(std::move(request));
    }
    for (const auto& pair : stored->value("contacts", Json::array())) {
        // An entry that is not an array of exactly two is skipped, and the rest still load.
        if (pair.is_array() && pair.size() == 2)
            contacts_.emplace_back(QString::fromStdString(pair[0].get<std::string>()),
                                   QString::fromStdString(pair[1].get<std::string>()));
    }
}

// Rewrites both lists as a whole on each call, so every change to requests_ or contacts_ that
// should survive a restart has to be followed by it. Without a durable store it returns before
// building any JSON.
void SocialModel::save() const {
    if (!store_.isDurable()) return;
    Json requests = Json::array();
    for (const auto& request : requests_)
        requests.push_back(Json{{"id", request.id},
                                {"from", request.fromUserId.toStdString()},
                                {"to", request.toUserId.toStdString()},
                                {"message", request.message.toStdString()},
                                {"accepted", request.accepted},
                                {"foundMs", request.foundMs}});
    Json contacts = Json::array();
    for (const auto& [a, b] : contacts_) contacts.push_back(Json::array({a.toStdString(), b.toStdString()}));
    store_.save(Json{{"requests", requests}, {"contacts", contacts}});
}

// The answer for a call that is understood but not allowed: status 400 with the reason as the
// exception's message.
Response SocialModel::refusal(const QString& message) {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", message.toStdString()}, {"errorType", "InvalidOperationError"}});
}

// Null both when the header matches no auth user and when that auth user has no user id yet. The
// pointer leads into the account model's own record, so callers that go on to change state copy
// the string first.
const QString* SocialModel::callerUserId(const QByteArray& authorization) const {
    const auto* caller = accounts_.callerOf(authorization);
    return caller && caller->userId ? &*caller->userId : nullptr;
}

Json SocialModel::userJson(const QString& userId) const {
    const auto* user = accounts_.userWithId(userId);
    // An unknown id becomes JSON null, so a request or contact can still be listed when its user
    // is not in the account model.
    if (!user) return nullptr;
    auto json = AccountModel::userRecordJson(*user);
    // Presence is not stored: a user is online while at least one stream is open for them, worked
    // out each time the record is built.
    json["online"] = openStreamCount(userId) > 0;
    return json;
}

QString SocialModel::displayName(const QString& userId) const {
    const auto* user = accounts_.userWithId(userId);
    return user && user->userName ? *user->userName : QStringLiteral("未命名用户");
}

Json SocialModel::friendRequestJson(const FriendRequest& request) const {
    return Json{{"__className__", "FriendRequest"},
                {"id", request.id},
                {"sendById", request.fromUserId.toStdString()},
                {"sendBy", userJson(request.fromUserId)},
                {"sendToId", request.toUserId.toStdString()},
                {"sendTo", userJson(request.toUserId)},
                {"message", request.message.toStdString()},
                {"accepted", request.accepted},
                {"foundTime", wireTime(request.foundMs)}};
}

// A pair is stored once, in whichever order it was added, so both orders have to be compared.
bool SocialModel::areContacts(const QString& userId, const QString& otherUserId) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const auto& pair) {
        return (pair.first == userId && pair.second == otherUserId) || (pair.first == otherUserId && pair.second == userId);
    });
}

// Does nothing for a user paired with themselves or a pair already known in either order, which
// keeps a contact from being listed or told of presence twice.
void SocialModel::addContact(const QString& userId, const QString& otherUserId) {
    if (userId == otherUserId || areContacts(userId, otherUserId)) return;
    contacts_.emplace_back(userId, otherUserId);
    save();
}

// Assigns the id itself, replacing any the caller set, and returns it. A foundMs of 0 means "now";
// a caller that wants an older request passes its own time.
std::int64_t SocialModel::addFriendRequest(FriendRequest request) {
    request.id = nextRequestId_++;
    if (request.foundMs == 0) request.foundMs = now_();
    requests_.push_back(std::move(request));
    save();
    return requests_.back().id;
}

// Returns the reason for refusing, or nothing on success. On success the new request is the last
// element of requests_, which send() relies on to build its answer.
std::optional<QString> SocialModel::sendFriendRequest(const QString& fromUserId, const QString& toUserId,
                                                      const QString& message) {
    if (fromUserId == toUserId) return QStringLiteral("不能添加自己为好友");
    if (!accounts_.userWithId(toUserId)) return QStringLiteral("用户不存在");
    if (areContacts(fromUserId, toUserId)) return QStringLiteral("你们已经是好友");
    // Only an unanswered request in the same direction blocks a new one. One from the other user,
    // or one already accepted, does not.
    const bool pending = std::any_of(requests_.begin(), requests_.end(), [&](const FriendRequest& request) {
        return request.fromUserId == fromUserId && request.toUserId == toUserId && !request.accepted;
    });
    if (pending) return QStringLiteral("已发送过好友请求，请等待对方确认");
    const auto id = addFriendRequest({.fromUserId = fromUserId, .toUserId = toUserId, .message = message});
    const auto& sent = requests_.back();
    notifications_.add({.recipientId = toUserId,
                        .type = QStringLiteral("friendRequest"),
                        .title = QStringLiteral("新的好友请求"),
                        .body = displayName(fromUserId) + QStringLiteral("：") + message,
                        .relatedRequestId = id});
    // Both sides get the same event, with the sender as its userId, so the sender's other open
    // clients learn of the request too.
    const auto event = Json{{"friendRequest", friendRequestJson(sent)}};
    push(toUserId, fromUserId, event);
    push(fromUserId, fromUserId, event);
    return std::nullopt;
}

// Sends one event to every open stream of toUserId and returns how many took it. aboutUserId is
// whom the event concerns, which may be someone else. With two streams open and one push failing,
// the result is 1.
int SocialModel::push(const QString& toUserId, const QString& aboutUserId, Json fields) {
    if (!server_) return 0;
    Json event = Json::object();
    event["userId"] = aboutUserId.toStdString();
    // Copied in after userId, so a field with that same key would replace it.
    for (auto& [key, value] : fields.items()) event[key] = value;
    const auto envelope = classNameEnvelope(QStringLiteral("ContactEvent"), std::move(event));
    int reached = 0;
    for (const auto& [connection, userId] : streams_) {
        if (userId == toUserId && server_->pushStreamMessage(connection, envelope)) ++reached;
    }
    return reached;
}

// Tells an author the outcome twice over: a notification that stays in their list, and an event
// for the streams open now. The author is both receiver and subject of the event.
void SocialModel::pushModerationResult(const QString& authorUserId, std::int64_t spectrumProductId,
                                       const QString& spectrumName, bool passed) {
    const QString status = passed ? QStringLiteral("passed") : QStringLiteral("rejected");
    notifications_.add({.recipientId = authorUserId,
                        .type = QStringLiteral("moderationResult"),
                        .title = passed ? QStringLiteral("审核通过") : QStringLiteral("审核未通过"),
                        .body = QStringLiteral("题谱「") + spectrumName +
                                (passed ? QStringLiteral("」已通过内容审核") : QStringLiteral("」内容审核未通过")),
                        .relatedProductId = spectrumProductId,
                        .moderationStatus = status});
    push(authorUserId, authorUserId,
         Json{{"moderationResult",
               {{"__className__", "ModerationNotification"},
                {"spectrumProductId", spectrumProductId},
                {"spectrumName", spectrumName.toStdString()},
                {"moderationStatus", status.toStdString()},
                {"violationCount", passed ? 0 : 2}}}});
}

void SocialModel::dropStreams() {
    if (!server_) return;
    // The ids are copied first because streamEnded() erases from streams_ when the server reports
    // a closed stream; if that happened during a loop over the map itself, its iterator would
    // become invalid.
    std::vector<QString> open;
    for (const auto& [connection, userId] : streams_) open.push_back(connection);
    for (const auto& connection : open)
        server_->pushStreamException(connection, classNameEnvelope(QStringLiteral("ServerException"),
                                                                   Json{{"message", "连接已断开"}}));
}

int SocialModel::openStreamCount(const QString& userId) const {
    return static_cast<int>(std::count_if(streams_.begin(), streams_.end(),
                                          [&](const auto& stream) { return stream.second == userId; }));
}

Response SocialModel::friendRequestsOf(const RecordedRequest& request, const QString& myAuthUserId, bool descending) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    // The id is compared as text, so it must be written the same way as the account model's
    // authUserId.
    if (caller->authUserId != myAuthUserId) return refusal(QStringLiteral("只能查看自己的好友请求"));
    // A signed-in caller without a user id gets an empty list here, whereas contactsOf() answers
    // them as not signed in.
    if (!caller->userId) return Response::json(Json::array());
    std::vector<FriendRequest> mine;
    for (const auto& entry : requests_)
        if (entry.fromUserId == *caller->userId || entry.toUserId == *caller->userId) mine.push_back(entry);
    // Stable, so requests with equal times keep the order they were added in, for both directions
    // of sorting.
    std::stable_sort(mine.begin(), mine.end(), [descending](const FriendRequest& a, const FriendRequest& b) {
        return descending ? a.foundMs > b.foundMs : a.foundMs < b.foundMs;
    });
    Json list = Json::array();
    for (const auto& entry : mine) list.push_back(friendRequestJson(entry));
    return Response::json(list);
}

Response SocialModel::contactsOf(const RecordedRequest& request) {
    const auto* me = callerUserId(request.authorization());
    if (!me) return AccountModel::notSignedIn();
    Json list = Json::array();
    std::int64_t id = 1;
    for (const auto& [a, b] : contacts_) {
        // Other people's pairs still use up a number, so a contact's id is its position in
        // contacts_ and is the same for both of its users. With pairs A-B, C-D and D-A, A sees ids
        // 1 and 3, and D sees 2 and 3.
        if (a != *me && b != *me) {
            ++id;
            continue;
        }
        const QString other = a == *me ? b : a;
        list.push_back(Json{{"__className__", "Contact"},
                            {"id", id++},
                            {"contactById", me->toStdString()},
                            {"contactBy", nullptr},
                            {"blocked", false},
                            {"contactedId", other.toStdString()},
                            {"contacted", userJson(other)}});
    }
    return Response::json(list);
}

Response SocialModel::search(const RecordedRequest& request, const QString& value) {
    if (!callerUserId(request.authorization())) return AccountModel::notSignedIn();
    const QString wanted = value.trimmed();
    // Blank input finds nobody, and the answer is the same null as for a value without a match.
    if (wanted.isEmpty()) return Response::json(nullptr);
    const auto* found = accounts_.findUser([&](const AccountModel::AuthUser& user) {
        // The whole value must equal a phone, email or user name. Requiring a user id here is what
        // makes the dereference below valid.
        return user.userId && (user.phone == wanted || user.email == wanted || user.userName == wanted);
    });
    return Response::json(found ? userJson(*found->userId) : Json(nullptr));
}

Response SocialModel::send(const RecordedRequest& request, const QString& toUserId, const QString& message) {
    const auto* me = callerUserId(request.authorization());
    if (!me) return AccountModel::notSignedIn();
    const QString from = *me;
    if (const auto refused = sendFriendRequest(from, toUserId, message)) return refusal(*refused);
    return Response::json(friendRequestJson(requests_.back()));
}

Response SocialModel::accept(const RecordedRequest& request, const QString& fromUserId) {
    const auto* me = callerUserId(request.authorization());
    if (!me) return AccountModel::notSignedIn();
    const QString accepter = *me;
    auto entry = std::find_if(requests_.begin(), requests_.end(), [&](const FriendRequest& candidate) {
        // Matches only a request sent to the caller and still open, so accepting the same one
        // twice is refused the second time.
        return candidate.fromUserId == fromUserId && candidate.toUserId == accepter && !candidate.accepted;
    });
    if (entry == requests_.end()) return refusal(QStringLiteral("好友请求不存在或已处理"));
    entry->accepted = true;
    // Saved here because addContact() returns without saving when the two are already contacts,
    // and the accepted flag would then not reach the store.
    save();
    addContact(accepter, fromUserId);
    notifications_.add({.recipientId = fromUserId,
                        .type = QStringLiteral("becomeFriends"),
                        .title = QStringLiteral("你们已成为好友"),
                        .body = displayName(accepter) + QStringLiteral(" 通过了你的好友请求")});
    // Only the requester is told by event; the accepter learns the outcome from the answer to this
    // call.
    push(fromUserId, accepter, Json{{"becomeFriends", accepter.toStdString()}});
    return Response::json(true);
}

// Returns the status text for the opening stream: "success", or an exception name when the header
// is absent or has no user behind it.
QString SocialModel::subscribe(const StreamOpen& open) {
    const auto* me = open.authorization ? callerUserId(open.authorization->toUtf8()) : nullptr;
    if (!me) return QStringLiteral("NotAuthorizedException");
    const QString userId = *me;
    // Counted before the new stream is recorded, so contacts hear "online" only for a user's first
    // stream and not for a second device.
    const bool first = openStreamCount(userId) == 0;
    streams_[open.connectionId] = userId;
    if (first) tellFriendsPresence(userId, true);
    return QStringLiteral("success");
}

// The counterpart of subscribe(). Connections that were never recorded are ignored.
void SocialModel::streamEnded(const QString& connectionId) {
    const auto stream = streams_.find(connectionId);
    if (stream == streams_.end()) return;
    // Copied before the erase, which destroys the string in the map. Counting afterwards means
    // "offline" goes out only when the last stream is gone: closing one of two sends nothing.
    const QString userId = stream->second;
    streams_.erase(stream);
    if (openStreamCount(userId) == 0) tellFriendsPresence(userId, false);
}

// The user may stand on either side of a pair, so both are checked and the event goes to the
// opposite one.
void SocialModel::tellFriendsPresence(const QString& userId, bool online) {
    for (const auto& [a, b] : contacts_) {
        if (a == userId) push(b, userId, Json{{"online", online}});
        if (b == userId) push(a, userId, Json{{"online", online}});
    }
}

// The handlers capture this model, so it must outlive their use by the server. Keeping the
// server's address is what turns push() and dropStreams() on.
void SocialModel::install(TestServer& server) {
    server_ = &server;
    auto& table = server.endpoints().socialize;
    table.findMyFriendRequests = [this](const RecordedRequest& request, protocol::Uuid me, bool descending) {
        return friendRequestsOf(request, me.toString(), descending);
    };
    table.getContactsFromDatabase = [this](const RecordedRequest& request) { return contactsOf(request); };
    table.searchUser = [this](const RecordedRequest& request, const QString& value) { return search(request, value); };
    table.sendFriendRequest = [this](const RecordedRequest& request, protocol::Uuid to, const QString& message) {
        return send(request, to.toString(), message);
    };
    table.acceptFriendRequest = [this](const RecordedRequest& request, protocol::Uuid from) {
        return accept(request, from.toString());
    };
    table.subscribe = [this](const StreamOpen& open, bool) { return subscribe(open); };
    // Without this connection ended streams would stay in streams_, and their users would remain
    // online.
    connect(&server, &TestServer::streamClosed, this, &SocialModel::streamEnded);
}

}  // namespace testing_support
