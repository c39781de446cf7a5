#pragma once

#include "app/dialogs/active_scope.h"
#include "content/toolbar/clue_row_factory.h"
#include "content/toolbar/node_rich_toolbar_variant.h"
#include "platform/richtext/embed_view.h"
#include "platform/state/subscription.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext

namespace content::toolbar {
class NodeRichToolbar;
}
namespace node_editor::fields {
class CompactFormatToolbar;
}

namespace node_editor::body {

// One rich-text field of a node body: its section label, an optional muted
// hint, the toolbar place above the field and the editor in an outlined
// frame that grows with its text. Enter inserts a new line. With the to-do
// trigger, "/todo" typed right before a collapsed caret is deleted and the
// to-do dialog opens for the field's controller (Ctrl+Shift+T too).
class BodyRichField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString label;
        QString hint;
        QString placeholder;
        QString objectName;
        bool editable = true;
        bool todoTrigger = false;
        platform::richtext::EmbedBuilderList builders;
        content::toolbar::NodeRichToolbarVariant toolbarVariant = content::toolbar::NodeRichToolbarVariant::content;
        // The toolbar's "插入图片" (false) and "插入视频" (true); without it
        // the toolbar's buttons do nothing.
        std::function<void(bool isVideo)> onInsertMedia;
        // The toolbar's "导入 docx"; without it the toolbar offers none.
        std::function<void()> onImportDocx;
        // The toolbar's "引入子节点"; without it the toolbar offers none.
        std::function<void()> onIntroduceChildNodes;
        // The compact format toolbar (styles, formula, symbols) in place of
        // the rich one, and Ctrl+M for a formula: for fields of short text
        // and formulas.
        bool compactToolbar = false;
        // The clue row of the rich toolbar: the flow editor's editing
        // context for the field (its key names the field).
        std::shared_ptr<const content::toolbar::PropositionEditingContext> propositionContext;
        QString editorKey;
        // Run on a press anywhere on the toolbar and before each of its
        // actions, so that the host makes the field the active one first;
        // without it a compact toolbar just focuses its field.
        std::function<void()> onToolbarPress;
        // A popover of the toolbar (the symbol palette) opened or closed.
        std::function<void(bool open)> onToolbarPopoverChanged;
        // The scope the field stands for, told to the floating toolbar of the
        // page it is on; none for fields the page does not register.
        std::optional<app::dialogs::AppFocusScope> focusScope;
    };

    BodyRichField(std::shared_ptr<platform::richtext::RichTextController> controller, Options options,
                  QWidget* parent = nullptr);
    ~BodyRichField() override;

    [[nodiscard]] platform::richtext::RichTextEditor* editor() const { return editor_; }
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& controller() const {
        return controller_;
    }
    // The field's formatting toolbar above it, built the first time it shows.
    void setToolbarShown(bool shown);
    [[nodiscard]] content::toolbar::NodeRichToolbar* toolbar() const;
    // A new clue context (the flow changed): a shown rich toolbar is built
    // again with it, its clue panel kept open or closed.
    void setPropositionContext(std::shared_ptr<const content::toolbar::PropositionEditingContext> context);
    [[nodiscard]] node_editor::fields::CompactFormatToolbar* compactToolbar() const;
    // Whichever of the two the field shows; null before it first shows.
    [[nodiscard]] QWidget* toolbarWidget() const { return toolbar_; }
    // While a document import runs, its button shows the spinner and takes
    // no press.
    void setImportBusy(bool busy);
    [[nodiscard]] bool importBusy() const { return importBusy_; }

signals:
    // Any change of the field's document.
    void changed();
    void focused();

private:
    void onTyped();
    void openTodo();
    // The formula dialog: a new formula at the caret, or the one there edited.
    void insertFormula();
    void fitHeight();
    [[nodiscard]] QWidget* buildRichToolbar();
    [[nodiscard]] QWidget* buildCompactToolbar();
    void showImportBusy();

    std::shared_ptr<platform::richtext::RichTextController> controller_;
    Options options_;
    platform::richtext::RichTextEditor* editor_;
    QVBoxLayout* toolbarHolder_;
    QWidget* toolbar_ = nullptr;
    bool cluePanelExpanded_ = false;
    bool importBusy_ = false;
    platform::state::Subscription changes_;
};

// Deletes "/todo" (exactly those five characters) right before a collapsed
// caret; true when it did.
bool consumeTodoTrigger(platform::richtext::RichTextController& controller);

}  // namespace node_editor::body
