#include "support/server/sms_model.h"

#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QRandomGenerator>

namespace testing_support {

namespace {

constexpr char kModule[] = "zoruviruv_oroz_adu_zuru.";
constexpr int kMaxWrongGuesses = 5;

QString text(const Json& args, const char* name) {
    const auto found = args.find(name);
    if (found == args.end() || !found->is_string()) return {};
    return QString::fromStdString(found->get<std::string>());
}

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

SmsModel::SmsModel(AccountModel& accounts) : accounts_(accounts), banner_(banner(false, std::nullopt, std::nullopt)) {
    // A deleted account's number is free again: signing in with it registers
    // anew.
    accounts_.onAccountDeleted([this](const QString& authUserId) {
        std::erase_if(byPhone_, [&](const auto& entry) { return entry.second.authUserId == authUserId; });
        tokensOf_.erase(authUserId);
    });
}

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

std::optional<QString> SmsModel::lastCodeFor(const QString& phone) const {
    const auto found = lastCodes_.find(phone);
    if (found == lastCodes_.end()) return std::nullopt;
    return found->second;
}

Json SmsModel::grantOf(const Account& account) { return grantForToken(account.accessToken); }

void SmsModel::addPhonelessUser(const QString& accessToken, const QString& authUserId) {
    accounts_.addAuthUser(accessToken, authUserId);
    tokensOf_[authUserId].push_back(accessToken);
}

Json SmsModel::grantForToken(const QString& baseToken) {
    // Every sign-in gets tokens of its own, so a device signed out keeps its
    // refusal while a new sign-in of the same user is accepted.
    const QString accessToken = QStringLiteral("%1-%2").arg(baseToken).arg(nextId_++);
    AccountModel::AuthUser copy = *accounts_.userOfToken(baseToken);
    const QString authUserId = copy.authUserId;
    accounts_.addAuthUser(accessToken, authUserId) = copy;
    tokensOf_[authUserId].push_back(accessToken);
    Json grant = Json::object();
    grant["__className__"] = "auth_core.AuthGrant";
    grant["authStrategy"] = "jwt";
    grant["token"] = accessToken.toStdString();
    grant["tokenExpiresAt"] = nullptr;
    grant["refreshToken"] = ("refresh-" + accessToken).toStdString();
    grant["authUserId"] = authUserId.toStdString();
    grant["scopeNames"] = Json::array({"user"});
    return grant;
}

QString SmsModel::newToken(const QString& phone, Purpose purpose) {
    const QString token = QStringLiteral("sms-token-%1-%2").arg(nextId_++).arg(QRandomGenerator::system()->generate());
    tokens_[token] = {phone, purpose};
    return token;
}

Response SmsModel::startCode(const Json& args, Purpose purpose) {
    const QString phone = text(args, "phone").trimmed();
    if (phone.isEmpty()) return purpose == Purpose::login ? loginError("invalid") : resetError("invalid");
    const QString code = codeSource_ ? codeSource_()
                                     : QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                                                QChar(u'0'));
    const QString requestId = QStringLiteral("5a1e0000-0000-4000-8000-%1").arg(nextId_++, 12, 10, QChar(u'0'));
    codes_[requestId] = {phone, code, purpose, std::chrono::steady_clock::now() + codeLifetime_};
    lastCodes_[phone] = code;
    if (console_) console_(QStringLiteral("SMS code for ") + phone + QStringLiteral(": ") + code);
    return Response::json(requestId.toStdString());
}

std::optional<Response> SmsModel::refuseCode(const QString& requestId, const QString& code, Purpose purpose,
                                             const QString& exceptionName) {
    const auto found = codes_.find(requestId);
    if (found == codes_.end() || found->second.used || found->second.purpose != purpose)
        return smsError(exceptionName, "invalid");
    auto& entry = found->second;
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
    entry.used = true;
    return std::nullopt;
}

Response SmsModel::verifyLogin(const Json& args) {
    const QString requestId = text(args, "loginRequestId");
    const auto found = codes_.find(requestId);
    const QString phone = found == codes_.end() ? QString() : found->second.phone;
    if (auto refusal = refuseCode(requestId, text(args, "verificationCode").trimmed(), Purpose::login,
                                  QStringLiteral("SmsLoginException")))
        return *refusal;
    const Account* account = accountOf(phone);
    Json result = Json::object();
    result["__className__"] = std::string(kModule) + "SmsVerifyLoginResult";
    result["token"] = newToken(phone, Purpose::login).toStdString();
    result["needsPassword"] = !account || !account->password;
    return Response::json(result);
}

Response SmsModel::finishLogin(const Json& args) {
    const QString phone = text(args, "phone").trimmed();
    const auto found = tokens_.find(text(args, "loginToken"));
    // Good once, and only for the phone the code was verified for.
    if (found == tokens_.end() || found->second.used || found->second.purpose != Purpose::login ||
        found->second.phone != phone)
        return loginError("invalid");
    const auto password = args.find("password");
    const bool hasPassword = password != args.end() && password->is_string();
    Account* account = byPhone_.contains(phone) ? &byPhone_[phone] : nullptr;
    if (!hasPassword) {
        if (!account || !account->password) return loginError("passwordRequired");
        found->second.used = true;
        return Response::json(grantOf(*account));
    }
    const QString chosen = QString::fromStdString(password->get<std::string>());
    if (!meetsPasswordRules(chosen)) return loginError("policyViolation");
    found->second.used = true;
    if (!account) {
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
        account->password = chosen;
    }
    return Response::json(grantOf(*account));
}

Response SmsModel::loginWithPassword(const Json& args) {
    const Account* account = accountOf(text(args, "phone").trimmed());
    if (!account || !account->password || *account->password != text(args, "password")) return loginError("invalid");
    return Response::json(grantOf(*account));
}

Response SmsModel::verifyReset(const Json& args) {
    const QString requestId = text(args, "resetRequestId");
    const auto found = codes_.find(requestId);
    const QString phone = found == codes_.end() ? QString() : found->second.phone;
    if (auto refusal = refuseCode(requestId, text(args, "verificationCode").trimmed(), Purpose::reset,
                                  QStringLiteral("SmsPasswordResetException")))
        return *refusal;
    const Account* account = accountOf(phone);
    Json result = Json::object();
    result["__className__"] = std::string(kModule) + "SmsVerifyPasswordResetResult";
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

Response SmsModel::finishReset(const Json& args) {
    const QString phone = text(args, "phone").trimmed();
    const auto found = tokens_.find(text(args, "resetToken"));
    if (found == tokens_.end() || found->second.used || found->second.purpose != Purpose::reset ||
        found->second.phone != phone || !byPhone_.contains(phone))
        return resetError("invalid");
    const QString chosen = text(args, "password");
    if (!meetsPasswordRules(chosen)) return resetError("policyViolation");
    auto& account = byPhone_[phone];
    // The token stays good, so another password can be tried.
    if (account.password == chosen) return resetError("samePassword");
    found->second.used = true;
    account.password = chosen;
    return Response::empty();
}

const AccountModel::AuthUser* SmsModel::callerOf(const RecordedRequest& request) const {
    return accounts_.callerOf(request.authorization());
}

Response SmsModel::startBind(const RecordedRequest& request) {
    if (!callerOf(request)) return AccountModel::notSignedIn();
    const QString phone = text(request.args, "phone").trimmed();
    if (phone.isEmpty()) return bindError("invalid");
    return startCode(request.args, Purpose::bind);
}

Response SmsModel::verifyBind(const RecordedRequest& request) {
    const auto* caller = callerOf(request);
    if (!caller) return AccountModel::notSignedIn();
    const QString requestId = text(request.args, "bindRequestId");
    const auto found = codes_.find(requestId);
    const QString phone = found == codes_.end() ? QString() : found->second.phone;
    if (auto refusal = refuseCode(requestId, text(request.args, "verificationCode").trimmed(), Purpose::bind,
                                  QStringLiteral("SmsPhoneBindException")))
        return *refusal;
    const Account* owner = accountOf(phone);
    if (owner && owner->authUserId == caller->authUserId) return bindError("phoneAlreadyBound");
    Json result = Json::object();
    result["__className__"] = std::string(kModule) + "SmsVerifyBindResultV2";
    result["bindToken"] = newToken(phone, Purpose::bind).toStdString();
    result["hasConflict"] = owner != nullptr;
    result["expectedConflictOwnerAuthUserId"] = owner ? Json(owner->authUserId.toStdString()) : Json(nullptr);
    result["bindAndLoginEnabled"] = !owner || owner->bindAndLoginEnabled;
    result["bindAndLoginDisabledReason"] =
        owner && !owner->bindAndLoginEnabled && owner->bindAndLoginDisabledReason
            ? Json(owner->bindAndLoginDisabledReason->toStdString())
            : Json(nullptr);
    return Response::json(result);
}

Response SmsModel::finishBind(const RecordedRequest& request) {
    const auto* caller = callerOf(request);
    if (!caller) return AccountModel::notSignedIn();
    const auto& args = request.args;
    const QString phone = text(args, "phone").trimmed();
    const auto found = tokens_.find(text(args, "bindToken"));
    if (found == tokens_.end() || found->second.used || found->second.purpose != Purpose::bind ||
        found->second.phone != phone)
        return bindError("invalid");
    const Account* owner = accountOf(phone);
    const QString expected = text(args, "expectedConflictOwnerAuthUserId");
    if (owner) {
        if (text(args, "decision") != QStringLiteral("bindAndLogin")) return bindError("unknown");
        if (!owner->bindAndLoginEnabled) return bindError("bindAndLoginDisabled");
        if (expected != owner->authUserId) return bindError("conflictStateChanged");
        found->second.used = true;
        return Response::json(grantOf(*owner));
    }
    if (!expected.isEmpty()) return bindError("conflictStateChanged");
    found->second.used = true;
    // The number joins the caller's account: every token of it sees it.
    const QString authUserId = caller->authUserId;
    QString baseToken;
    for (const auto& token : tokensOf_[authUserId]) {
        if (auto* user = accounts_.userOfToken(token)) user->phone = phone;
        if (baseToken.isEmpty()) baseToken = token;
    }
    auto& account = byPhone_[phone];
    account = {.phone = phone, .accessToken = baseToken, .authUserId = authUserId};
    return Response::json(grantOf(account));
}

// The arguments arrive decoded, so a call the schemas do not describe never
// reaches the model; the steps below read them from the request's own
// arguments, as the rules compare the texts the client sent.
void SmsModel::install(TestServer& server) {
    auto& endpoints = server.endpoints();
    endpoints.phoneBind.startBindPhone = [this](const RecordedRequest& request, const QString&) {
        return startBind(request);
    };
    endpoints.phoneBind.verifyBindCodeV2 = [this](const RecordedRequest& request, protocol::Uuid, const QString&) {
        return verifyBind(request);
    };
    endpoints.phoneBind.finishBindPhoneV2 = [this](const RecordedRequest& request, auto&&...) {
        return finishBind(request);
    };
    endpoints.smsIdp.startLogin = [this](const RecordedRequest& request, const QString&) {
        return startCode(request.args, Purpose::login);
    };
    endpoints.smsIdp.verifyLoginCode = [this](const RecordedRequest& request, protocol::Uuid, const QString&) {
        return verifyLogin(request.args);
    };
    endpoints.smsIdp.finishLogin = [this](const RecordedRequest& request, auto&&...) {
        return finishLogin(request.args);
    };
    endpoints.smsIdp.loginWithPassword = [this](const RecordedRequest& request, const QString&, const QString&) {
        return loginWithPassword(request.args);
    };
    endpoints.smsIdp.startPasswordReset = [this](const RecordedRequest& request, const QString&) {
        return startCode(request.args, Purpose::reset);
    };
    endpoints.smsIdp.verifyPasswordResetCode = [this](const RecordedRequest& request, protocol::Uuid,
                                                      const QString&) { return verifyReset(request.args); };
    endpoints.smsIdp.finishPasswordReset = [this](const RecordedRequest& request, auto&&...) {
        return finishReset(request.args);
    };
    endpoints.smsAuthUi.getSamePasswordBanner = [this](const RecordedRequest&) {
        if (!banner_) return Response::error(500, QStringLiteral("ServerException"), {{"message", "no banner"}});
        return Response::json(*banner_);
    };
}

}  // namespace testing_support
