/*
 * Builds the form for a spectrum's name and its rich text description on top of controllers handed
 * in through the inputs. The constructor has buildColumn() make the whole form, then places it
 * either in a scroll area or directly in the widget. The name is kept in step between its field
 * and its controller in both directions. The description has a single controller, shared by the
 * editor, the formula and symbol buttons and the to-do dialog, so that is where inserted content
 * goes.
 */
#include "library/pages/spectrum_description_editor.h"

#include "content/editor/editor_embed_builders.h"
#include "content/editor/rich_text_editor_field.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/formulas/math_embed_builder.h"
#include "content/formulas/symbol_insert_button.h"
#include "platform/ui/button.h"
#include "content/toolbar/editor_font_options.h"
#include "content/toolbar/formula_insert_buttons.h"
#include "content/toolbar/rich_formatting_row.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace library::pages {

namespace ui = platform::ui;
namespace rt = platform::richtext;

namespace {

// The description's frame: the theme's border colour, radius 8, padded 6.
class OutlinedPanel : public ui::Themed<QWidget> {
public:
    using Themed<QWidget>::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& colors = ui::themeOf(this).colors;
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(colors.background);
        // A pen of width 1 is centred on its path, so the half-pixel inset makes the stroke fill
        // whole pixels and stay inside the widget. At a width of 100 the path runs from 0.5 to
        // 99.5 and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

rt::EmbedBuilderList descriptionEmbedBuilders(platform::state::Container& container) {
    return {std::make_shared<content::formulas::MathEmbedBuilder>(),
            content::embeds::editableAuthorTodoEmbedBuilder(container)};
}

}  // namespace

// The argument is moved into the member first, so the body and buildColumn() must read inputs_ and
// not the emptied parameter.
SpectrumDescriptionEditor::SpectrumDescriptionEditor(platform::state::Container& container, Inputs inputs,
                                                     QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("spectrum-description-editor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* column = buildColumn(container);
    if (inputs_.scrollable) {
        auto* area = new ui::ScrollArea;
        area->setObjectName(QStringLiteral("spectrum-description-editor-scroll"));
        area->setWidget(column);
        // Lets the column follow the viewport's width. With the horizontal bar switched off, a
        // column kept at its own size could be cut off at the side.
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(area);
    } else {
        outer->addWidget(column);
    }
}

SpectrumDescriptionEditor::~SpectrumDescriptionEditor() = default;

// The returned widget has no parent yet. The caller must put it into a layout or scroll area,
// which then takes ownership.
QWidget* SpectrumDescriptionEditor::buildColumn(platform::state::Container& container) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!inputs_.note.isEmpty()) {
        auto* note = new ui::Label(inputs_.note, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
        note->setObjectName(QStringLiteral("spectrum-description-note"));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    // The header is optional, and adding it to the layout makes it a child of the column, which
    // then deletes it.
    if (inputs_.header) column->addWidget(inputs_.header);

    column->addWidget(new ui::Label(inputs_.nameLabel, ui::TextRole::label));
    name_ = new ui::TextField;
    name_->setObjectName(inputs_.nameFieldKey);
    name_->setPlaceholderText(inputs_.nameHint);
    // Without a name controller the field is still shown, but it starts empty and its text is
    // reported nowhere.
    if (const auto& names = inputs_.nameController) {
        name_->setText(names->text());
        // textEdited fires for the user's typing and not for setText(), so text set by the
        // listener below is not sent back to the controller.
        connect(name_->lineEdit(), &QLineEdit::textEdited, this, [names](const QString& text) { names->setText(text); });
        nameChanges_ = names->addListener([field = QPointer<ui::TextField>(name_)](const QString& text) {
            // The guarded pointer covers a controller that outlives the field. The comparison
            // matters while typing: when the user's own "ab" comes back from the controller it
            // equals the field's text, and setting it again would move the cursor to the end.
            if (field && field->text() != text) field->setText(text);
        });
    }
    column->addWidget(name_);

    column->addWidget(new ui::Label(QStringLiteral("题谱描述"), ui::TextRole::label));

    auto frame = new OutlinedPanel;
    frame_ = frame;
    auto* framed = new QVBoxLayout(frame);
    framed->setContentsMargins(6, 6, 6, 6);
    editor_ = new rt::RichTextEditor(inputs_.descriptionController, frame);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setPlaceholderText(inputs_.descriptionPlaceholder);
    // The viewport stays unfilled so that the panel's rounded background shows through instead of
    // a square one.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->document()->setDocumentMargin(0);
    // The 12 is the frame's top and bottom margin of 6 each. If the frame's minimum were 200, the
    // editor's would be 188, and the two would fit exactly.
    editor_->setMinimumHeight(kMinimumEditorHeight - 12);
    content::editor::configureRichTextEditor(*editor_, descriptionEmbedBuilders(container));
    editor_->setIntentAction(rt::editor_intents::insertTodo,
                             [self = QPointer<SpectrumDescriptionEditor>(this), controller = inputs_.descriptionController](bool) {
                                 // The action can run after the form is gone or its controller
                                 // disposed, so both are checked before the dialog is opened.
                                 if (!self || controller->isDisposed()) return;
                                 // The action is a plain callback and cannot await the dialog's
                                 // task, so the task is started detached, with a label naming its
                                 // origin.
                                 platform::async::startDetached(content::embeds::showTodoEditDialog(self, controller),
                                                                QStringLiteral("SpectrumDescriptionEditor: to-do"));
                             });
    framed->addWidget(new content::editor::RichTextEditorField(editor_, inputs_.descriptionEditorKey, frame));
    frame->setMinimumHeight(kMinimumEditorHeight);

    // The toolbar over the description: the formatting row with its font
    // size ("正文" until chosen) and family ("默认") menus.
    toolbar_ = new QWidget;
    toolbar_->setObjectName(QStringLiteral("spectrum_basic_info_description_toolbar"));
    auto* runs = new content::toolbar::WrappingRunLayout(toolbar_, 2, 2);
    runs->setRunAlignment(Qt::AlignLeft);
    formatting_ = new content::toolbar::RichFormattingRow(editor_, content::toolbar::editorFontSizeOptions(),
                                                          content::toolbar::editorFontFamilyOptions(), toolbar_);
    // The groups are flattened: each button is added to the wrapping layout on its own, and the
    // row object itself is not added.
    for (const auto& group : formatting_->groups())
        for (auto* button : group) runs->addWidget(button);
    column->addWidget(toolbar_);

    auto* inserts = new QWidget;
    inserts->setObjectName(QStringLiteral("spectrum-description-inserts"));
    auto* row = new QHBoxLayout(inserts);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    // Both insert controls work on the controller and not on the editor widget. It must be the one
    // the editor was built with, or the inserted content would not appear there.
    row->addWidget(new content::toolbar::FormulaInsertButton(inputs_.descriptionController));
    auto* symbols = new content::formulas::SymbolInsertButton(inputs_.descriptionController, {.iconOnly = false});
    symbols->button()->setToolTip(QStringLiteral("插入符号"));
    row->addWidget(symbols);
    row->addStretch();
    column->addWidget(inserts);

    // The frame was built first because the formatting row needs the finished editor, but it is
    // added last so that the toolbar and the insert buttons sit above it.
    column->addWidget(frame);
    column->addStretch();
    return content;
}

}  // namespace library::pages
