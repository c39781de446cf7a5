/*
 * Runs phone sign-in, password reset and phone binding on top of the accounts in accounts_. The
 * three code flows take the same path: startCode stores a code under a request id, a verify step
 * spends it through refuseCode and hands out a token from newToken, and a finish step spends that
 * token. Sign-ins end in grantForToken, which registers a new access token and saves the sessions
 * when a file is set. Accounts must be registered before keepSessionsIn, which restores sessions
 * only for accounts it can find.
 */
#include "support/server/sms_model.h"

#include "support/server/account_model.h"
#include "support/server/json_file_store.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QRandomGenerator>

namespace testing_support {

namespace {

constexpr char kModule[] = "zoruviruv_oroz_adu_zuru.";
// The fifth wrong guess is the one that ends a code; the four before it are answered as plain
// invalid.
constexpr int kMaxWrongGuesses = 5;

// The class name goes out twice, in the envelope and inside the data, and the reason is what tells
// the refusals of one flow apart.
Response smsError(const QString& exception, const char* reason) {
    const QString className = QString::fromLatin1(kModule) + exception;
    Json data = Json::object();
    data["__className__"] = className.toStdString();
    data["reason"] = reason;
    return Response::error(400, className, data);
}

Response loginError(const char* reason) { return smsError(QStringLiteral("SmsLoginException"), reason); }
Response resetError(const char* reason) { return smsError(QStringLiteral("SmsPasswordResetException"), reason); }
Response bindError(const char* reason) { return smsError(QStringLiteral("SmsPhoneBindException"), reason); }

}  // namespace

// The callbacks registered here hold this model, so it must still exist whenever the account model
// reports a deletion or a sign-out.
SmsModel::SmsModel(AccountModel& accounts) : accounts_(accounts), banner_(banner(false, std::nullopt, std::nullopt)) {
    // A deleted account's number is free again: signing in with it registers
    // anew.
    accounts_.onAccountDeleted([this](const QString& authUserId) {
        std::erase_if(byPhone_, [&](const auto& entry) { return entry.second.authUserId == authUserId; });
        // The sessions are dropped before the token list, because that list is what names them.
        // For an unknown user the lookup makes an empty list, which the next line removes.
        for (const auto& token : tokensOf_[authUserId]) sessions_.erase(token);
        tokensOf_.erase(authUserId);
        saveSessions();
    });
    accounts_.onSignedOut([this](const QString& token) {
        // An account's own base token is not in sessions_, so signing it out writes nothing.
        if (sessions_.erase(token) > 0) saveSessions();
    });
}

void SmsModel::keepSessionsIn(const QString& path) {
    // The path is set before loading, so later saves go there even when the file does not exist
    // yet or cannot be used.
    sessionFile_ = path;
    const auto stored = JsonFileStore(path).load();
    if (!stored || !stored->is_object()) return;
    // The counter only moves up: with 12 here and 57 in the file it becomes 57, so new tokens do
    // not repeat the numbers of an earlier run.
    nextId_ = std::max(nextId_, int(stored->value("nextId", 1)));
    if (const auto used = stored->find("usedRefreshTokens"); used != stored->end() && used->is_array())
        for (const auto& token : *used)
            if (token.is_string()) usedRefreshTokens_.insert(QString::fromStdString(token.get<std::string>()));
    const auto kept = stored->find("sessions");
    if (kept == stored->end() || !kept->is_array()) return;
    for (const auto& session : *kept) {
        if (!session.is_object() || !session.contains("token") || !session.contains("from")) continue;
        if (!session["token"].is_string() || !session["from"].is_string()) continue;
        const QString token = QString::fromStdString(session["token"].get<std::string>());
        const QString from = QString::fromStdString(session["from"].get<std::string>());
        // An account this run does not know again (one registered by an
        // earlier run) leaves its sessions signed out.
        const auto* base = accounts_.userOfToken(from);
        // A token that is already known is skipped too, so loading does not overwrite its user.
        // Skipped sessions are not put in sessions_ and so disappear from the file at the next
        // save.
        if (!base || accounts_.userOfToken(token)) continue;
        // The user is copied before the new token is added, so the assignment does not rely on the
        // looked-up pointer staying valid.
        AccountModel::AuthUser copy = *base;
        accounts_.addAuthUser(token, copy.authUserId) = copy;
        tokensOf_[copy.authUserId].push_back(token);
        sessions_[token] = from;
    }
}

// Holds what a restart needs to recognise sessions, for example the token sms-access-5-6 with from
// sms-access-5. Phone numbers, passwords, codes and the one-time tokens are not written.
Json SmsModel::sessionsJson() const {
    Json sessions = Json::array();
    for (const auto& [token, from] : sessions_) sessions.push_back({{"token", token.toStdString()}, {"from", from.toStdString()}});
    Json used = Json::array();
    for (const auto& token : usedRefreshTokens_) used.push_back(token.toStdString());
    return {{"nextId", nextId_}, {"sessions", std::move(sessions)}, {"usedRefreshTokens", std::move(used)}};
}

void SmsModel::saveSessions() const {
    if (!sessionFile_.isEmpty()) JsonFileStore(sessionFile_).save(sessionsJson());
}

// Accepts eight or more printable ASCII characters with at least one of each class: "Passw0rd!"
// passes, while "Passw0rd" lacks a symbol. A space is allowed but counts towards the length alone,
// and one character outside the range refuses the whole password.
bool SmsModel::meetsPasswordRules(const QString& password) {
    bool upper = false, lower = false, digit = false, symbol = false;
    for (const QChar c : password) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7E) return false;
        upper |= u >= 'A' && u <= 'Z';
        lower |= u >= 'a' && u <= 'z';
        digit |= u >= '0' && u <= '9';
        symbol |= (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
                  (u >= 0x7B && u <= 0x7E);
    }
    return password.size() >= 8 && upper && lower && digit && symbol;
}

