#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace app::dialogs {

inline constexpr char kConfirmLeaveTitle[] = "确认返回";
inline constexpr char kConfirmLeaveCancel[] = "取消";
inline constexpr char kConfirmLeaveConfirm[] = "确定";

// The one question before leaving a page with unsaved work: a dialog
// titled "确认返回" with `message` and "取消" beside "确定" (an outline
// button in the destructive colour). True only for "确定"; "取消", a tap
// beside the dialog, Escape, or a context without a view answer false.
[[nodiscard]] QCoro::Task<bool> confirmDialogResult(QWidget* context, QString message);

// The node editors' name for the same question.
[[nodiscard]] inline QCoro::Task<bool> confirmLeaveNodeEdit(QWidget* context, QString message) {
    return confirmDialogResult(context, std::move(message));
}

}  // namespace app::dialogs
