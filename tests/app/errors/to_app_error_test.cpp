/*
 * Checks how toAppError turns any thrown object into an AppError with a kind, a code, a detail for
 * the log and a message for the user. Most tests are tables: each row holds an error and its
 * wanted result, thrown or recordError packs the error into an exception_ptr, and expectResult
 * converts it and compares every part. expectResult always hands over a trace of its own, so the
 * cases about other traces, or none, call toAppError directly. The user messages are compared word
 * for word, so a change of wording in the mapping has to be made here too.
 */
#include "app/errors/to_app_error.h"

#include "platform/native/platform_exception.h"
#include "platform/rpc/http_transfer_exception.h"
#include "platform/rpc/rpc_exception.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/sms_core_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace app::errors {
namespace {

using platform::native::PlatformException;
using platform::rpc::HttpTransferErrorKind;
using platform::rpc::HttpTransferException;
using platform::rpc::RpcException;
namespace sms = protocol::models;

// Takes the error by value, so a string literal arrives as a const char* and an object the caller
// still needs is copied, not moved from. The exception has the static type E; a derived object
// passed through a base type would be cut down to the base.
template <class E>
std::exception_ptr thrown(E error) {
    return std::make_exception_ptr(std::move(error));
}

// Packs a protocol record the way a failed call delivers it, inside an ErrorRecordFailure. R is
// deduced from a pointer to const, so the argument must already be a shared_ptr<const ...>; no
// conversion takes place during deduction.
template <class R>
std::exception_ptr recordError(std::shared_ptr<const R> record) {
    return thrown(protocol::ErrorRecordFailure(std::move(record)));
}

// What a result must be, as one row of a table.
struct Expected {
    // Rows fill these fields by position. detail and userMessage are both QString, so swapping
    // them compiles and shows up only as a failed comparison.
    QString kind;
    AppErrorCode code;
    QString detail;
    QString userMessage;
};

// Converts the error with a trace captured here and compares all parts of the result. That trace
// must win even over one the error carries itself, as an RpcException does. Do not use it for an
// error that already is an AppError, which keeps its own trace, nor for a case without a trace.
void expectResult(const std::exception_ptr& error, const Expected& expected) {
    const platform::StackTrace trace = platform::StackTrace::capture();
    const auto result = toAppError(error, trace);
    // A failed ASSERT leaves only this helper, not the test that called it, so a table goes on
    // with its next row.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind(), expected.kind);
    EXPECT_EQ(result->code(), expected.code) << appErrorCodeName(result->code()).toStdString();
    EXPECT_EQ(result->detail(), expected.detail);
    EXPECT_EQ(result->userMessage(), expected.userMessage);
    // Two exception_ptr are equal only if they refer to the same exception object, so an equal
    // copy as the cause would fail.
    EXPECT_EQ(result->cause(), error);
    ASSERT_TRUE(result->stackTrace());
    EXPECT_EQ(result->stackTrace()->toString(), trace.toString());
}

TEST(ToAppError, AnAppErrorIsTheVerySameObjectWithItsOwnTrace) {
    const auto original = platform::StackTrace::capture();
    const auto error = thrown(CodedAppError(AppErrorCode::invalidCredentials, QStringLiteral("d"),
                                            QStringLiteral("账号或密码错误"), nullptr, original));
    // The trace passed here must be ignored, because the error already has one; the check against
    // original below proves it.
    const auto first = toAppError(error, platform::StackTrace::capture());
    const auto second = toAppError(error);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->stackTrace()->toString(), original.toString());
    EXPECT_EQ(first->userMessage(), QStringLiteral("账号或密码错误"));
    try {
        // Rethrown and caught by reference to get the address of the object inside the
        // exception_ptr; catching by value would make a copy with another address. The result has
        // to point at that very object instead of a clone.
        std::rethrow_exception(error);
    } catch (const AppError& thrownError) {
        EXPECT_EQ(first.get(), &thrownError);
    }
}