Json SmsModel::banner(bool enabled, std::optional<QString> title, std::optional<QString> body) {
    Json out = Json::object();
    out["__className__"] = std::string(kModule) + "SmsSamePasswordBanner";
    out["enabled"] = enabled;
    out["title"] = textOrNull(title);
    out["body"] = textOrNull(body);
    return out;
}

// Registers the account under its base token, from which grantForToken derives the tokens that
// sign-ins receive. A phone that is already present has its whole entry replaced, password
// included.
SmsModel::Account& SmsModel::addAccount(const QString& phone, std::optional<QString> password,
                                        const QString& accessToken, const QString& authUserId) {
    auto& account = byPhone_[phone];
    account = {.phone = phone, .password = std::move(password), .accessToken = accessToken, .authUserId = authUserId};
    accounts_.addAuthUser(accessToken, authUserId).phone = phone;
    tokensOf_[authUserId].push_back(accessToken);
    return account;
}

const SmsModel::Account* SmsModel::accountOf(const QString& phone) const {
    const auto found = byPhone_.find(phone);
    return found == byPhone_.end() ? nullptr : &found->second;
}

// Gives the newest code sent to the number for any purpose, even one already used or expired; a
// reset code replaces an earlier login code here.
std::optional<QString> SmsModel::lastCodeFor(const QString& phone) const {
    const auto found = lastCodes_.find(phone);
    if (found == lastCodes_.end()) return std::nullopt;
    return found->second;
}

Json SmsModel::grantOf(const Account& account) { return grantForToken(account.accessToken); }

// Without an entry in byPhone_ this user cannot sign in by phone. Listing the token in tokensOf_
// is what lets finishBind find the account later.
void SmsModel::addPhonelessUser(const QString& accessToken, const QString& authUserId) {
    accounts_.addAuthUser(accessToken, authUserId);
    tokensOf_[authUserId].push_back(accessToken);
}

