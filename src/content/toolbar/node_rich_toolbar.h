#pragma once

#include "content/toolbar/clue_row_factory.h"
#include "content/toolbar/editor_font_options.h"
#include "content/toolbar/node_rich_toolbar_variant.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext
namespace platform::ui {
class Button;
}
namespace content::formulas {
class SymbolInsertButton;
}

class QVBoxLayout;

namespace content::toolbar {

class RichFormattingRow;
class WrappingRunLayout;

// One of the toolbar's own buttons: icon-only, a ToolbarIconButton whose
// tooltip is the label; otherwise a text button with the icon before the
// label. `key` names the button's view (its object name) when given.
struct RichToolbarAction {
    QString label;
    QString icon;
    bool iconOnly = false;
    std::function<void()> action;
    QString key;
};
// The button of an action; pressing it runs `beforeAction` and then the action.
[[nodiscard]] platform::ui::Button* buildRichToolbarActionButton(const RichToolbarAction& action,
                                                                 std::function<void()> beforeAction,
                                                                 QWidget* parent = nullptr);

// What the host gives the toolbar; the toolbar is rebuilt whenever it changes.
struct NodeRichToolbarInputs {
    // The focused field's editor; every action goes through it or its controller.
    QPointer<platform::richtext::RichTextEditor> editor;
    EditorFontOptions fontSizeOptions = editorFontSizeOptions();
    EditorFontOptions fontFamilyOptions = editorFontFamilyOptions();
    NodeRichToolbarVariant variant = NodeRichToolbarVariant::content;
    // Known only to the floating toolbar; unset for the inline ones.
    std::optional<app::dialogs::AppFocusScope> focusScope;
    // The host's pickers; the toolbar does not wait for them.
    std::function<void(std::shared_ptr<platform::richtext::RichTextController>)> onInsertImage;
    std::function<void(std::shared_ptr<platform::richtext::RichTextController>)> onInsertVideo;
    std::function<void()> onImportDocx;
    std::function<void()> onIntroduceChildNodes;
    bool compactMediaButtons = false;
    bool dense = false;
    bool compactInsertButtons = false;
    // Run before every action and on every press anywhere on the toolbar, so
    // that the host can make its editor the active one first.
    std::function<void()> beforeAction;
    std::function<void()> onSymbolPaletteDismissed;
    std::function<void(bool)> onSymbolPaletteOpenChanged;
    // The clue row: shown when one of these two is given (and the clue
    // tools registered their row).
    std::optional<std::vector<ClueRecord>> existingPropositions;
    std::shared_ptr<const PropositionEditingContext> propositionContext;
    // Host-controlled expansion, when both are given; else the toolbar's own.
    std::optional<bool> propositionPanelExpanded;
    std::function<void(bool)> onPropositionPanelExpandedChanged;
    QString editorKey;
};

// The formatting and insertion toolbar over one rich-text field: the
// standard formatting buttons in wrapping, centred runs, then 待办, the
// formula button, 符号, 插入表格 (where allowed), 插入图片, 插入视频, and, when
// the host gives them, 导入 docx and 引入子节点. The whole toolbar is an
// interactive region: inside a canvas, a press on it never starts a pan.
class NodeRichToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInset = 6;
    static constexpr int kDenseInset = 4;
    static constexpr int kSpacing = 4;
    static constexpr int kDenseSpacing = 2;
    static constexpr int kRunSpacing = 1;
    static constexpr int kDenseRunSpacing = 0;

    explicit NodeRichToolbar(NodeRichToolbarInputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] const NodeRichToolbarInputs& inputs() const { return inputs_; }
    [[nodiscard]] RichFormattingRow* formattingRow() const { return formatting_; }
    [[nodiscard]] WrappingRunLayout* runLayout() const { return runs_; }
    // The custom buttons in order (the symbol button as its host widget).
    [[nodiscard]] const std::vector<QWidget*>& customButtons() const { return custom_; }
    [[nodiscard]] content::formulas::SymbolInsertButton* symbolButton() const { return symbol_; }
    [[nodiscard]] QWidget* clueRow() const { return clueRow_; }
    [[nodiscard]] bool cluePanelExpanded() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void addCustomButtons();
    void buildClueRow();
    void toggleCluePanel();
    void runBeforeAction() const;

    NodeRichToolbarInputs inputs_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    WrappingRunLayout* runs_;
    RichFormattingRow* formatting_ = nullptr;
    std::vector<QWidget*> custom_;
    content::formulas::SymbolInsertButton* symbol_ = nullptr;
    QVBoxLayout* clueHolder_ = nullptr;
    QWidget* clueRow_ = nullptr;
    bool localCluesExpanded_ = false;
};

}  // namespace content::toolbar
