#pragma once

#include "platform/ui/dialog.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

class QWidget;

namespace app::dialogs {

// The one way the program opens its own dialogs: over the overlay host
// around `context`, with the dialog scope active while it is open, so that
// workspace shortcuts stay quiet. Gives the value the dialog closed with
// (invalid for none). Awaited, never run in a nested event loop, so dialogs
// opened meanwhile nest their scopes.
//
// The scope is restored whether the dialog ends normally or fails to open;
// a container replaced in the meantime (a new sign-in) is left alone. A
// context without a state container above it fails with a
// platform::StateError before anything opens.
[[nodiscard]] QCoro::Task<QVariant> showAppDialog(platform::ui::ModalBuilder builder, QWidget* context,
                                                  bool barrierDismissible = true);
// The same with every modal option (a dialog that neither Escape nor a tap
// beside it may close, say).
[[nodiscard]] QCoro::Task<QVariant> showAppModal(platform::ui::ModalBuilder builder, QWidget* context,
                                                 platform::ui::ModalOptions options);

}  // namespace app::dialogs