// The base token must be known to accounts_, since its user is dereferenced unchecked. The new
// token gets a copy of that user, so changes meant for both have to be made before the grant or on
// each token.
Json SmsModel::grantForToken(const QString& baseToken) {
    // Every sign-in gets tokens of its own, so a device signed out keeps its
    // refusal while a new sign-in of the same user is accepted.
    const QString accessToken = QStringLiteral("%1-%2").arg(baseToken).arg(nextId_++);
    AccountModel::AuthUser copy = *accounts_.userOfToken(baseToken);
    const QString authUserId = copy.authUserId;
    accounts_.addAuthUser(accessToken, authUserId) = copy;
    tokensOf_[authUserId].push_back(accessToken);
    // Remembers the base token rather than the user, because keepSessionsIn looks the account up
    // by it after a restart.
    sessions_[accessToken] = baseToken;
    saveSessions();
    Json grant = Json::object();
    grant["__className__"] = "auth_core.AuthGrant";
    grant["authStrategy"] = "jwt";
    grant["token"] = accessToken.toStdString();
    grant["tokenExpiresAt"] = nullptr;
    // The refresh token is the access token behind a fixed prefix; installTokenRefresh strips that
    // prefix to find the session, so the two must change together.
    grant["refreshToken"] = ("refresh-" + accessToken).toStdString();
    grant["authUserId"] = authUserId.toStdString();
    grant["scopeNames"] = Json::array({"user"});
    return grant;
}

QString SmsModel::newToken(const QString& phone, Purpose purpose) {
    // The counter keeps tokens distinct and the random number keeps them from following from the
    // counter alone.
    const QString token = QStringLiteral("sms-token-%1-%2").arg(nextId_++).arg(QRandomGenerator::system()->generate());
    tokens_[token] = {phone, purpose};
    return token;
}

// Answers with a request id whether or not the number has an account; the verify steps deal with
// unknown numbers. An earlier code for the same number stays usable, since codes are kept per
// request and not per phone.
Response SmsModel::startCode(const QString& sentPhone, Purpose purpose) {
    const QString phone = sentPhone.trimmed();
    // The bind flow refuses an empty number in startBind before coming here, so the second branch
    // stands for reset alone.
    if (phone.isEmpty()) return purpose == Purpose::login ? loginError("invalid") : resetError("invalid");
    // A set codeSource_ decides the code. Otherwise it is a random number below 1000000 padded to
    // six digits, so 42 becomes 000042.
    const QString code = codeSource_ ? codeSource_()
                                     : QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                                                QChar(u'0'));
    // Has the form of a UUID because the verify endpoints take a Uuid, and refuseCode looks the
    // code up by the text that Uuid gives back.
    const QString requestId = QStringLiteral("5a1e0000-0000-4000-8000-%1").arg(nextId_++, 12, 10, QChar(u'0'));
    codes_[requestId] = {phone, code, purpose, std::chrono::steady_clock::now() + codeLifetime_};
    lastCodes_[phone] = code;
    if (console_) console_(QStringLiteral("SMS code for ") + phone + QStringLiteral(": ") + code);
    return Response::json(requestId.toStdString());
}

// Returns nothing when the code is accepted, or else the refusal to send. The phone is filled in
// as soon as a usable request is found, so callers should read it only after acceptance.
std::optional<Response> SmsModel::refuseCode(const protocol::Uuid& requestId, const QString& sentCode,
                                             Purpose purpose, const QString& exceptionName, QString& phone) {
    const QString code = sentCode.trimmed();
    const auto found = codes_.find(requestId.toString());
    // A code sent for one purpose does not work for another, and such a try does not count as a
    // wrong guess.
    if (found == codes_.end() || found->second.used || found->second.purpose != purpose)
        return smsError(exceptionName, "invalid");
    auto& entry = found->second;
    phone = entry.phone;
    // Expiry is tested before the code is compared, so a right code that comes late is refused as
    // expired. The first late try also marks it used, and later ones get invalid.
    if (std::chrono::steady_clock::now() >= entry.expiresAt) {
        entry.used = true;
        return smsError(exceptionName, "expired");
    }
    if (entry.code != code) {
        if (++entry.wrongGuesses >= kMaxWrongGuesses) {
            entry.used = true;
            return smsError(exceptionName, "tooManyAttempts");
        }
        return smsError(exceptionName, "invalid");
    }
    // The code is spent here, before the caller looks at the account, so a refusal that follows
    // needs a new code.
    entry.used = true;
    return std::nullopt;
}

Response SmsModel::verifyLogin(const protocol::Uuid& requestId, const QString& code) {
    QString phone;
    if (auto refusal = refuseCode(requestId, code, Purpose::login, QStringLiteral("SmsLoginException"), phone))
        return *refusal;
    const Account* account = accountOf(phone);
    Json result = Json::object();
    result["__className__"] = std::string(kModule) + "SmsVerifyLoginResult";
    result["token"] = newToken(phone, Purpose::login).toStdString();
    // An unknown number is not refused at this step. It is reported like an account without a
    // password, and finishLogin registers it once a password is given.
    result["needsPassword"] = !account || !account->password;
    return Response::json(result);
}

