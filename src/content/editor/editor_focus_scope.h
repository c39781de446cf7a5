#pragma once

#include "app/dialogs/active_scope.h"

#include <optional>

class QWidget;

namespace content::editor {

// Which focus scope a rich-text field stands for (the problem's content, its
// answer, a section body): the field tags its editor, and the page that
// finds the focused editor registers it for the floating toolbar under it.
void tagEditorFocusScope(QWidget& editor, app::dialogs::AppFocusScope scope);
// The tag of `widget` or of its nearest tagged ancestor.
[[nodiscard]] std::optional<app::dialogs::AppFocusScope> taggedEditorFocusScope(const QWidget* widget);

}  // namespace content::editor
