#pragma once

#include "support/server/account_model.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/uuid.h"
#include "support/server/scripted_response.h"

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

// The SMS sign-in side of the stand-in server, over the auth users of an
// AccountModel: phone accounts with or without a password, one-time codes
// that expire, and one-time tokens tied to the phone they were verified for.
// It answers the `smsIdp` calls and `smsAuthUi.getSamePasswordBanner` as a
// real server must: a token is good once and only for its phone, passwords
// that break the six rules get policyViolation, a reset to the same password
// gets samePassword, and a reset of a number without a password is blocked
// with passwordNotSetYet.
class SmsModel {
public:
    struct Account {
        QString phone;
        std::optional<QString> password;
        QString accessToken;
        QString authUserId;
        // Whether a binding conflict on this number may switch to it, and
        // the reason's wire name when not.
        bool bindAndLoginEnabled = true;
        std::optional<QString> bindAndLoginDisabledReason;
    };

    // The model's users go into `accounts`, which must outlive this.
    explicit SmsModel(AccountModel& accounts);

    // A phone account; its auth user is added to the account model under
    // `accessToken` with the phone bound and no user record (the caller adds
    // one there when it wants). Each sign-in answers a grant with a token of
    // its own that sees the same auth user.
    Account& addAccount(const QString& phone, std::optional<QString> password, const QString& accessToken,
                        const QString& authUserId);
    [[nodiscard]] const Account* accountOf(const QString& phone) const;
    // An auth user without a phone (a WeChat-only account), reached with
    // `accessToken`; a grant for it gets tokens of its own.
    void addPhonelessUser(const QString& accessToken, const QString& authUserId);
    // The account model's auth user reached with `accessToken`.
    [[nodiscard]] AccountModel::AuthUser* recordOf(const QString& accessToken) { return accounts_.userOfToken(accessToken); }
    // A grant of a new token for the auth user of `baseToken`.
    [[nodiscard]] Json grantForToken(const QString& baseToken);

    // Where each code goes: "SMS code for <phone>: <code>".
    void setConsole(std::function<void(const QString&)> console) { console_ = std::move(console); }
    // Codes are six random digits unless a test fixes them.
    void setCodeSource(std::function<QString()> source) { codeSource_ = std::move(source); }
    void setCodeLifetime(std::chrono::milliseconds lifetime) { codeLifetime_ = lifetime; }
    // The banner of `smsAuthUi.getSamePasswordBanner`; a failing call when
    // none.
    void setSamePasswordBanner(std::optional<Json> banner) { banner_ = std::move(banner); }
    [[nodiscard]] static Json banner(bool enabled, std::optional<QString> title, std::optional<QString> body);

    // The code last sent to the phone, for tests.
    [[nodiscard]] std::optional<QString> lastCodeFor(const QString& phone) const;

    void install(TestServer& server);
    // Answers `jwtRefresh.refreshAccessToken` for the refresh tokens of the
    // grants above, each good once, so that a client started again stays
    // signed in while this server runs. Not part of install(): tests script
    // their own refresh answers.
    void installTokenRefresh(TestServer& server);
    // Keeps the sessions granted from now on, the refresh tokens used and
    // the device sign-outs in `path`, and takes back the sessions a
    // previous run kept there whose accounts this run knows again, so that
    // a client stays signed in across a restart of the server. Call after
    // the accounts are added.
    void keepSessionsIn(const QString& path);

    // Whether a password meets the six rules of an SMS password.
    [[nodiscard]] static bool meetsPasswordRules(const QString& password);

private:
    enum class Purpose { login, reset, bind };
    struct Code {
        QString phone;
        QString code;
        Purpose purpose;
        std::chrono::steady_clock::time_point expiresAt;
        bool used = false;
        int wrongGuesses = 0;
    };
    struct Token {
        QString phone;
        Purpose purpose;
        bool used = false;
    };

    Response startCode(const QString& phone, Purpose purpose);
    Response verifyLogin(const protocol::Uuid& requestId, const QString& code);
    Response finishLogin(const QString& loginToken, const QString& phone, const std::optional<QString>& password);
    Response loginWithPassword(const QString& phone, const QString& password);
    Response verifyReset(const protocol::Uuid& requestId, const QString& code);
    Response finishReset(const QString& resetToken, const QString& phone, const QString& password);
    Response startBind(const RecordedRequest& request, const QString& phone);
    Response verifyBind(const RecordedRequest& request, const protocol::Uuid& requestId, const QString& code);
    Response finishBind(const RecordedRequest& request, const QString& bindToken, const QString& phone,
                        protocol::models::SmsBindFinishDecision decision,
                        const std::optional<protocol::Uuid>& expectedOwner);
    [[nodiscard]] const AccountModel::AuthUser* callerOf(const RecordedRequest& request) const;
    [[nodiscard]] Json grantOf(const Account& account);
    // None when the request is known, unused, unexpired and its code is
    // `code` (which uses it up); else the refusal. Five wrong guesses end the
    // request. `phone` becomes the number the request was sent to.
    std::optional<Response> refuseCode(const protocol::Uuid& requestId, const QString& code, Purpose purpose,
                                       const QString& exceptionName, QString& phone);
    QString newToken(const QString& phone, Purpose purpose);

    // The sessions granted so far, with the token each was granted from.
    [[nodiscard]] Json sessionsJson() const;
    void saveSessions() const;

    AccountModel& accounts_;
    std::map<QString, Account> byPhone_;
    std::map<QString, Code> codes_;
    std::map<QString, Token> tokens_;
    std::map<QString, QString> lastCodes_;
    // Every token issued per auth user, so a binding reaches all of them.
    std::map<QString, std::vector<QString>> tokensOf_;
    std::set<QString> usedRefreshTokens_;
    // Granted token → the token it was granted from, kept in `sessionFile_`
    // when there is one.
    std::map<QString, QString> sessions_;
    QString sessionFile_;
    std::function<void(const QString&)> console_;
    std::function<QString()> codeSource_;
    std::chrono::milliseconds codeLifetime_{std::chrono::minutes(5)};
    std::optional<Json> banner_;
    int nextId_ = 1;
};

}  // namespace testing_support
