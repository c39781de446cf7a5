/*
 * Stores a focus scope on an editor widget as a dynamic property and finds it again by walking up
 * the parents.
 */
#include "content/editor/editor_focus_scope.h"

#include <QVariant>
#include <QWidget>

namespace content::editor {

namespace {
constexpr const char* kScopeProperty = "editorFocusScope";
}

void tagEditorFocusScope(QWidget& editor, app::dialogs::AppFocusScope scope) {
    editor.setProperty(kScopeProperty, int(scope));
}

std::optional<app::dialogs::AppFocusScope> taggedEditorFocusScope(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant tag = widget->property(kScopeProperty);
        // Validity marks a tag, not its value, so a scope numbered 0 still counts.
        if (tag.isValid()) return app::dialogs::AppFocusScope(tag.toInt());
    }
    return std::nullopt;
}

}  // namespace content::editor
