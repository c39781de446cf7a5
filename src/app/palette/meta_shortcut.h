#pragma once

#include <QKeySequence>

namespace app::palette {

// The logical meta key with `key` (and Shift when asked). Qt's Ctrl is the
// Command key on macOS and Control elsewhere, as the workspace expects.
[[nodiscard]] QKeySequence metaShortcut(Qt::Key key, bool shift = false);

}  // namespace app::palette
