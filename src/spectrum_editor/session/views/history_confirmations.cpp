/*
 * Asks for confirmation before a snapshot replaces the current edits or a node from the history is
 * restored, then runs the caller's action and closes the history dialog. Both flows follow the
 * same order: guard the dialog, confirm, check the guard, act, close.
 */
#include "spectrum_editor/session/views/history_confirmations.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/dialog.h"

#include <QPointer>

namespace editor {

namespace {

QWidget* confirmation(const QString& title, const QString& text) {
    auto* dialog = new platform::ui::Dialog(title, text);
    dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false);
    dialog->addCloseAction(QStringLiteral("确定"), platform::ui::ButtonVariant::primary, true);
    return dialog;
}

// True only for "确定": a dismissal gives no value, which counts as "取消".
QCoro::Task<bool> confirmed(QWidget* context, QWidget* (*build)()) {
    // The validity test keeps a dismissal apart from a real answer before the value is read.
    const auto answer = co_await app::dialogs::showAppDialog(build, context);
    co_return answer.isValid() && answer.toBool();
}

// The guard is tested again because the dialog may have been destroyed while the action ran.
void closeWhileShown(const QPointer<QWidget>& historyDialog) {
    if (historyDialog) platform::ui::closeModalOf(historyDialog);
}

}  // namespace

QWidget* buildOverwriteWithSnapshotConfirm() {
    return confirmation(QStringLiteral("确认覆盖当前编辑内容？"),
                        QStringLiteral("此操作会将当前内容替换为选中的快照版本。\n"
                                       "覆盖后当前未保存的本地编辑将丢失，此操作不可撤销。"));
}

QWidget* buildRestoreHistoryNodeConfirm() {
    return confirmation(QStringLiteral("确认恢复此节点？"), QStringLiteral("该节点会被重新加入当前题谱结构。"));
}

QCoro::Task<> applySnapshotLayerChoice(QWidget* historyDialog, int selectedTab,
                                       std::function<QCoro::Task<>(SnapshotLayer layer)> apply) {
    // The layer is fixed before the confirmation opens, so a later change of tab does not affect
    // what is applied.
    const auto layer = snapshotLayerForTab(selectedTab);
    const QPointer<QWidget> guard(historyDialog);
    if (!co_await confirmed(historyDialog, &buildOverwriteWithSnapshotConfirm)) co_return;
    // If the history dialog was destroyed during the confirmation, nothing is applied even after
    // "确定".
    if (!guard) co_return;
    co_await apply(layer);
    closeWhileShown(guard);
}

QCoro::Task<> confirmAndRestoreHistoryNode(QWidget* historyDialog, std::function<QCoro::Task<>()> restore) {
    const QPointer<QWidget> guard(historyDialog);
    if (!co_await confirmed(historyDialog, &buildRestoreHistoryNodeConfirm)) co_return;
    if (!guard) co_return;
    // With an empty callback the step is skipped and the dialog still closes.
    if (restore) co_await restore();
    closeWhileShown(guard);
}

}  // namespace editor
