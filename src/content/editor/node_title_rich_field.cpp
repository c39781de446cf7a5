/*
 * Builds the title's row of widgets and ties three things to it: the formula dialog, the to-do
 * dialog and the active scope. Edits reach onTyped(), which looks for the trigger text, removes it
 * through the shared controller and hands over to openTodo(); the editor's to-do intent goes to
 * openTodo() directly. Focus changes go to onFocusChanged(), which claims or releases the scope.
 * options_.editable gates all of these paths, so setEditable() stores it before it touches any
 * widget.
 */
#include "content/editor/node_title_rich_field.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "content/editor/editor_embed_builders.h"
#include "content/editor/rich_text_editor_field.h"
#include "content/format/selected_math_embed.h"
#include "content/formulas/math_dialog_entry.h"
#include "content/formulas/symbol_insert_button.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rich_text_history.h"
#include "platform/state/container.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

namespace content::editor {

namespace {

// Compared with exact case, and its length of 5 is also how far onTyped() steps back from the
// caret.
const QString kTrigger = QStringLiteral("/todo");
const QString kFormulaIcon = QStringLiteral("functions");

// The controller is taken by value so that the coroutine's frame holds a share of it while a
// dialog is awaited; a reference could outlive what it refers to.
QCoro::Task<> openFormulaDialog(QWidget* context, std::shared_ptr<platform::richtext::RichTextController> controller) {
    if (!content::formulas::hasMathInputDialog()) co_return;
    const auto selection = controller->selection();
    // The selection itself is looked up first and the place before the caret second. With a
    // formula at offset 4 and the caret at 5, the first lookup can miss and the second asks again
    // at 4. A caret at 0 has nothing before it, so the extent check keeps the offset from becoming
    // -1.
    auto selected = content::format::findMathEmbedAtSelection(controller->document(), selection);
    // A caret right after a formula edits that formula.
    if (!selected && selection.isValid() && selection.isCollapsed() && selection.extent > 0)
        selected = content::format::findMathEmbedAtSelection(controller->document(),
                                                             platform::richtext::Selection::collapsed(selection.extent - 1));
    if (selected) co_await content::formulas::editMathEmbed(context, controller, *selected);
    else co_await content::formulas::showMathInputDialog(context, controller);
}

}  // namespace

// Creates every child before the signals are connected, and calls fitHeight() and setEditable()
// last because both use the finished widgets.
NodeTitleRichField::NodeTitleRichField(std::shared_ptr<platform::richtext::RichTextController> controller,
                                       Options options, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), options_(std::move(options)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 0, 8, 0);
    outer->setSpacing(6);
    outer->addWidget(new platform::ui::Label(QStringLiteral("标题"), platform::ui::TextRole::label,
                                             platform::ui::ColorRole::foreground, this));

    auto* box = new platform::ui::Card(this);
    box->setPadding(QMargins(12, 8, 12, 8));
    box->setRadius(8);
    auto* row = new QWidget(box);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);

    editor_ = new platform::richtext::RichTextEditor(controller_, row);
    editor_->setFrameShape(QFrame::NoFrame);
    // No scroll bars are needed because fitHeight() makes the editor as tall as its text.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setEnterSuppressed(true);
    editor_->setPlaceholderText(options_.placeholder);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    configureRichTextEditor(*editor_, options_.builders);
    field_ = new RichTextEditorField(editor_, QUuid::createUuid().toString(QUuid::WithoutBraces), row);
    rowLayout->addWidget(field_, 1, Qt::AlignVCenter);

    formulaButton_ = new content::toolbar::ToolbarIconButton(kFormulaIcon, QStringLiteral("插入公式"), row);
    rowLayout->addWidget(formulaButton_, 0, Qt::AlignVCenter);
    // The buttons take the keyboard on a press; what they insert goes into
    // the title, and the keyboard goes back there before each of them acts,
    // so that a dialog or palette closing gives it back to the title.
    const auto focusTitle = [editor = QPointer<platform::richtext::RichTextEditor>(editor_)] {
        // The guarded pointer turns null with the editor, so a call that comes after its deletion
        // does nothing.
        if (editor && !editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
    };
    symbolButton_ = new content::formulas::SymbolInsertButton(controller_, {.beforeAction = focusTitle}, row);
    rowLayout->addWidget(symbolButton_, 0, Qt::AlignVCenter);
    box->setContent(row);
    outer->addWidget(box);

    connect(formulaButton_, &QAbstractButton::clicked, this, &NodeTitleRichField::pressFormulaButton);
    connect(editor_, &platform::richtext::RichTextEditor::textEdited, this, &NodeTitleRichField::onTyped);
    connect(editor_, &platform::richtext::RichTextEditor::focusChanged, this, &NodeTitleRichField::onFocusChanged);
    // Shares openTodo() with the typed trigger, but has no text to remove first.
    editor_->setIntentAction(platform::richtext::editor_intents::insertTodo, [this](bool) { openTodo(); });
    // A new document size, such as a title wrapping onto a second line, refits the editor; the
    // direct call below sets the first height.
    connect(editor_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &NodeTitleRichField::fitHeight);
    fitHeight();
    setEditable(options_.editable);
}

