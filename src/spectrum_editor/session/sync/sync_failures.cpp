/*
 * Builds the user-facing messages of the synchronisation failures and keeps the data behind them:
 * the issue list, the server version or the points needed.
 */
#include "spectrum_editor/session/sync/sync_failures.h"

namespace editor {

// The base class is initialised before issues_, so the count is read before the vector is moved
// from.
SpectrumIntegrityException::SpectrumIntegrityException(std::vector<IssuePtr> issues)
    : Failure(QStringLiteral("检测到题谱结构或引用异常（%1 项）").arg(issues.size())), issues_(std::move(issues)) {}

SpectrumDataValidationException::SpectrumDataValidationException()
    : Failure(QStringLiteral("题谱数据校验未通过，无法同步")) {}

StaleEditSnapshotException::StaleEditSnapshotException(std::int64_t serverVersion)
    : Failure(QStringLiteral("本地快照已过期（服务端版本: %1）").arg(serverVersion)), serverVersion_(serverVersion) {}

QString syncBalanceExhaustedText(int requiredPoints) {
    return requiredPoints < 1 ? QStringLiteral("余额不足，同步已中断")
                              : QStringLiteral("余额不足（需 %1 积分），同步已中断").arg(requiredPoints);
}

// The base gets a fixed text without a figure and a second one that names the points when at least
// 1 is needed; the number itself is passed along as well.
SyncInsufficientBalanceError::SyncInsufficientBalanceError(int requiredPoints)
    : InsufficientBalanceAppError(app::errors::AppErrorCode::insufficientBalance, QStringLiteral("余额不足，同步已中断"),
                                  syncBalanceExhaustedText(requiredPoints), {}, std::nullopt, requiredPoints) {}

}  // namespace editor
