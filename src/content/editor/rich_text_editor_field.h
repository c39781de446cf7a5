#pragma once

#include <QString>
#include <QWidget>

namespace platform::richtext {
class RichTextEditor;
}

namespace content::editor {

// The host view of one editor: the editor with its focus handle and its
// key, adding no frame, spacing or behaviour of its own.
class RichTextEditorField : public QWidget {
    Q_OBJECT

public:
    RichTextEditorField(platform::richtext::RichTextEditor* editor, QString editorKey, QWidget* parent = nullptr);
    [[nodiscard]] platform::richtext::RichTextEditor* editor() const { return editor_; }
    [[nodiscard]] const QString& editorKey() const { return key_; }
    // The focus handle: the editor itself.
    [[nodiscard]] QWidget* focusHandle() const;

private:
    platform::richtext::RichTextEditor* editor_;
    QString key_;
};

}  // namespace content::editor
