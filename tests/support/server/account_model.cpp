/*
 * Keeps the signed-in users of the test server in a map from access token to user and answers the
 * account calls from it. Nearly every handler starts with callerOf, which turns the authorization
 * header into an entry or leads to a 401. One auth user may hold several tokens, each with its own
 * entry, so calls that change a name, a record or an account walk the whole map and treat all
 * entries with the same authUserId alike. Listeners run after the model has changed, which lets
 * other models follow registrations, sign-outs and deletions.
 */
#include "support/server/account_model.h"

#include "support/server/test_server.h"
#include "support/server/wire_json.h"

namespace testing_support {

// Adding a known token again changes its authUserId and keeps the other fields; it does not lift
// an earlier sign-out. The reference stays valid while other tokens are added, since map nodes do
// not move.
AccountModel::AuthUser& AccountModel::addAuthUser(const QString& accessToken, const QString& authUserId) {
    auto& user = users_[accessToken];
    user.authUserId = authUserId;
    return user;
}

AccountModel::AuthUser* AccountModel::userOfToken(const QString& accessToken) {
    const auto found = users_.find(accessToken);
    return found == users_.end() ? nullptr : &found->second;
}

AccountModel::AuthUser* AccountModel::callerOf(const QByteArray& authorization) {
    static const QByteArray prefix("Bearer ");
    if (!authorization.startsWith(prefix)) return nullptr;
    const QString token = QString::fromUtf8(authorization.mid(prefix.size()));
    // A signed-out token keeps its entry in users_, so this test has to come before the lookup.
    // userOfToken and findUser still find such a user.
    if (signedOut_.contains(token)) return nullptr;
    return userOfToken(token);
}

const AccountModel::AuthUser* AccountModel::findUser(const std::function<bool(const AuthUser&)>& matches) const {
    // The map is ordered by token, so the first match is the one with the smallest token string,
    // not the one added first.
    for (const auto& [token, user] : users_) {
        if (matches(user)) return &user;
    }
    return nullptr;
}

const AccountModel::AuthUser* AccountModel::userWithId(const QString& userId) const {
    // A user without a record has an empty userId, which equals no string, so it is not found
    // here.
    return findUser([&](const AuthUser& user) { return user.userId == userId; });
}

Response AccountModel::notSignedIn() {
    return Response::error(401, QStringLiteral("NotAuthorizedException"), {{"message", "not signed in"}});
}

Json AccountModel::userRecordJson(const AuthUser& user) {
    // Without a userId there is no record at all, and findSelf then answers null with success, not
    // an error.
    if (!user.userId) return nullptr;
    Json record = Json::object();
    record["__className__"] = "User";
    record["id"] = user.userId->toStdString();
    record["authUserId"] = user.authUserId.toStdString();
    record["online"] = false;
    record["authorId"] = textOrNull(user.authorId);
    record["viewerId"] = textOrNull(user.viewerId);
    record["contactLastChange"] = "2026-01-01T00:00:00.000Z";
    Json profile = Json::object();
    profile["__className__"] = "auth_core.UserProfileModel";
    profile["userName"] = textOrNull(user.userName);
    profile["fullName"] = nullptr;
    profile["email"] = textOrNull(user.email);
    profile["imageUrl"] = nullptr;
    record["userProfile"] = std::move(profile);
    return record;
}

Response AccountModel::changeMyName(const RecordedRequest& request, const std::optional<QString>& newName) {
    const AuthUser* user = callerOf(request.authorization());
    if (!user) return notSignedIn();
    // A missing name and one of blanks only both become empty and get the 400 below; "  Ann " is
    // stored as "Ann".
    const QString name = newName.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        return Response::error(400, QStringLiteral("ServerException"),
                               {{"__className__", "ServerException"},
                                {"message", "用户名不能为空"},
                                {"errorType", "InvalidOperationError"}});
    }
    // The profile belongs to the auth user, so every token of it sees the name.
    const QString authUserId = user->authUserId;
    for (auto& [token, other] : users_) {
        if (other.authUserId == authUserId) other.userName = name;
    }
    return Response::json(true);
}

