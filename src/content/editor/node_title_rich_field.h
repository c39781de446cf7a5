#pragma once

#include "platform/richtext/embed_view.h"
#include "platform/state/subscription.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}
namespace platform::ui {
class Button;
}
namespace content::formulas {
class SymbolInsertButton;
}

namespace content::editor {

class RichTextEditorField;

// A node's title: a one-paragraph rich-text editor labelled "标题" in a
// panel box, with the formula button "插入公式" and the symbol button beside
// it. Enter does nothing; "/todo" typed before a caret (and Ctrl+Shift+T)
// opens the to-do dialog; while it has the focus the active scope is
// titleEditor with this controller.
class NodeTitleRichField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString placeholder;
        bool editable = true;
        // The "math" and "author_todo" builders (and any others).
        platform::richtext::EmbedBuilderList builders;
        // Opens the to-do dialog for the title's controller.
        std::function<void(QWidget* context, std::shared_ptr<platform::richtext::RichTextController>)> openTodoEditor;
    };

    NodeTitleRichField(std::shared_ptr<platform::richtext::RichTextController> controller, Options options,
                       QWidget* parent = nullptr);
    ~NodeTitleRichField() override;

    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const { return options_.editable; }

    [[nodiscard]] platform::richtext::RichTextEditor* editor() const { return editor_; }
    [[nodiscard]] platform::ui::Button* formulaButton() const { return formulaButton_; }
    [[nodiscard]] content::formulas::SymbolInsertButton* symbolButton() const { return symbolButton_; }

    // The formula button: edits the formula at the caret (or right before a
    // collapsed caret), else opens the dialog for a new one. Inert while no
    // formula dialog is registered.
    void pressFormulaButton();

private:
    void onTyped();
    void onFocusChanged(bool focused);
    void openTodo();
    void fitHeight();

    std::shared_ptr<platform::richtext::RichTextController> controller_;
    Options options_;
    platform::richtext::RichTextEditor* editor_;
    RichTextEditorField* field_;
    platform::ui::Button* formulaButton_;
    content::formulas::SymbolInsertButton* symbolButton_;
    platform::state::Subscription scopeKeepAlive_;
};

}  // namespace content::editor
