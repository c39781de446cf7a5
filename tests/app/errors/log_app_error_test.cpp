#include "app/errors/log_app_error.h"
#include "app/errors/to_app_error.h"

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
    const SyncInsufficientBalanceError balance(12);
    testing_support::CapturedLog log;
    logAppError(network, QStringLiteral("WechatLoginController.signIn"));
    logAppError(network, QString());
    logAppError(balance, QStringLiteral("sync"));
    EXPECT_EQ(log.lines(), (QStringList{
                               QStringLiteral("[WechatLoginController.signIn] [AppError][network] NetworkAppError: No answer from user.findSelf"),
                               QStringLiteral("[AppError][network] NetworkAppError: No answer from user.findSelf"),
                               QStringLiteral("[sync] [AppError][insufficientBalance] InsufficientBalanceAppError: sync refused"),
                           }));
    EXPECT_EQ(balance.requiredPoints(), 12);
}

TEST(LogAppError, FollowsWithTheFramesOfTheTrace) {
    const auto error = toAppError(std::make_exception_ptr(platform::rpc::RpcException(500, QStringLiteral("boom"))));
    testing_support::CapturedLog log;
    logAppError(*error, QStringLiteral("Test"));
    ASSERT_GE(log.lines().size(), 2);
    EXPECT_EQ(log.lines().front(), QStringLiteral("[Test] [AppError][api] ServerAppError: boom"));
    EXPECT_EQ(log.lines().mid(1), filteredStackFrames(error->stackTrace()->toString()));

    const NetworkAppError withoutTrace(AppErrorCode::network, QStringLiteral("d"), QStringLiteral("m"));
    log.clear();
    logAppError(withoutTrace, QString());
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(LogAppError, LeavesOutTheFramesOfTheRuntimeAndTheEventLoop) {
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
