/*
 * Hosts an editor in a margin-free layout, which makes the field its Qt parent and so its owner,
 * and passes focus given to the field on to the editor.
 */
#include "content/editor/rich_text_editor_field.h"

#include "platform/richtext/rich_text_editor.h"

#include <QVBoxLayout>

namespace content::editor {

RichTextEditorField::RichTextEditorField(platform::richtext::RichTextEditor* editor, QString editorKey, QWidget* parent)
    : QWidget(parent), editor_(editor), key_(std::move(editorKey)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_);
    setFocusProxy(editor_);
}

QWidget* RichTextEditorField::focusHandle() const { return editor_; }

}  // namespace content::editor