Response AccountModel::deleteAccount(const RecordedRequest& request) {
    const AuthUser* user = callerOf(request.authorization());
    if (!user) return notSignedIn();
    // Every token of the account goes with it, so a later call with any of
    // them is refused like a key the server never issued.
    const QString authUserId = user->authUserId;
    // The id is copied first because this erases the entry `user` points to. The listeners then
    // run with the tokens already gone.
    std::erase_if(users_, [&](const auto& entry) { return entry.second.authUserId == authUserId; });
    for (const auto& listener : deletionListeners_) listener(authUserId);
    return Response::json(true);
}

void AccountModel::install(TestServer& server) {
    auto& endpoints = server.endpoints();
    endpoints.user.findSelf = [this](const RecordedRequest& request) {
        const AuthUser* user = callerOf(request.authorization());
        if (!user) return notSignedIn();
        return Response::json(userRecordJson(*user)).after(user->findSelfDelay);
    };
    // The parameters after isAuthor are not named, since listeners and addUserCalls read them from
    // request.args.
    endpoints.user.addUser = [this](const RecordedRequest& request, bool isAuthor, auto&&...) {
        AuthUser* user = callerOf(request.authorization());
        if (!user) return notSignedIn();
        addUserCalls_.push_back(request.args);
        // Every token of the auth user sees the same record.
        const auto id = [this] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(nextRecord_++, 12, 10, QChar(u'0')); };
        for (auto& [token, other] : users_) {
            if (other.authUserId != user->authUserId) continue;
            // Existing ids are kept, so a second call with the other role adds that role to the
            // same record. For a first author with one token, userId takes number 1 and authorId
            // number 2, while viewerId stays empty.
            if (!other.userId) other.userId = user->userId.value_or(id());
            user->userId = other.userId;
            if (isAuthor && !other.authorId) other.authorId = user->authorId.value_or(id());
            if (!isAuthor && !other.viewerId) other.viewerId = user->viewerId.value_or(id());
            user->authorId = other.authorId;
            user->viewerId = other.viewerId;
        }
        const QString authUserId = user->authUserId;
        for (const auto& listener : additionListeners_) listener(authUserId, request.args);
        // The record is read after the listeners ran, so what they change in it shows in the
        // answer.
        return Response::json(userRecordJson(*user));
    };
    endpoints.user.deleteAccount = [this](const RecordedRequest& request) { return deleteAccount(request); };
    endpoints.profile.changeMyName = [this](const RecordedRequest& request, const std::optional<QString>& newName) {
        return changeMyName(request, newName);
    };
    endpoints.phoneBind.isPhoneBound = [this](const RecordedRequest& request) {
        const AuthUser* user = callerOf(request.authorization());
        if (!user) return notSignedIn();
        // The scripted failure is answered without phoneCheckDelay, which applies to the normal
        // answer alone.
        if (user->phoneCheckFails)
            return Response::error(500, QStringLiteral("ServerException"), {{"message", "phone check failed"}});
        return Response::json(user->phone.has_value()).after(user->phoneCheckDelay);
    };
    endpoints.authCoreStatus.isSignedIn = [this](const RecordedRequest& request) {
        // No 401 here: a caller without an accepted token gets a plain false.
        return Response::json(callerOf(request.authorization()) != nullptr);
    };
    endpoints.authCoreStatus.signOutDevice = [this](const RecordedRequest& request) {
        static const QByteArray prefix("Bearer ");
        const QByteArray authorization = request.authorization();
        if (!callerOf(authorization)) return notSignedIn();
        // callerOf has accepted the header, so the prefix is known to be there and can be cut off.
        // Only this token ends; others of the same auth user go on working.
        const QString token = QString::fromUtf8(authorization.mid(prefix.size()));
        signedOut_.insert(token);
        for (const auto& listener : signOutListeners_) listener(token);
        return Response::empty();
    };
}

}  // namespace testing_support
