#pragma once

#include "support/server/scripted_response.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace testing_support {

class TestServer;
struct RecordedRequest;

// The sign-in side of the stand-in server in memory: auth users known by
// their access token, each with a bound phone or none and a user record or
// none. It answers `user.findSelf` (the record with the auth user's profile),
// `user.addUser` (which gives the caller a record with the chosen role),
// `user.deleteAccount`, `profile.changeMyName`, `phoneBind.isPhoneBound` and
// the auth core module's `status` (`isSignedIn`, `signOutDevice`) from the
// model, for the caller the authorization header names. An unknown,
// signed-out or deleted account's token gets 401, as the server framework
// answers a key it does not accept.
class AccountModel {
public:
    struct AuthUser {
        QString authUserId;
        std::optional<QString> phone;
        // The user record; none until registration added one.
        std::optional<QString> userId;
        std::optional<QString> authorId;
        std::optional<QString> viewerId;
        // The auth user's profile, shared by every token of it.
        std::optional<QString> userName;
        std::optional<QString> email;
        // How long `user.findSelf` and `phoneBind.isPhoneBound` take for this
        // user (a test slows one user down to overtake its answer).
        std::chrono::milliseconds findSelfDelay{0};
        std::chrono::milliseconds phoneCheckDelay{0};
        // The check fails with 500 when set.
        bool phoneCheckFails = false;
    };

    // A user reached with "Bearer " + `accessToken`.
    AuthUser& addAuthUser(const QString& accessToken, const QString& authUserId);
    [[nodiscard]] AuthUser* userOfToken(const QString& accessToken);
    // The user an authorization header ("Bearer " + token) reaches; none for
    // a missing, unknown, signed-out or deleted one.
    [[nodiscard]] AuthUser* callerOf(const QByteArray& authorization);
    // The first user the test holds (tokens of one auth user share its
    // record), none when no user does.
    [[nodiscard]] const AuthUser* findUser(const std::function<bool(const AuthUser&)>& matches) const;
    [[nodiscard]] const AuthUser* userWithId(const QString& userId) const;

    // Called with the auth user id of every deleted account, after its
    // tokens are gone, so that the models over this one forget it too.
    void onAccountDeleted(std::function<void(const QString& authUserId)> listener) {
        deletionListeners_.push_back(std::move(listener));
    }

    // Called with the token of every device session the client ended.
    void onSignedOut(std::function<void(const QString& accessToken)> listener) {
        signOutListeners_.push_back(std::move(listener));
    }

    // Called after every `user.addUser` with the caller's auth user id and
    // the call's arguments, so that the models over this one see a
    // registration (and the invite code it came with).
    void onUserAdded(std::function<void(const QString& authUserId, const Json& arguments)> listener) {
        additionListeners_.push_back(std::move(listener));
    }

    // Scripts the calls on `server`; the model must outlive its use.
    void install(TestServer& server);

    // The arguments of every `user.addUser`, in order.
    [[nodiscard]] const std::vector<Json>& addUserCalls() const { return addUserCalls_; }

    // Tokens whose device session the client ended.
    [[nodiscard]] const std::set<QString>& signedOutTokens() const { return signedOut_; }

    // The answer to a call without an accepted key, as the server framework
    // gives it.
    [[nodiscard]] static Response notSignedIn();

    // The wire JSON of the user's record with its profile (null without one).
    [[nodiscard]] static Json userRecordJson(const AuthUser& user);

private:
    Response changeMyName(const RecordedRequest& request, const std::optional<QString>& newName);
    Response deleteAccount(const RecordedRequest& request);

    std::map<QString, AuthUser> users_;
    std::set<QString> signedOut_;
    std::vector<Json> addUserCalls_;
    std::vector<std::function<void(const QString&)>> deletionListeners_;
    std::vector<std::function<void(const QString&)>> signOutListeners_;
    std::vector<std::function<void(const QString&, const Json&)>> additionListeners_;
    int nextRecord_ = 1;
};

}  // namespace testing_support
