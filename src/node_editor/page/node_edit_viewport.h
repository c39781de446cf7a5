#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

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
// and on scrolling, at most once per pixel or 48 ms, and after a frame in
// which the editor or a box between it and the page moved or changed size,
// as when a notice above it comes or goes), and removed at once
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScrolled(int offset);
    void watchPlacementOf(QWidget* editor);
    void reportAfterTheFrame();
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
    // The editor and its boxes below the page, whose moves change its place.
    std::vector<QPointer<QWidget>> placement_;
    bool reportPending_ = false;
};

}  // namespace node_editor
