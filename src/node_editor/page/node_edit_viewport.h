#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <chrono>
#include <optional>

class QScrollArea;
class QWidget;

namespace content::editor {
class EditorOverlayToolbar;
class NodeEditorRegistry;
}  // namespace content::editor

namespace platform::richtext {
class RichTextEditor;
}

namespace node_editor {

// The view's box in global coordinates, when it shows with a positive size.
[[nodiscard]] std::optional<QRect> globalRectOf(const QWidget* view);

// A node edit page's entry in the registry of the floating toolbar that
// covers it: registered after the frame, kept told where the page's active
// rich-text editor and scroll view are (on every focus move into an editor
// and on scrolling, at most once per pixel or 48 ms), and removed at once
// when the page goes. A page no toolbar covers touches no registry. A
// focused editor tagged with its scope is registered for that scope and made
// the active one.
class NodeEditViewport : public QObject {
    Q_OBJECT

public:
    NodeEditViewport(QWidget* page, QString nodeKey, bool embedded);
    ~NodeEditViewport() override;

    // Finds the covering toolbar and the scroll view once the page sits in
    // its window; run after the frame.
    void attach();
    void reportViewport();
    [[nodiscard]] content::editor::NodeEditorRegistry* registry() const;
    [[nodiscard]] QWidget* activeEditor() const { return activeEditor_; }

private:
    void onScrolled(int offset);
    void onFocusChanged(QWidget* now);
    void registerFocusedEditor(platform::richtext::RichTextEditor* editor);

    QPointer<QWidget> page_;
    QString nodeKey_;
    bool embedded_ = false;
    QPointer<content::editor::EditorOverlayToolbar> host_;
    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> activeEditor_;
    std::optional<int> lastOffset_;
    std::optional<std::chrono::milliseconds> lastReport_;
};

}  // namespace node_editor
