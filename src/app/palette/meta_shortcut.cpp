/*
 * Builds a single-key sequence with Control held, plus Shift on request, such as Ctrl+Shift+Z.
 */
#include "app/palette/meta_shortcut.h"

namespace app::palette {

QKeySequence metaShortcut(Qt::Key key, bool shift) {
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    if (shift) modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, key));
}

}  // namespace app::palette
