#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QFileDialog;

namespace platform::ui {

// Opens `dialog` (window-modal, deleted when it closes) and waits for it: the
// chosen path, or none when it was cancelled or went away.
[[nodiscard]] QCoro::Task<std::optional<QString>> chooseWithFileDialog(QFileDialog* dialog);

}  // namespace platform::ui
