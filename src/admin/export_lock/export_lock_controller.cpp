#include "admin/export_lock/export_lock_controller.h"

#include "admin/common/console_failure.h"
#include "admin/export_lock/export_lock_functions.h"
#include "app/dialogs/save_json_to_file.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "protocol/models/safe_export_file_name.h"

#include <QDateTime>
#include <QWidget>

namespace admin {

namespace {

namespace models = protocol::models;

const QString kInvalidRoot = QStringLiteral("子树起始节点ID格式无效，请输入 UUID");
const QString kCancelled = QStringLiteral("已取消导出");

}  // namespace

AdminExportLockController::AdminExportLockController(platform::state::Container& container, QWidget* dialogParent)
    : QObject(dialogParent), container_(container), dialogParent_(dialogParent) {}

app::server::ServerClient& AdminExportLockController::client() const {
    return *container_.read(app::state::clientProvider);
}

void AdminExportLockController::change(const std::function<void(AdminExportLockState&)>& edit) {
    edit(state_);
    emit stateChanged();
}

void AdminExportLockController::setIncludeProblemContents(std::optional<bool> value) {
    change([&](auto& s) { s.includeProblemContents = value.value_or(true); });
}
void AdminExportLockController::setIncludeProductInfo(std::optional<bool> value) {
    change([&](auto& s) { s.includeProductInfo = value.value_or(true); });
}
void AdminExportLockController::setIncludeAuthorInfo(std::optional<bool> value) {
    change([&](auto& s) { s.includeAuthorInfo = value.value_or(true); });
}
void AdminExportLockController::setIncludeModeration(std::optional<bool> value) {
    change([&](auto& s) { s.includeModeration = value.value_or(true); });
}
void AdminExportLockController::setMessage(const QString& message) {
    change([&](auto& s) { s.message = message; });
}
void AdminExportLockController::clearLockStatus() {
    change([](auto& s) { s.lockStatus.reset(); });
}

bool AdminExportLockController::readSubtreeRoot(const QString& rootText, std::optional<protocol::Uuid>& root) {
    const auto parsed = parseOptionalNodeUuid(rootText);
    if (std::holds_alternative<InvalidNodeUuid>(parsed)) {
        setMessage(kInvalidRoot);
        return false;
    }
    if (const auto* uuid = std::get_if<protocol::Uuid>(&parsed)) root = *uuid;
    return true;
}

models::Ptr<models::AdminSpectrumExportOptions> AdminExportLockController::buildExportOptions(
    std::optional<protocol::Uuid> rootNodeId) const {
    return models::AdminSpectrumExportOptions::create({.includeProblemContents = state_.includeProblemContents,
                                                       .includeProductInfo = state_.includeProductInfo,
                                                       .includeAuthorInfo = state_.includeAuthorInfo,
                                                       .includeModeration = state_.includeModeration,
                                                       .rootNodeId = rootNodeId});
}

QCoro::Task<bool> AdminExportLockController::runGuarded(std::function<QCoro::Task<>()> action, QString fallback,
                                                        std::function<void()> onError) {
    if (state_.busy) co_return false;
    QPointer<AdminExportLockController> self(this);
    change([](auto& s) { s.busy = true; });
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    // The page closed meanwhile: nothing is left to show the outcome on.
    if (!self) co_return false;
    if (!failure) {
        change([](auto& s) { s.busy = false; });
        co_return true;
    }
    noteConsoleFailure(container_, failure);
    try {
        if (onError) onError();
        change([&](auto& s) {
            s.message = describeActionError(failure, fallback);
            s.busy = false;
        });
    } catch (...) {
        change([](auto& s) { s.busy = false; });
        throw;
    }
    co_return false;
}

QCoro::Task<> AdminExportLockController::exportSingle(QString rootText, QString idText) {
    const auto id = parseSpectrumId(idText);
    if (!id) {
        setMessage(QStringLiteral("请输入有效的 Spectrum.id"));
        co_return;
    }
    std::optional<protocol::Uuid> rootId;
    if (!readSubtreeRoot(rootText, rootId)) co_return;
    QPointer<AdminExportLockController> self(this);
    co_await runGuarded(
        [this, self, id = *id, rootId]() -> QCoro::Task<> {
            const auto options = buildExportOptions(rootId);
            auto& server = client();
            const auto item = co_await server.adminSpectrumExport().exportSpectrumById(id, options);
            if (!self) co_return;
            if (item && item->success() && item->jsonPayload() && !item->jsonPayload()->isEmpty()) {
                // Saved under a name of the server's proposal that stays in
                // the chosen folder, never under the proposal as it is.
                const auto path = co_await app::dialogs::saveJsonToFile(dialogParent_, *item->jsonPayload(),
                                                                        models::safeExportFileName(*item));
                if (!self) co_return;
                setMessage(path ? QStringLiteral("导出成功: ") + *path : kCancelled);
            } else {
                setMessage(item && item->errorMessage() ? *item->errorMessage() : QStringLiteral("导出失败"));
            }
        },
        QStringLiteral("导出失败，请稍后重试"));
}

QCoro::Task<> AdminExportLockController::exportBatch(QString rootText, QString listText) {
    const auto ids = parseSpectrumIdList(listText);
    if (ids.empty()) {
        setMessage(QStringLiteral("请输入至少一个有效的 Spectrum.id"));
        co_return;
    }
    std::optional<protocol::Uuid> rootId;
    if (!readSubtreeRoot(rootText, rootId)) co_return;
    QPointer<AdminExportLockController> self(this);
    co_await runGuarded(
        [this, self, ids, rootId]() -> QCoro::Task<> {
            const auto options = buildExportOptions(rootId);
            auto& server = client();
            const auto answer = co_await server.adminSpectrumExport().exportSpectrumsByIds(ids, options);
            if (!self) co_return;
            if (!answer || !answer->meta()) throw platform::StateError(QStringLiteral("批量导出失败：服务端未返回结果"));
            const std::string text = encodeBatchExportFile(*answer);
            const auto name = batchExportFileName(static_cast<std::int64_t>(answer->meta()->requestedSpectrumIds().size()),
                                                  QDateTime::currentDateTime());
            const auto path = co_await app::dialogs::saveJsonToFile(
                dialogParent_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), name);
            if (!self) co_return;
            if (!path) {
                setMessage(kCancelled);
                co_return;
            }
            setMessage(QStringLiteral("批量导出完成: 成功 %1 条，失败 %2 条。文件: %3")
                           .arg(answer->meta()->successCount())
                           .arg(answer->meta()->failureCount())
                           .arg(*path));
        },
        QStringLiteral("批量导出失败，请稍后重试"));
}

