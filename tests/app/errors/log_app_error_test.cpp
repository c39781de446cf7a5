/*
 * Pins down what logAppError writes for an error and which frames of a stack trace
 * filteredStackFrames keeps. The errors are either built directly, to fix the text of the first
 * line, or made by toAppError from an exception that brings a trace along. A CapturedLog is set up
 * before the calls it has to record, and its lines are then compared as a whole or from the second
 * one on. The last test checks the filter alone on a fixed trace; the one before it only checks
 * that the log passes the filter's output on.
 */
#include "app/errors/log_app_error.h"
#include "app/errors/to_app_error.h"

#include "platform/core/failure.h"
#include "platform/rpc/rpc_exception.h"
#include "support/server/captured_log.h"

#include <gtest/gtest.h>

namespace app::errors {
namespace {

// A kind of a later subsystem, derived from a base kind.
class SyncInsufficientBalanceError final : public InsufficientBalanceAppError {
public:
    explicit SyncInsufficientBalanceError(int points)
        : InsufficientBalanceAppError(AppErrorCode::insufficientBalance, QStringLiteral("sync refused"),
                                      QStringLiteral("余额不足，同步已中断"), nullptr, std::nullopt, points) {}
};

TEST(LogAppError, WritesTheLabelCodeKindAndDetailButNeverTheUsersMessage) {
    const NetworkAppError network(AppErrorCode::network, QStringLiteral("No answer from user.findSelf"),
                                  QStringLiteral("网络连接出现问题，请检查网络后重试"));
    // The class names no kind of its own, so the log shows the kind of its base,
    // InsufficientBalanceAppError.
    const SyncInsufficientBalanceError balance(12);
    testing_support::CapturedLog log;
    logAppError(network, QStringLiteral("WechatLoginController.signIn"));
    // With an empty label the first bracket is left out altogether, not written as an empty pair.
    logAppError(network, QString());
    logAppError(balance, QStringLiteral("sync"));
    EXPECT_EQ(log.lines(), (QStringList{
                               QStringLiteral("[WechatLoginController.signIn] [AppError][network] NetworkAppError: No answer from user.findSelf"),
                               QStringLiteral("[AppError][network] NetworkAppError: No answer from user.findSelf"),
                               QStringLiteral("[sync] [AppError][insufficientBalance] InsufficientBalanceAppError: sync refused"),
                           }));
    EXPECT_EQ(balance.requiredPoints(), 12);
}

// An unexpected failure is followed by its trace; an expected one (a code
// the tables gave, a refusal with an error record) is one line, unless the
// switch asks for every trace.
TEST(LogAppError, OnlyUnexpectedFailuresFollowWithTheFramesOfTheirTrace) {
    const auto unexpected = toAppError(std::make_exception_ptr(platform::StateError(QStringLiteral("broken"))));
    const auto refused = toAppError(std::make_exception_ptr(platform::rpc::RpcException(500, QStringLiteral("boom"))));
    ASSERT_TRUE(unexpected->stackTrace());
    ASSERT_TRUE(refused->stackTrace());
    EXPECT_FALSE(isExpectedFailure(*unexpected));
    EXPECT_TRUE(isExpectedFailure(*refused));

    testing_support::CapturedLog log;
    logAppError(*unexpected, QStringLiteral("Test"));
    // Stops the test here if no frame was logged, since front() on an empty list is undefined.
    ASSERT_GE(log.lines().size(), 2);
    EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("[Test] [AppError][unknown] UnknownAppError: ")));
    EXPECT_EQ(log.lines().mid(1), filteredStackFrames(unexpected->stackTrace()->toString()));

    log.clear();
    logAppError(*refused, QStringLiteral("Test"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("[Test] [AppError][api] ServerAppError: boom")});

    // The same refusal was logged as one line just before, so the switch has to be read at each
    // call and not remembered from the first. It is unset before the check, because the
    // environment belongs to the whole process and would change the logs of later tests.
    qputenv(kStackTraceSwitch, "1");
    log.clear();
    logAppError(*refused, QStringLiteral("Test"));
    qunsetenv(kStackTraceSwitch);
    EXPECT_EQ(log.lines().mid(1), filteredStackFrames(refused->stackTrace()->toString()));
}

TEST(LogAppError, LeavesOutTheFramesOfTheRuntimeAndTheEventLoop) {
    // Frame 2 lies in the program's own binary and is still dropped for its QCoro symbol, so the
    // path alone does not decide. Frames 1 and 2 merge into one count, frame 4 gets its own, and
    // kept frames keep their numbers.
    const QString trace = QStringLiteral(
        "#0 /opt/lorvan(+0x1) app::Controller::save()\n"
        "#1 /lib/x86_64-linux-gnu/libQt6Core.so.6(+0x2) QObject::event(QEvent*)\n"
        "#2 /opt/lorvan(+0x3) QCoro::detail::TaskPromise<void>::resume()\n"
        "#3 /opt/lorvan(+0x4) app::View::onClick()\n"
        "#4 /lib/x86_64-linux-gnu/libc.so.6(+0x5) __libc_start_call_main\n");
    EXPECT_EQ(filteredStackFrames(trace), (QStringList{
                                              QStringLiteral("#0 /opt/lorvan(+0x1) app::Controller::save()"),
                                              QStringLiteral("(elided 2 frames)"),
                                              QStringLiteral("#3 /opt/lorvan(+0x4) app::View::onClick()"),
                                              QStringLiteral("(elided 1 frame)"),
                                          }));
}

}  // namespace
}  // namespace app::errors