Response SmsModel::finishLogin(const QString& loginToken, const QString& sentPhone,
                               const std::optional<QString>& password) {
    const QString phone = sentPhone.trimmed();
    const auto found = tokens_.find(loginToken);
    // Good once, and only for the phone the code was verified for.
    if (found == tokens_.end() || found->second.used || found->second.purpose != Purpose::login ||
        found->second.phone != phone)
        return loginError("invalid");
    Account* account = byPhone_.contains(phone) ? &byPhone_[phone] : nullptr;
    // Signing in without a password works only for an account that has one set. The refusal leaves
    // the token unused, so the same token can be sent again with a password.
    if (!password) {
        if (!account || !account->password) return loginError("passwordRequired");
        found->second.used = true;
        return Response::json(grantOf(*account));
    }
    const QString& chosen = *password;
    // Checked before the token is marked used, so a password that breaks the rules can be
    // corrected without a new code.
    if (!meetsPasswordRules(chosen)) return loginError("policyViolation");
    found->second.used = true;
    if (!account) {
        // One number serves the token and both ids: 5 gives sms-access-5 and two ids ending in
        // 000000000005, which differ in their fourth group.
        const int number = nextId_++;
        account = &addAccount(phone, chosen, QStringLiteral("sms-access-%1").arg(number),
                              QStringLiteral("a17e0000-0000-4000-8000-%1").arg(number, 12, 10, QChar(u'0')));
        // A new account has a user record without a role: the user type is
        // chosen next.
        auto* user = accounts_.userOfToken(account->accessToken);
        user->userId = QStringLiteral("a17e0000-0000-4000-9000-%1").arg(number, 12, 10, QChar(u'0'));
        // As the server names a new account until its user renames it.
        user->userName = QStringLiteral("用户") + phone.right(4);
        if (console_) console_(QStringLiteral("registered ") + phone);
    } else {
        // The verified code is enough to set a password here, whether or not the account had one
        // before.
        account->password = chosen;
    }
    return Response::json(grantOf(*account));
}

// The phone is trimmed but the password is compared exactly. An unknown number, an account without
// a password and a wrong password all get the same reason.
Response SmsModel::loginWithPassword(const QString& phone, const QString& password) {
    const Account* account = accountOf(phone.trimmed());
    if (!account || !account->password || *account->password != password) return loginError("invalid");
    return Response::json(grantOf(*account));
}

Response SmsModel::verifyReset(const protocol::Uuid& requestId, const QString& code) {
    QString phone;
    if (auto refusal =
            refuseCode(requestId, code, Purpose::reset, QStringLiteral("SmsPasswordResetException"), phone))
        return *refusal;
    const Account* account = accountOf(phone);
    Json result = Json::object();
    result["__className__"] = std::string(kModule) + "SmsVerifyPasswordResetResult";
    // A number that cannot be reset is a successful answer with a null token and a blocked reason,
    // not an error like a bad code.
    if (!account) {
        result["resetToken"] = nullptr;
        result["blockedReason"] = "unknown";
    } else if (!account->password) {
        result["resetToken"] = nullptr;
        result["blockedReason"] = "passwordNotSetYet";
    } else {
        result["resetToken"] = newToken(phone, Purpose::reset).toStdString();
        result["blockedReason"] = nullptr;
    }
    return Response::json(result);
}

Response SmsModel::finishReset(const QString& resetToken, const QString& sentPhone, const QString& chosen) {
    const QString phone = sentPhone.trimmed();
    const auto found = tokens_.find(resetToken);
    // The account may have been deleted since the code was verified. Without the last test, the
    // lookup by phone below would create an empty account.
    if (found == tokens_.end() || found->second.used || found->second.purpose != Purpose::reset ||
        found->second.phone != phone || !byPhone_.contains(phone))
        return resetError("invalid");
    if (!meetsPasswordRules(chosen)) return resetError("policyViolation");
    auto& account = byPhone_[phone];
    // The token stays good, so another password can be tried.
    if (account.password == chosen) return resetError("samePassword");
    found->second.used = true;
    // Existing sessions are left alone, so devices that are signed in stay so after a reset.
    account.password = chosen;
    return Response::empty();
}