QCoro::Task<> AdminExportLockController::queryLockStatus(QString idText) {
    const auto id = parseSpectrumId(idText);
    if (!id) {
        change([](auto& s) {
            s.lockStatus.reset();
            s.message = QStringLiteral("请先输入有效的 Spectrum.id，再查询锁状态");
        });
        co_return;
    }
    QPointer<AdminExportLockController> self(this);
    co_await runGuarded(
        [this, self, id = *id]() -> QCoro::Task<> {
            auto& server = client();
            const auto status = co_await server.adminSpectrumLock().getEditSpectrumLockStatus(id);
            if (!self) co_return;
            QString message;
            if (status && status->isLocked())
                message = QStringLiteral("题谱 %1 当前被锁定（会话: %2）")
                              .arg(id)
                              .arg(status->activeEditorSessionId().value_or(QStringLiteral("未知")));
            else if (status && status->isExpired())
                message = QStringLiteral("题谱 %1 存在过期锁记录，可按需强制解锁清理").arg(id);
            else
                message = QStringLiteral("题谱 %1 当前无有效编辑锁").arg(id);
            change([&](auto& s) {
                s.lockStatus = status;
                s.message = message;
            });
        },
        QStringLiteral("查询锁状态失败，请稍后重试"), [this] { clearLockStatus(); });
}

QCoro::Task<> AdminExportLockController::forceUnlock(QString reasonText, QString idText) {
    const auto id = parseSpectrumId(idText);
    if (!id) {
        change([](auto& s) {
            s.lockStatus.reset();
            s.message = QStringLiteral("请先输入有效的 Spectrum.id，再执行强制解锁");
        });
        co_return;
    }
    const QString trimmed = reasonText.trimmed();
    const std::optional<QString> reason = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    QPointer<AdminExportLockController> self(this);
    co_await runGuarded(
        [this, self, id = *id, reason]() -> QCoro::Task<> {
            auto& server = client();
            const bool released = co_await server.adminSpectrumLock().forceReleaseEditSpectrumLock(id, reason);
            if (!self) co_return;
            const QString message = released ? QStringLiteral("题谱 %1 强制解锁成功").arg(id)
                                             : QStringLiteral("题谱 %1 当前无锁可释放").arg(id);
            setMessage(message);
            try {
                const auto status = co_await server.adminSpectrumLock().getEditSpectrumLockStatus(id);
                if (!self) co_return;
                change([&](auto& s) { s.lockStatus = status; });
            } catch (...) {
                if (!self) co_return;
                noteConsoleFailure(container_, std::current_exception());
                change([&](auto& s) {
                    s.lockStatus.reset();
                    s.message = message + QStringLiteral("；锁状态刷新失败，请稍后重试“查询锁状态”");
                });
            }
        },
        QStringLiteral("强制解锁失败，请稍后重试"), [this] { clearLockStatus(); });
}

QCoro::Task<std::optional<std::vector<models::Ptr<models::AdminSpectrumNodeSummary>>>>
AdminExportLockController::loadNodeSummaries(QString idText) {
    const auto id = parseSpectrumId(idText);
    if (!id) {
        setMessage(QStringLiteral("请先输入有效的 Spectrum.id，再查看节点对照表"));
        co_return std::nullopt;
    }
    auto nodes = std::make_shared<std::vector<models::Ptr<models::AdminSpectrumNodeSummary>>>();
    QPointer<AdminExportLockController> self(this);
    const bool done = co_await runGuarded(
        [this, id = *id, nodes]() -> QCoro::Task<> {
            auto& server = client();
            *nodes = co_await server.adminSpectrumExport().getSpectrumNodeSummaries(id);
        },
        QStringLiteral("加载节点对照表失败，请稍后重试"));
    if (!self || !done) co_return std::nullopt;
    co_return std::move(*nodes);
}

}  // namespace admin
