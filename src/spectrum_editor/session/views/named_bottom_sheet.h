#pragma once

#include "spectrum_editor/session/helpers/sheet_constraints.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace editor {

// Shows a sheet of the UI kit over `context` from `side`, named `routeName`
// (the content's object name), inside the dialog focus scope, so that the
// workspace's shortcuts stay quiet while it is open; the scope before comes
// back when it closes, also when it fails. Its width (side sheets) or height
// keeps within sheetBoxConstraints of the window. Gives the value it closed
// with.
QCoro::Task<QVariant> showNamedBottomSheet(std::function<QWidget*()> builder, QWidget* context, SheetSide side,
                                           QString routeName = {}, bool barrierDismissible = true);

}  // namespace editor