TEST(ToAppError, TheSmsTablesMapEveryReason) {
    // These three texts are shared by the login, password reset and phone binding tables; the
    // other messages are written in their rows.
    const QString invalid = QStringLiteral("验证码或手机号无效");
    const QString tooMany = QStringLiteral("操作过于频繁，请稍后再试");
    const QString expired = QStringLiteral("验证码已过期，请重新发送");
    struct Row {
        std::exception_ptr error;
        const char* detail;
        AppErrorCode code;
        QString userMessage;
    };
    using L = sms::SmsLoginExceptionReason;
    using R = sms::SmsPasswordResetExceptionReason;
    using B = sms::SmsPhoneBindExceptionReason;
    // One row per reason, in three groups: login, password reset, phone binding. The detail is the
    // text form of the record with its reason. An expired code counts as validation, not as
    // invalidVerificationCode, and the unknown reason has a different message in each group.
    // Nothing here walks the enums, so a new reason needs a row added by hand.
    const std::vector<Row> rows = {
        {recordError(sms::SmsLoginException::create({.reason = L::invalid})), "SmsLoginException(reason: SmsLoginExceptionReason.invalid)",
         AppErrorCode::invalidVerificationCode, invalid},
        {recordError(sms::SmsLoginException::create({.reason = L::tooManyAttempts})),
         "SmsLoginException(reason: SmsLoginExceptionReason.tooManyAttempts)", AppErrorCode::tooManyAttempts, tooMany},
        {recordError(sms::SmsLoginException::create({.reason = L::expired})), "SmsLoginException(reason: SmsLoginExceptionReason.expired)",
         AppErrorCode::validation, expired},
        {recordError(sms::SmsLoginException::create({.reason = L::passwordRequired})),
         "SmsLoginException(reason: SmsLoginExceptionReason.passwordRequired)", AppErrorCode::passwordRequired,
         QStringLiteral("请设置短信密码后继续")},
        {recordError(sms::SmsLoginException::create({.reason = L::policyViolation})),
         "SmsLoginException(reason: SmsLoginExceptionReason.policyViolation)", AppErrorCode::validation,
         QStringLiteral("密码不符合要求")},
        {recordError(sms::SmsLoginException::create({.reason = L::unknown})), "SmsLoginException(reason: SmsLoginExceptionReason.unknown)",
         AppErrorCode::validation, QStringLiteral("登录失败，请稍后再试")},

        {recordError(sms::SmsPasswordResetException::create({.reason = R::invalid})),
         "SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.invalid)",
         AppErrorCode::invalidVerificationCode, invalid},
        {recordError(sms::SmsPasswordResetException::create({.reason = R::tooManyAttempts})),
         "SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.tooManyAttempts)",
         AppErrorCode::tooManyAttempts, tooMany},
        {recordError(sms::SmsPasswordResetException::create({.reason = R::expired})),
         "SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.expired)", AppErrorCode::validation, expired},
        {recordError(sms::SmsPasswordResetException::create({.reason = R::policyViolation})),
         "SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.policyViolation)",
         AppErrorCode::validation, QStringLiteral("密码不符合要求")},
        {recordError(sms::SmsPasswordResetException::create({.reason = R::samePassword})),
         "SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.samePassword)", AppErrorCode::validation,
         QStringLiteral("新密码不能与旧密码相同")},
        {recordError(sms::SmsPasswordResetException::create({.reason = R::unknown})),
         "SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.unknown)", AppErrorCode::validation,
         QStringLiteral("重置密码失败，请稍后再试")},

        {recordError(sms::SmsPhoneBindException::create({.reason = B::invalid})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.invalid)", AppErrorCode::invalidVerificationCode,
         invalid},
        {recordError(sms::SmsPhoneBindException::create({.reason = B::tooManyAttempts})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.tooManyAttempts)", AppErrorCode::tooManyAttempts,
         tooMany},
        {recordError(sms::SmsPhoneBindException::create({.reason = B::expired})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.expired)", AppErrorCode::validation, expired},
        {recordError(sms::SmsPhoneBindException::create({.reason = B::phoneAlreadyBound})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.phoneAlreadyBound)",
         AppErrorCode::phoneAlreadyBound, QStringLiteral("手机号已被绑定")},
        {recordError(sms::SmsPhoneBindException::create({.reason = B::conflictStateChanged})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.conflictStateChanged)", AppErrorCode::validation,
         QStringLiteral("账号状态已变化，请重新发送验证码")},
        {recordError(sms::SmsPhoneBindException::create({.reason = B::bindAndLoginDisabled})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.bindAndLoginDisabled)", AppErrorCode::validation,
         QStringLiteral("当前账号关系不支持\u201c绑定并登录\u201d")},
        {recordError(sms::SmsPhoneBindException::create({.reason = B::unknown})),
         "SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.unknown)", AppErrorCode::validation,
         QStringLiteral("绑定失败，请稍后再试")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.detail);
        // The kind follows from the code, so the rows do not carry it: tooManyAttempts must give a
        // RateLimitedAppError, every other code in the table a plain CodedAppError.
        const QString kind = row.code == AppErrorCode::tooManyAttempts ? QStringLiteral("RateLimitedAppError")
                                                                       : QStringLiteral("CodedAppError");
        expectResult(row.error, {kind, row.code, QString::fromUtf8(row.detail), row.userMessage});
    }
}

TEST(ToAppError, TheRpcClientsErrorsMapByStatus) {
    struct Row {
        int status;
        const char* kind;
        AppErrorCode code;
        QString userMessage;
    };
    // Only -1 gives a NetworkAppError; the other statuses are all ServerAppError and differ by
    // code. 400, 401, 403 and 404 have a code and message each, while 500 and 503 share the
    // general api pair.
    const std::vector<Row> rows = {
        {-1, "NetworkAppError", AppErrorCode::network, QStringLiteral("网络连接出现问题，请检查网络后重试")},
        {400, "ServerAppError", AppErrorCode::badRequest, QStringLiteral("请求参数有误，请检查后重试")},
        {401, "ServerAppError", AppErrorCode::unauthorized, QStringLiteral("登录状态已过期，请重新登录")},
        {403, "ServerAppError", AppErrorCode::forbidden, QStringLiteral("无权限执行该操作")},
        {404, "ServerAppError", AppErrorCode::notFound, QStringLiteral("目标数据不存在或已被删除")},
        {500, "ServerAppError", AppErrorCode::api, QStringLiteral("请求失败，请稍后重试")},
        {503, "ServerAppError", AppErrorCode::api, QStringLiteral("请求失败，请稍后重试")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        const auto error = RpcException::forCall(row.status, QStringLiteral("spectrum"), QStringLiteral("info"));
        // The expected detail is read from the error itself, so this table does not fix the
        // wording that forCall produces. thrown gets a copy, which leaves error.message() readable
        // whatever order the arguments are evaluated in.
        expectResult(thrown(error), {QString::fromLatin1(row.kind), row.code, error.message(), row.userMessage});
    }
}

TEST(ToAppError, AServerExceptionShowsTheServersOwnWordsEvenEmpty) {
    using protocol::models::ErrorType;
    using protocol::models::ServerException;
    // The error type does not choose the code: NotFoundError still gives api, not the notFound
    // that an RPC status of 404 gives.
    const auto notFound = ServerException::create({.message = QStringLiteral("题谱不存在"), .errorType = ErrorType::NotFoundError});
    // An empty message stays empty for the user as well and is not replaced by a general text.
    // QString compares null and empty as equal, so either would pass.
    const auto silent = ServerException::create({.message = QString(), .errorType = ErrorType::UnknownError});
    const Expected shown{QStringLiteral("ServerAppError"), AppErrorCode::api, QStringLiteral("题谱不存在"),
                         QStringLiteral("题谱不存在")};
    expectResult(thrown(protocol::ErrorRecordFailure(notFound)), shown);
    // Thrown as it is, as the client does for its own checks.
    expectResult(thrown(ServerException(*notFound)), shown);
    expectResult(thrown(protocol::ErrorRecordFailure(silent)),
                 {QStringLiteral("ServerAppError"), AppErrorCode::api, QString(), QString()});
}

TEST(ToAppError, PlatformExceptionsShowTheStorageMessageOrTheirOwn) {
    const QString storage = QStringLiteral("本地安全存储失败，请重启应用后重试");
    struct Row {
        const char* name;
        PlatformException error;
        QString detail;
        QString userMessage;
    };
    // The detail is always the code in brackets followed by the message, or by the whole text form
    // if there is no message. For the user, a storage failure comes first and hides the message;
    // the code alone is enough, as the first row has no message. Otherwise an absent message shows
    // the text form, an empty or blank one the general text, and any other is shown with its
    // spaces kept. So code X with three blanks keeps them in the detail, but the user reads the
    // general text.
    const std::vector<Row> rows = {
        {"macOS keychain code, no message", PlatformException(QStringLiteral("-34018")),
         QStringLiteral("PlatformException(-34018): PlatformException(-34018, null, null)"), storage},
        {"our secure store", PlatformException(QStringLiteral("keychain_error"), QStringLiteral("no keyring answered")),
         QStringLiteral("PlatformException(keychain_error): no keyring answered"), storage},
        {"word in the message, any case", PlatformException(QStringLiteral("E1"), QStringLiteral("Security framework")),
         QStringLiteral("PlatformException(E1): Security framework"), storage},
        {"entitlement", PlatformException(QStringLiteral("E2"), QStringLiteral("missing entitlement")),
         QStringLiteral("PlatformException(E2): missing entitlement"), storage},
        {"blank message", PlatformException(QStringLiteral("X"), QStringLiteral("   ")),
         QStringLiteral("PlatformException(X):    "), QStringLiteral("发生错误，请稍后重试")},
        {"empty message", PlatformException(QStringLiteral("X"), QString()), QStringLiteral("PlatformException(X): "),
         QStringLiteral("发生错误，请稍后重试")},
        {"no message: the whole text form", PlatformException(QStringLiteral("no_sdk")),
         QStringLiteral("PlatformException(no_sdk): PlatformException(no_sdk, null, null)"),
         QStringLiteral("PlatformException(no_sdk, null, null)")},
        {"a message, shown untrimmed", PlatformException(QStringLiteral("E3"), QStringLiteral(" 微信未安装 ")),
         QStringLiteral("PlatformException(E3):  微信未安装 "), QStringLiteral(" 微信未安装 ")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectResult(thrown(row.error), {QStringLiteral("UnknownAppError"), AppErrorCode::unknown, row.detail, row.userMessage});
    }
}

TEST(ToAppError, TransferFailuresAreNetworkForConnectionsAndTimeOutsElseApi) {
    using K = HttpTransferErrorKind;
    const QString network = QStringLiteral("网络连接出现问题，请检查网络后重试");
    const QString failed = QStringLiteral("请求失败，请稍后重试");
    // Failing to connect and the three time-outs all count as network trouble. The user's text is
    // the same with or without a message; only the detail changes.
    for (const K kind : {K::connectionError, K::connectionTimeout, K::sendTimeout, K::receiveTimeout}) {
        SCOPED_TRACE(platform::rpc::httpTransferErrorKindName(kind).toStdString());
        expectResult(thrown(HttpTransferException(kind, QStringLiteral("lost: https://cos/x"))),
                     {QStringLiteral("NetworkAppError"), AppErrorCode::network, QStringLiteral("lost: https://cos/x"), network});
        // Without a message the detail falls back to a fixed text, which differs between this
        // group and the next.
        expectResult(thrown(HttpTransferException(kind, std::nullopt)),
                     {QStringLiteral("NetworkAppError"), AppErrorCode::network, QStringLiteral("网络连接失败"), network});
    }
    for (const K kind : {K::badStatus, K::cancelled, K::unknown}) {
        SCOPED_TRACE(platform::rpc::httpTransferErrorKindName(kind).toStdString());
        // The code stays api for badStatus even though the message mentions 403; unlike an RPC
        // status, it is not turned into forbidden.
        expectResult(thrown(HttpTransferException(kind, QStringLiteral("status 403"))),
                     {QStringLiteral("ServerAppError"), AppErrorCode::api, QStringLiteral("status 403"), failed});
        expectResult(thrown(HttpTransferException(kind, std::nullopt)),
                     {QStringLiteral("ServerAppError"), AppErrorCode::api, QStringLiteral("请求失败"), failed});
    }
}

TEST(ToAppError, AnythingElseIsUnknownWithItsTextForm) {
    const QString general = QStringLiteral("发生错误，请稍后重试");
    struct Row {
        const char* name;
        std::exception_ptr error;
        QString detail;
    };
    // Each row takes another way to a text: strings are used as they are, a standard exception
    // gives its what(), a StateError adds its prefix, and a record outside the tables gives its
    // text form. An int has no text to offer, so a fixed one stands in. The user sees the same
    // general message for all of them, never the raw text.
    const std::vector<Row> rows = {
        {"a thrown QString", thrown(QStringLiteral("plain text")), QStringLiteral("plain text")},
        {"a thrown std::string", thrown(std::string("plain")), QStringLiteral("plain")},
        {"a thrown C string", thrown("c text"), QStringLiteral("c text")},
        {"a standard exception", thrown(std::runtime_error("boom")), QStringLiteral("boom")},
        {"a failure", thrown(platform::StateError(QStringLiteral("not ready"))), QStringLiteral("Bad state: not ready")},
        // Not in the SMS tables.
        {"the account request exception",
         recordError(sms::SmsAccountRequestException::create({.reason = sms::SmsAccountRequestExceptionReason::expired})),
         QStringLiteral("SmsAccountRequestException(reason: SmsAccountRequestExceptionReason.expired)")},
        {"an integer", thrown(42), QStringLiteral("unknown error")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectResult(row.error, {QStringLiteral("UnknownAppError"), AppErrorCode::unknown, row.detail, general});
    }
    // A null exception_ptr still yields an error object. expectResult cannot check this case,
    // because it always passes a trace, and here the point is that none is made up.
    const auto none = toAppError(nullptr);
    EXPECT_EQ(none->code(), AppErrorCode::unknown);
    EXPECT_FALSE(none->stackTrace());
}

TEST(ToAppError, WithoutAGivenTraceTheErrorsOwnIsKept) {
    // The exception_ptr holds a copy of this error, so the test also relies on copying an
    // RpcException keeping its trace. The local one stays intact for the comparison below.
    const RpcException error(500, QStringLiteral("x"));
    const auto result = toAppError(thrown(error));
    ASSERT_TRUE(result->stackTrace());
    EXPECT_EQ(result->stackTrace()->toString(), error.stackTrace().toString());
}

}  // namespace
}  // namespace app::errors
