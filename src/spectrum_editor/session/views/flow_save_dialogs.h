#pragma once

#include "spectrum_editor/session/flows/solution_flow_save_check.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QWidget;

namespace editor {

// The two dialogs of the flow check before a save. Their bodies are at
// most 60 % of the window's height and scroll beyond it.

// "存在未修复提示": true for "继续保存", false for "返回修改", none when
// dismissed otherwise (which callers treat as going back).
[[nodiscard]] QCoro::Task<std::optional<bool>> showFlowWarningsConfirm(QWidget* context, QStringList warnings);
// "无法保存": each record's label in semi-bold and its messages as bullets;
// one "返回修改".
[[nodiscard]] QCoro::Task<> showFlowViolationsDialog(QWidget* context, std::vector<FlowFixRecord> records);

// The dialogs themselves, for tests and renders.
[[nodiscard]] QWidget* buildFlowWarningsConfirmDialog(const QStringList& warnings, int windowHeight);
[[nodiscard]] QWidget* buildFlowViolationsDialog(const std::vector<FlowFixRecord>& records, int windowHeight);

}  // namespace editor