const AccountModel::AuthUser* SmsModel::callerOf(const RecordedRequest& request) const {
    return accounts_.callerOf(request.authorization());
}

Response SmsModel::startBind(const RecordedRequest& request, const QString& phone) {
    if (!callerOf(request)) return AccountModel::notSignedIn();
    // Refused here so that the error is of the bind flow's class, which startCode does not produce
    // for an empty number.
    if (phone.trimmed().isEmpty()) return bindError("invalid");
    return startCode(phone, Purpose::bind);
}

Response SmsModel::verifyBind(const RecordedRequest& request, const protocol::Uuid& requestId,
                             const QString& code) {
    const auto* caller = callerOf(request);
    if (!caller) return AccountModel::notSignedIn();
    QString phone;
    if (auto refusal = refuseCode(requestId, code, Purpose::bind, QStringLiteral("SmsPhoneBindException"), phone))
        return *refusal;
    const Account* owner = accountOf(phone);
    // A number that already belongs to the caller is refused after its code was spent, and no bind
    // token is made.
    if (owner && owner->authUserId == caller->authUserId) return bindError("phoneAlreadyBound");
    Json result = Json::object();
    result["__className__"] = std::string(kModule) + "SmsVerifyBindResultV2";
    result["bindToken"] = newToken(phone, Purpose::bind).toStdString();
    result["hasConflict"] = owner != nullptr;
    // The client sends this owner back to finishBind, which uses it to notice that the number
    // changed hands in between.
    result["expectedConflictOwnerAuthUserId"] = owner ? Json(owner->authUserId.toStdString()) : Json(nullptr);
    result["bindAndLoginEnabled"] = !owner || owner->bindAndLoginEnabled;
    result["bindAndLoginDisabledReason"] =
        owner && !owner->bindAndLoginEnabled && owner->bindAndLoginDisabledReason
            ? Json(owner->bindAndLoginDisabledReason->toStdString())
            : Json(nullptr);
    return Response::json(result);
}

Response SmsModel::finishBind(const RecordedRequest& request, const QString& bindToken, const QString& sentPhone,
                             protocol::models::SmsBindFinishDecision decision,
                             const std::optional<protocol::Uuid>& expectedOwner) {
    const auto* caller = callerOf(request);
    if (!caller) return AccountModel::notSignedIn();
    const QString phone = sentPhone.trimmed();
    const auto found = tokens_.find(bindToken);
    if (found == tokens_.end() || found->second.used || found->second.purpose != Purpose::bind ||
        found->second.phone != phone)
        return bindError("invalid");
    // The owner is looked up afresh instead of being remembered from verifyBind. Until a branch
    // below succeeds the token is not spent, so a refused call can be repeated with another
    // decision or owner.
    const Account* owner = accountOf(phone);
    if (owner) {
        if (decision != protocol::models::SmsBindFinishDecision::bindAndLogin) return bindError("unknown");
        if (!owner->bindAndLoginEnabled) return bindError("bindAndLoginDisabled");
        if (!expectedOwner || expectedOwner->toString().compare(owner->authUserId, Qt::CaseInsensitive) != 0)
            return bindError("conflictStateChanged");
        found->second.used = true;
        // Binding to a taken number signs the caller in to the owner's account; the number does
        // not move and the caller's own account is unchanged.
        return Response::json(grantOf(*owner));
    }
    // The client expected an owner but the number is free by now, so its view is out of date.
    if (expectedOwner) return bindError("conflictStateChanged");
    found->second.used = true;
    // The number joins the caller's account: every token of it sees it.
    const QString authUserId = caller->authUserId;
    QString baseToken;
    for (const auto& token : tokensOf_[authUserId]) {
        // Done before the grant below, which copies the user and so carries the new phone along.
        // Signing out does not take tokens off this list, hence the check on the lookup.
        if (auto* user = accounts_.userOfToken(token)) user->phone = phone;
        if (baseToken.isEmpty()) baseToken = token;
    }
    auto& account = byPhone_[phone];
    // No password is set, so loginWithPassword refuses this number until finishLogin or a later
    // step gives it one.
    account = {.phone = phone, .accessToken = baseToken, .authUserId = authUserId};
    return Response::json(grantOf(account));
}

