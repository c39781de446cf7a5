#pragma once

#include "content/editor/editor_overlay_toolbar.h"

#include <QPointer>

namespace platform::richtext {
class RichTextEditor;
}
namespace platform::ui {
class Card;
}
namespace content::toolbar {
class NodeRichToolbar;
class ToolbarIconButton;
}  // namespace content::toolbar

namespace node_editor {

// The floating toolbar's panel: the rich toolbar of the active content or
// section field on a card across the host at the pinned line, sliding in
// from above by the host's animation, with a toggle below it that collapses
// it for that field or opens it again. Nothing shows while the host has no
// active target pinned past its line.
class NodeEditorOverlayPanel final : public content::editor::EditorOverlayToolbarPanel {
    Q_OBJECT

public:
    static constexpr int kSideInset = 8;
    static constexpr int kToggleGap = 4;
    static constexpr double kCardRadius = 14;

    explicit NodeEditorOverlayPanel(content::editor::EditorOverlayToolbar& host);

    void update(const content::editor::EditorOverlayToolbarPanelInputs& inputs) override;

    [[nodiscard]] content::toolbar::NodeRichToolbar* toolbar() const { return toolbar_; }
    [[nodiscard]] content::toolbar::ToolbarIconButton* toggle() const { return toggle_; }
    [[nodiscard]] platform::ui::Card* card() const { return card_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildToolbar(platform::richtext::RichTextEditor* editor, app::dialogs::AppFocusScope scope);
    void place();
    [[nodiscard]] int bodyHeight() const;
    void beforeAction();

    content::editor::EditorOverlayToolbar& host_;
    platform::ui::Card* card_;
    content::toolbar::NodeRichToolbar* toolbar_ = nullptr;
    content::toolbar::ToolbarIconButton* toggle_;
    QPointer<platform::richtext::RichTextEditor> toolbarEditor_;
    std::optional<app::dialogs::AppFocusScope> toolbarScope_;
    content::editor::EditorOverlayToolbarPanelInputs inputs_;
    bool shown_ = false;
};

// Registers the panel for every floating toolbar host.
void registerNodeEditorOverlayPanel();

}  // namespace node_editor
