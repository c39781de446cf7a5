#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace library::pages {

// Runs `action` under a loading dialog (a medium spinner) that the author
// cannot dismiss; the dialog closes when the action ends, also when it
// fails, in which case the failure passes on to the caller.
QCoro::Task<> runWithLoadingDialog(QWidget* context, std::function<QCoro::Task<>()> action);

// The loading dialog's content, keyed "loading_dialog".
[[nodiscard]] QWidget* buildLoadingDialog();

}  // namespace library::pages
