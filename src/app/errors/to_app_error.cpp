/*
 * Maps whatever was caught to an AppError with a code, a detail for the log and a message for the
 * user. toAppError rethrows the exception and lets the catch clauses pick a rule by type; a helper
 * for that type then chooses the code and the words. The caught error and its trace travel along
 * in an Origin and end up in the result. An exception that already is an AppError passes through
 * unmapped. Types without a rule of their own become unknown errors with a general message.
 */
#include "app/errors/to_app_error.h"

#include "platform/native/platform_exception.h"
#include "platform/rpc/http_transfer_exception.h"
#include "platform/rpc/rpc_exception.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/sms_core_module.h"

#include <string>

namespace app::errors {

namespace {

using protocol::models::SmsLoginException;
using protocol::models::SmsPasswordResetException;
using protocol::models::SmsPhoneBindException;

const QString kGeneralMessage = QStringLiteral("发生错误，请稍后重试");
const QString kNetworkMessage = QStringLiteral("网络连接出现问题，请检查网络后重试");
const QString kRequestFailedMessage = QStringLiteral("请求失败，请稍后重试");
const QString kSecureStorageMessage = QStringLiteral("本地安全存储失败，请重启应用后重试");

// What every rule but the first hands to the kind it makes.
struct Origin {
    // Both members are references, so an Origin is valid only while the arguments of toAppError
    // live; make copies them into the error.
    const std::exception_ptr& cause;
    const std::optional<platform::StackTrace>& stackTrace;
};

// Kind must be a concrete kind with a public constructor for these five fields; the constructors
// of AppError and the base kinds are protected.
template <class Kind>
std::shared_ptr<const AppError> make(const Origin& origin, AppErrorCode code, QString detail, QString userMessage) {
    return std::make_shared<const Kind>(code, std::move(detail), std::move(userMessage), origin.cause,
                                        origin.stackTrace);
}

// One row of an SMS table.
struct SmsOutcome {
    AppErrorCode code;
    QString userMessage;
};

// The reason unknown breaks out to the final return, which also serves values outside the
// enumerators. That fallback is coded validation rather than unknown, so isExpectedFailure holds
// for it and the log stays at one line by default.
SmsOutcome loginOutcome(protocol::models::SmsLoginExceptionReason reason) {
    using enum protocol::models::SmsLoginExceptionReason;
    switch (reason) {
    case invalid: return {AppErrorCode::invalidVerificationCode, QStringLiteral("验证码或手机号无效")};
    case tooManyAttempts: return {AppErrorCode::tooManyAttempts, QStringLiteral("操作过于频繁，请稍后再试")};
    case expired: return {AppErrorCode::validation, QStringLiteral("验证码已过期，请重新发送")};
    case passwordRequired: return {AppErrorCode::passwordRequired, QStringLiteral("请设置短信密码后继续")};
    case policyViolation: return {AppErrorCode::validation, QStringLiteral("密码不符合要求")};
    case unknown: break;
    }
    return {AppErrorCode::validation, QStringLiteral("登录失败，请稍后再试")};
}

// Gives the reasons shared with sign-in the same code and words; samePassword and the fallback
// text belong to resets alone.
SmsOutcome passwordResetOutcome(protocol::models::SmsPasswordResetExceptionReason reason) {
    using enum protocol::models::SmsPasswordResetExceptionReason;
    switch (reason) {
    case invalid: return {AppErrorCode::invalidVerificationCode, QStringLiteral("验证码或手机号无效")};
    case tooManyAttempts: return {AppErrorCode::tooManyAttempts, QStringLiteral("操作过于频繁，请稍后再试")};
    case expired: return {AppErrorCode::validation, QStringLiteral("验证码已过期，请重新发送")};
    case policyViolation: return {AppErrorCode::validation, QStringLiteral("密码不符合要求")};
    case samePassword: return {AppErrorCode::validation, QStringLiteral("新密码不能与旧密码相同")};
    case unknown: break;
    }
    return {AppErrorCode::validation, QStringLiteral("重置密码失败，请稍后再试")};
}

SmsOutcome phoneBindOutcome(protocol::models::SmsPhoneBindExceptionReason reason) {
    using enum protocol::models::SmsPhoneBindExceptionReason;
    switch (reason) {
    case invalid: return {AppErrorCode::invalidVerificationCode, QStringLiteral("验证码或手机号无效")};
    case tooManyAttempts: return {AppErrorCode::tooManyAttempts, QStringLiteral("操作过于频繁，请稍后再试")};
    case expired: return {AppErrorCode::validation, QStringLiteral("验证码已过期，请重新发送")};
    // Has a code of its own so that callers can branch on it, while the two conflict cases below
    // are validation errors told apart by their message only.
    case phoneAlreadyBound: return {AppErrorCode::phoneAlreadyBound, QStringLiteral("手机号已被绑定")};
    case conflictStateChanged: return {AppErrorCode::validation, QStringLiteral("账号状态已变化，请重新发送验证码")};
    case bindAndLoginDisabled:
        return {AppErrorCode::validation, QStringLiteral("当前账号关系不支持“绑定并登录”")};
    case unknown: break;
    }
    return {AppErrorCode::validation, QStringLiteral("绑定失败，请稍后再试")};
}

// The record's text becomes the log detail, and the user sees only the message from the table. The
// outcome is taken by value so that its message can be moved out.
std::shared_ptr<const AppError> fromSms(const Origin& origin, const protocol::ProtocolModel& record,
                                        SmsOutcome outcome) {
    // The rate limit has a kind of its own; every other row is coded.
    if (outcome.code == AppErrorCode::tooManyAttempts)
        return make<RateLimitedAppError>(origin, outcome.code, record.toString(), std::move(outcome.userMessage));
    return make<CodedAppError>(origin, outcome.code, record.toString(), std::move(outcome.userMessage));
}

std::shared_ptr<const AppError> fromRpc(const Origin& origin, const platform::rpc::RpcException& error) {
    switch (error.statusCode()) {
    // No answer came back, so this counts as a network failure and not as a refusal by the server.
    case platform::rpc::kNoAnswerStatus:
        return make<NetworkAppError>(origin, AppErrorCode::network, error.message(), kNetworkMessage);
    case 400:
        return make<ServerAppError>(origin, AppErrorCode::badRequest, error.message(),
                                    QStringLiteral("请求参数有误，请检查后重试"));
    case 401:
        return make<ServerAppError>(origin, AppErrorCode::unauthorized, error.message(),
                                    QStringLiteral("登录状态已过期，请重新登录"));
    case 403:
        return make<ServerAppError>(origin, AppErrorCode::forbidden, error.message(),
                                    QStringLiteral("无权限执行该操作"));
    case 404:
        return make<ServerAppError>(origin, AppErrorCode::notFound, error.message(),
                                    QStringLiteral("目标数据不存在或已被删除"));
    // Any other status, 409 or 500 for example, gets the general code and message; the call's own
    // message goes to the detail alone.
    default:
        return make<ServerAppError>(origin, AppErrorCode::api, error.message(), kRequestFailedMessage);
    }
}

// The server's own words are shown, even when they are empty.
std::shared_ptr<const AppError> fromServerException(const Origin& origin,
                                                    const protocol::models::ServerException& error) {
    return make<ServerAppError>(origin, AppErrorCode::api, error.message(), error.message());
}

std::shared_ptr<const AppError> fromPlatform(const Origin& origin, const platform::native::PlatformException& error) {
    // Falls back to the exception's whole text, so the detail, the word search and the user
    // message below all work from the same string.
    const QString message = error.hasMessage() ? error.message() : error.toString();
    const QString detail = QStringLiteral("%1(%2): %3").arg(error.kind(), error.code(), message);
    // Code and message are searched as one lower-case string, so a word counts in either: code
    // "Keychain" with message "Denied" gives "keychain denied". Words added to the list must be
    // lower-case to match.
    const QString text = (error.code() + u' ' + message).toLower();
    for (const char* word : {"security", "keychain", "-34018", "entitlement"}) {
        if (text.contains(QLatin1String(word)))
            return make<UnknownAppError>(origin, AppErrorCode::unknown, detail, kSecureStorageMessage);
    }
    // A blank message gives way to the general one; otherwise the platform's own words reach the
    // user.
    return make<UnknownAppError>(origin, AppErrorCode::unknown, detail,
                                 message.trimmed().isEmpty() ? kGeneralMessage : message);
}

std::shared_ptr<const AppError> fromTransfer(const Origin& origin, const platform::rpc::HttpTransferException& error) {
    using Kind = platform::rpc::HttpTransferErrorKind;
    // Failures to connect and timeouts ask the user to check the network; every other kind is
    // reported as a failed request. The transfer's own message, or a stand-by text when it has
    // none, goes only to the detail.
    switch (error.errorKind()) {
    case Kind::connectionError:
    case Kind::connectionTimeout:
    case Kind::sendTimeout:
    case Kind::receiveTimeout:
        return make<NetworkAppError>(origin, AppErrorCode::network,
                                     error.hasMessage() ? error.message() : QStringLiteral("网络连接失败"),
                                     kNetworkMessage);
    default:
        return make<ServerAppError>(origin, AppErrorCode::api,
                                    error.hasMessage() ? error.message() : QStringLiteral("请求失败"),
                                    kRequestFailedMessage);
    }
}

// The detail is for the log; whatever it says, the user sees the general message. The unknown code
// is also what lets logAppError print the trace.
std::shared_ptr<const AppError> unknownError(const Origin& origin, QString detail) {
    return make<UnknownAppError>(origin, AppErrorCode::unknown, std::move(detail), kGeneralMessage);
}

std::shared_ptr<const AppError> fromRecord(const Origin& origin, const protocol::ErrorRecordFailure& error) {
    // The record types are asked in turn and the first that fits decides the mapping. The three
    // SMS types have their own reason enums, hence one table each.
    if (const auto login = error.recordAs<SmsLoginException>())
        return fromSms(origin, *login, loginOutcome(login->reason()));
    if (const auto reset = error.recordAs<SmsPasswordResetException>())
        return fromSms(origin, *reset, passwordResetOutcome(reset->reason()));
    if (const auto bind = error.recordAs<SmsPhoneBindException>())
        return fromSms(origin, *bind, phoneBindOutcome(bind->reason()));
    if (const auto server = error.recordAs<protocol::models::ServerException>())
        return fromServerException(origin, *server);
    // The log form: an error record of another kind is shown without its secrets.
    return unknownError(origin, error.toString());
}

}  // namespace

std::shared_ptr<const AppError> toAppError(const std::exception_ptr& error,
                                           std::optional<platform::StackTrace> stackTrace) {
    // Refers to the by-value stackTrace parameter, which lives until this call returns.
    const Origin origin{error, stackTrace};
    // Rethrowing a null exception_ptr is undefined, so it is answered before the try. The
    // resulting error has no cause.
    if (!error) return unknownError(origin, QStringLiteral("null"));
    try {
        // Clauses are tried from top to bottom, so a derived type must stand above its base.
        // AppError derives from Failure: below the Failure clause, a finished error would be
        // mapped again to unknown and lose its code and message. An AppError also keeps its own
        // trace, and the one passed in is dropped.
        std::rethrow_exception(error);
    } catch (const AppError& appError) {
        // The very object: shared through the exception_ptr that holds it.
        return std::shared_ptr<const AppError>(std::make_shared<const std::exception_ptr>(error), &appError);
    } catch (const protocol::ErrorRecordFailure& recordError) {
        return fromRecord(origin, recordError);
    } catch (const platform::rpc::RpcException& rpcError) {
        return fromRpc(origin, rpcError);
    } catch (const protocol::models::ServerException& serverError) {
        // Raised as it is, as the client raises one of its own.
        return fromServerException(origin, serverError);
    } catch (const platform::native::PlatformException& platformError) {
        return fromPlatform(origin, platformError);
    } catch (const platform::rpc::HttpTransferException& transferError) {
        return fromTransfer(origin, transferError);
    } catch (const platform::Failure& failure) {
        return unknownError(origin, failure.toString());
    } catch (const std::exception& other) {
        // Reads what() in the local 8-bit encoding, while the std::string and const char* clauses
        // below read UTF-8.
        return unknownError(origin, QString::fromLocal8Bit(other.what()));
    } catch (const QString& text) {
        return unknownError(origin, text);
    } catch (const std::string& text) {
        return unknownError(origin, QString::fromStdString(text));
    } catch (const char* text) {
        // Also takes a thrown string literal, which decays to this type.
        return unknownError(origin, QString::fromUtf8(text));
    } catch (...) {
        // Left for thrown values of any other type, such as an int, which offer no text to log.
        return unknownError(origin, QStringLiteral("unknown error"));
    }
}

std::shared_ptr<const AppError> toAppError(const std::exception_ptr& error) {
    const platform::StackTrace trace = platform::stackTraceOf(error);
    // An empty trace becomes nullopt, so an error without frames reports that it has no trace
    // rather than a blank one.
    return toAppError(error, trace.isEmpty() ? std::nullopt : std::optional(trace));
}

}  // namespace app::errors