// The dispatch table hands each step the call's arguments decoded and
// checked against the endpoint schema; a call it cannot decode never
// reaches the model.
void SmsModel::installTokenRefresh(TestServer& server) {
    server.endpoints().jwtRefresh.refreshAccessToken = [this](const RecordedRequest&, const QString& refreshToken) {
        static const QString prefix = QStringLiteral("refresh-");
        // "refresh-sms-access-5-6" gives sms-access-5-6; text without the prefix gives an empty
        // token, which is refused below.
        const QString accessToken = refreshToken.startsWith(prefix) ? refreshToken.mid(prefix.size()) : QString();
        // A token of a device signed out, of a deleted account or of an
        // earlier run of this server is refused, as is a second use.
        if (accessToken.isEmpty() || usedRefreshTokens_.contains(refreshToken) ||
            !accounts_.callerOf("Bearer " + accessToken.toUtf8()))
            return Response::error(401, QStringLiteral("RefreshTokenInvalidException"),
                                   {{"message", "refresh token invalid"}});
        // Recorded before the grant, because grantForToken saves the sessions and the used token
        // has to be in that same save.
        usedRefreshTokens_.insert(refreshToken);
        // A refreshed session is granted from the one it refreshes: its
        // account's own token is what a later run knows.
        return Response::json(grantForToken(sessions_.contains(accessToken) ? sessions_.at(accessToken) : accessToken));
    };
}

void SmsModel::install(TestServer& server) {
    using protocol::Uuid;
    auto& endpoints = server.endpoints();
    // The handlers hold this model, so it must outlive the server's use of them. The bind handlers
    // pass the request on because they need the signed-in caller; the sign-in and reset handlers
    // ignore it.
    endpoints.phoneBind.startBindPhone = [this](const RecordedRequest& request, const QString& phone) {
        return startBind(request, phone);
    };
    endpoints.phoneBind.verifyBindCodeV2 = [this](const RecordedRequest& request, Uuid requestId, const QString& code) {
        return verifyBind(request, requestId, code);
    };
    endpoints.phoneBind.finishBindPhoneV2 = [this](const RecordedRequest& request, const QString& token,
                                                   const QString& phone,
                                                   protocol::models::SmsBindFinishDecision decision,
                                                   std::optional<Uuid> expectedOwner) {
        return finishBind(request, token, phone, decision, expectedOwner);
    };
    endpoints.smsIdp.startLogin = [this](const RecordedRequest&, const QString& phone) {
        return startCode(phone, Purpose::login);
    };
    endpoints.smsIdp.verifyLoginCode = [this](const RecordedRequest&, Uuid requestId, const QString& code) {
        return verifyLogin(requestId, code);
    };
    endpoints.smsIdp.finishLogin = [this](const RecordedRequest&, const QString& token, const QString& phone,
                                          const std::optional<QString>& password) {
        return finishLogin(token, phone, password);
    };
    endpoints.smsIdp.loginWithPassword = [this](const RecordedRequest&, const QString& phone,
                                                const QString& password) { return loginWithPassword(phone, password); };
    endpoints.smsIdp.startPasswordReset = [this](const RecordedRequest&, const QString& phone) {
        return startCode(phone, Purpose::reset);
    };
    endpoints.smsIdp.verifyPasswordResetCode = [this](const RecordedRequest&, Uuid requestId, const QString& code) {
        return verifyReset(requestId, code);
    };
    endpoints.smsIdp.finishPasswordReset = [this](const RecordedRequest&, const QString& token, const QString& phone,
                                                  const QString& password) {
        return finishReset(token, phone, password);
    };
    endpoints.smsAuthUi.getSamePasswordBanner = [this](const RecordedRequest&) {
        // An unset banner_ makes the call fail with status 500, which differs from a disabled
        // banner: that one is a normal answer.
        if (!banner_) return Response::error(500, QStringLiteral("ServerException"), {{"message", "no banner"}});
        return Response::json(*banner_);
    };
}

}  // namespace testing_support
