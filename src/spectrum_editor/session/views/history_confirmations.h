#pragma once

#include "spectrum_editor/session/edits/snapshot_layer.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

// The version-history dialog's two buttons and their confirmations.
namespace editor {

// "继承此快照到当前编辑": the layer of the selected tab, confirmed by
// "确认覆盖当前编辑内容？"; on "确定" the apply callback runs, then the history
// dialog closes while it is shown. "取消" or a dismissal changes nothing and
// leaves the history dialog open.
QCoro::Task<> applySnapshotLayerChoice(QWidget* historyDialog, int selectedTab,
                                       std::function<QCoro::Task<>(SnapshotLayer layer)> apply);

// "恢复此节点": confirmed by "确认恢复此节点？"; on "确定" the restore (when
// given) runs, then the history dialog closes while it is shown.
QCoro::Task<> confirmAndRestoreHistoryNode(QWidget* historyDialog, std::function<QCoro::Task<>()> restore);

// The two confirmations ("取消" closes with false, "确定" with true), for
// tests and renders.
[[nodiscard]] QWidget* buildOverwriteWithSnapshotConfirm();
[[nodiscard]] QWidget* buildRestoreHistoryNodeConfirm();

}  // namespace editor