NodeTitleRichField::~NodeTitleRichField() {
    // The editor goes with the base class, after this part of the field: a
    // focused editor would still tell this field that its focus went.
    disconnect(editor_, nullptr, this, nullptr);
}

// Rounds the document height up so that no part of a pixel row is cut off, and never goes below
// one text line plus 8. With no frame, a document of 23.2 gives 24, but a font height of 17 raises
// that to 25.
void NodeTitleRichField::fitHeight() {
    const int height = int(std::ceil(editor_->document()->size().height())) + 2 * editor_->frameWidth();
    editor_->setFixedHeight(std::max(height, editor_->fontMetrics().height() + 8));
}

void NodeTitleRichField::setEditable(bool editable) {
    // Stored first, because onFocusChanged() below and the other handlers read this flag.
    options_.editable = editable;
    editor_->setEditorReadOnly(!editable);
    formulaButton_->setEnabled(editable);
    symbolButton_->refreshEnabled();
    if (editable) return;
    // Called directly so that the scope is released now, while the editor may still hold the
    // keyboard until the callback below runs.
    onFocusChanged(false);
    // A title that stops being editable gives the focus up after the frame.
    QPointer<NodeTitleRichField> guard(this);
    // The field may be deleted before the frame ends, hence the guard instead of a plain `this`.
    platform::async::addPostFrameCallback([guard] {
        if (guard && guard->editor_->hasFocus()) guard->editor_->clearFocus();
    });
}

void NodeTitleRichField::pressFormulaButton() {
    // The disabled button already blocks clicks, but this method is public and can be called
    // without one.
    if (!options_.editable) return;
    editor_->setFocus(Qt::OtherFocusReason);
    // Runs detached, so the press returns as soon as the coroutine first waits instead of lasting
    // as long as the dialog.
    platform::async::startDetached(openFormulaDialog(this, controller_), QStringLiteral("the title's formula button"));
}

void NodeTitleRichField::onTyped() {
    // Only text typed here triggers: an undo that brings "/todo" back must
    // not delete it again and reopen the dialog.
    const auto selection = controller_->selection();
    if (!selection.isValid() || !selection.isCollapsed()) return;
    const qint64 caret = selection.extent;
    // With fewer than 5 positions before the caret the slice below would start at a negative
    // offset.
    if (caret < kTrigger.size()) return;
    const auto before = controller_->document().slice(caret - kTrigger.size(), caret);
    if (before.ops().size() != 1 || !before.ops().front().isText() || before.ops().front().text() != kTrigger) return;
    // The trigger is removed before the dialog opens, and the caret stays where it began: in the
    // example above, 5 characters go from offset 4 and the caret ends at 4.
    controller_->replace(caret - kTrigger.size(), kTrigger.size(), {},
                         platform::richtext::Selection::collapsed(caret - kTrigger.size()));
    openTodo();
}

void NodeTitleRichField::openTodo() {
    // Both the typed trigger and the intent arrive here, so the checks stand here once. Calling an
    // empty openTodoEditor would throw.
    if (!options_.editable || controller_->isDisposed() || !options_.openTodoEditor) return;
    options_.openTodoEditor(this, controller_);
}

void NodeTitleRichField::onFocusChanged(bool focused) {
    auto* container = app::dialogs::ProviderScope::containerOf(this);
    // Outside a provider scope there is no active scope to keep, and the title still works as an
    // editor.
    if (!container) return;
    auto notifier = container->read(app::dialogs::activeScopeProvider.notifier());
    // Focus on a read-only title does not claim the scope; it falls through to the release below.
    if (options_.editable && focused) {
        // Held while focused: the provider lives while something watches it.
        scopeKeepAlive_ = container->listen(app::dialogs::activeScopeProvider, [](const auto&) {});
        // Set after the listener above is held, so that the provider already has a watcher when it
        // receives the state.
        notifier->setActive(app::dialogs::AppFocusScope::titleEditor, controller_);
        return;
    }
    // Another editor may have claimed the scope before this loss of focus is handled; its claim
    // must not be overwritten with none.
    if (container->read(app::dialogs::activeScopeProvider).scope == app::dialogs::AppFocusScope::titleEditor)
        notifier->setActive(app::dialogs::AppFocusScope::none);
    // Dropped last, since the read and the write above still need the provider.
    scopeKeepAlive_ = {};
}

}  // namespace content::editor
