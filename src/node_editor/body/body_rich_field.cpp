/*
 * Builds a labelled rich-text field and connects its editor, its controller and an optional
 * toolbar. Text edits pass through onTyped(), which may turn a typed trigger into the to-do
 * dialog, while document changes from any origin are reported by changed(). The toolbar is created
 * when first shown and, in its rich form, replaced when the clue context changes. State that must
 * survive such a replacement, the panel's expansion and the import's busy flag, is therefore held
 * by the field and given to each new toolbar.
 */
#include "node_editor/body/body_rich_field.h"

#include "content/editor/editor_embed_builders.h"
#include "content/editor/editor_focus_scope.h"
#include "content/editor/rich_text_editor_field.h"
#include "content/embeds/todo_edit_dialog.h"
#include "app/palette/meta_shortcut.h"
#include "content/formulas/formula_actions.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/fields/compact_format_toolbar.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/card.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QShortcut>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>

namespace node_editor::body {

namespace rt = platform::richtext;
namespace ui = platform::ui;

namespace {
const QString kTodoTrigger = QStringLiteral("/todo");
const QString kImportDocxLabel = QStringLiteral("导入 docx");
constexpr int kMinimumEditorHeight = 72;
}  // namespace

bool consumeTodoTrigger(rt::RichTextController& controller) {
    const auto selection = controller.selection();
    if (!selection.isValid() || !selection.isCollapsed()) return false;
    const qint64 caret = selection.extent;
    // Keeps the start of the slice below from going negative.
    if (caret < kTodoTrigger.size()) return false;
    const auto before = controller.document().slice(caret - kTodoTrigger.size(), caret);
    // The five characters must form a single text op. If "/to" is bold and "do" is plain, the
    // slice has two ops and nothing is deleted.
    if (before.ops().size() != 1 || !before.ops().front().isText() || before.ops().front().text() != kTodoTrigger)
        return false;
    controller.replace(caret - kTodoTrigger.size(), kTodoTrigger.size(), {},
                       rt::Selection::collapsed(caret - kTodoTrigger.size()));
    return true;
}

BodyRichField::BodyRichField(std::shared_ptr<rt::RichTextController> controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), options_(std::move(options)) {
    setObjectName(options_.objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ui::Label(options_.label, ui::TextRole::label, ui::ColorRole::foreground, this));
    if (!options_.hint.isEmpty())
        column->addWidget(new ui::Label(options_.hint, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground, this));
    // An empty layout holds the place between the hint and the frame, so a toolbar built later
    // appears there without touching the rest of the column.
    toolbarHolder_ = new QVBoxLayout;
    toolbarHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(toolbarHolder_);

    auto* frame = new ui::Card(this);
    frame->setPadding(QMargins(4, 4, 4, 4));
    frame->setRadius(10);
    editor_ = new rt::RichTextEditor(controller_, frame);
    editor_->setFrameShape(QFrame::NoFrame);
    // The editor never needs to scroll vertically, because fitHeight() makes it as tall as its
    // document.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setPlaceholderText(options_.placeholder);
    editor_->viewport()->setAutoFillBackground(false);
    content::editor::configureRichTextEditor(*editor_, options_.builders);
    if (options_.focusScope) content::editor::tagEditorFocusScope(*editor_, *options_.focusScope);
    editor_->setEditorReadOnly(!options_.editable);
    frame->setContent(new content::editor::RichTextEditorField(
        editor_, QUuid::createUuid().toString(QUuid::WithoutBraces), frame));
    column->addWidget(frame);

    connect(editor_, &rt::RichTextEditor::textEdited, this, &BodyRichField::onTyped);
    connect(editor_, &rt::RichTextEditor::focusChanged, this, [this](bool focus) {
        if (focus) emit focused();
    });
    if (options_.todoTrigger)
        editor_->setIntentAction(rt::editor_intents::insertTodo, [this](bool) { openTodo(); });
    // A field of short text and formulas takes a formula with Ctrl+M.
    if (options_.compactToolbar) {
        // The widget context limits the shortcut to the editor that has the focus, so several
        // compact fields in one window do not compete for the same keys.
        auto* formula = new QShortcut(app::palette::metaShortcut(Qt::Key_M), editor_, nullptr, nullptr,
                                      Qt::WidgetShortcut);
        connect(formula, &QShortcut::activated, this, &BodyRichField::insertFormula);
    }
    connect(editor_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &BodyRichField::fitHeight);
    changes_ = controller_->addListener([this](const rt::ControllerChange& change) {
        // The controller also reports changes that leave the document as it was, such as a moved
        // caret; those must not count as edits.
        if (!change.change.isEmpty()) emit changed();
    });
    fitHeight();
}

BodyRichField::~BodyRichField() = default;

void BodyRichField::fitHeight() {
    // Rounded up so that the last line is not cut: with a frame width of 0, a document 100.2 high
    // gives 101, while one 40 high gets the minimum of 72.
    const int height = int(std::ceil(editor_->document()->size().height())) + 2 * editor_->frameWidth();
    editor_->setFixedHeight(std::max(height, kMinimumEditorHeight));
}

content::toolbar::NodeRichToolbar* BodyRichField::toolbar() const {
    // toolbar_ holds either kind of toolbar, so this is null for a compact one as well as before
    // the first show.
    return qobject_cast<content::toolbar::NodeRichToolbar*>(toolbar_);
}

node_editor::fields::CompactFormatToolbar* BodyRichField::compactToolbar() const {
    return qobject_cast<node_editor::fields::CompactFormatToolbar*>(toolbar_);
}

void BodyRichField::setToolbarShown(bool shown) {
    // A read-only field never gets a toolbar, and hiding one that was never shown builds nothing.
    if (shown && !toolbar_ && options_.editable) {
        toolbar_ = options_.compactToolbar ? buildCompactToolbar() : buildRichToolbar();
        toolbarHolder_->addWidget(toolbar_);
    }
    if (toolbar_) toolbar_->setVisible(shown);
}

QWidget* BodyRichField::buildRichToolbar() {
    content::toolbar::NodeRichToolbarInputs inputs;
    inputs.editor = editor_;
    inputs.variant = options_.toolbarVariant;
    inputs.dense = true;
    if (const auto insert = options_.onInsertMedia) {
        inputs.onInsertImage = [insert](auto) { insert(false); };
        inputs.onInsertVideo = [insert](auto) { insert(true); };
    }
    inputs.onImportDocx = options_.onImportDocx;
    inputs.beforeAction = options_.onToolbarPress;
    inputs.onSymbolPaletteOpenChanged = options_.onToolbarPopoverChanged;
    inputs.onIntroduceChildNodes = options_.onIntroduceChildNodes;
    // The key is passed on only together with a context; without one the toolbar gets neither.
    if (options_.propositionContext) {
        inputs.propositionContext = options_.propositionContext;
        inputs.editorKey = options_.editorKey;
        // The field keeps the panel's state, so a rebuilt toolbar keeps it too.
        inputs.propositionPanelExpanded = cluePanelExpanded_;
        QPointer<BodyRichField> self(this);
        inputs.onPropositionPanelExpandedChanged = [self](bool expanded) {
            if (!self) return;
            self->cluePanelExpanded_ = expanded;
            // The call comes from the toolbar that setPropositionContext() is about to replace.
            // Queuing it lets that toolbar's handler return first; the expansion is stored before,
            // so the new toolbar starts with it.
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self) self->setPropositionContext(self->options_.propositionContext);
                },
                Qt::QueuedConnection);
        };
    }
    auto* toolbar = new content::toolbar::NodeRichToolbar(std::move(inputs), this);
    // Queued because toolbar_ is assigned by the caller only after this method returns. Called
    // directly, showImportBusy() would find no toolbar, or the one being replaced.
    QMetaObject::invokeMethod(this, &BodyRichField::showImportBusy, Qt::QueuedConnection);
    return toolbar;
}

void BodyRichField::setImportBusy(bool busy) {
    // Stored even when there is no toolbar yet; a rich toolbar built later reads it.
    importBusy_ = busy;
    showImportBusy();
}

void BodyRichField::showImportBusy() {
    if (!toolbar()) return;
    for (auto* button : toolbar_->findChildren<ui::Button*>()) {
        // The import button is found by its label, as accessible name or tooltip, so the label
        // here must stay equal to the toolbar's text for it.
        if (button->accessibleName() != kImportDocxLabel && button->toolTip() != kImportDocxLabel) continue;
        button->setEnabled(!importBusy_);
        auto* spinner = button->findChild<ui::ProgressSpinner*>();
        // A repeated busy call finds the spinner already there and skips this block. Otherwise the
        // blank icon would be saved as the idle one and the real icon lost.
        if (importBusy_ && !spinner) {
            // The spinner takes the icon's place: a blank icon keeps the label where it was.
            button->setProperty("idleIcon", button->leadingIcon());
            button->setLeadingIcon(QStringLiteral(" "));
            spinner = new ui::ProgressSpinner(ui::SpinnerSize::small, button);
            const QSize size = spinner->sizeHint();
            // Centres the spinner in the 18 wide icon place of the centred content. For a button
            // 120 wide, text 60 wide and a spinner of 16, content is 86 and x is 17 + 1 = 18; a
            // button too narrow for its content gives 0.
            const int content = 18 + 8 + QFontMetrics(button->font()).horizontalAdvance(button->text());
            spinner->move(std::max(0, (button->width() - content) / 2 + (18 - size.width()) / 2),
                          (button->height() - size.height()) / 2);
        }
        if (spinner) spinner->setVisible(importBusy_);
        if (!importBusy_ && spinner) {
            button->setLeadingIcon(button->property("idleIcon").toString());
            spinner->deleteLater();
        }
    }
}

void BodyRichField::setPropositionContext(std::shared_ptr<const content::toolbar::PropositionEditingContext> context) {
    // Stored in all cases: with no toolbar yet, the first one built takes the context from
    // options_. The parameter is a copy, so passing options_'s own pointer, as the queued call
    // does, is fine.
    options_.propositionContext = std::move(context);
    if (!toolbar_ || options_.compactToolbar) return;
    // isHidden() tells whether the toolbar itself was hidden. isVisible() would also be false
    // while a parent is hidden, and the new toolbar would then stay hidden when the parent shows.
    const bool shown = !toolbar_->isHidden();
    toolbarHolder_->removeWidget(toolbar_);
    // Deleted from the event loop, not here, since code of the old toolbar may still be running.
    toolbar_->deleteLater();
    toolbar_ = buildRichToolbar();
    toolbarHolder_->addWidget(toolbar_);
    toolbar_->setVisible(shown);
}

QWidget* BodyRichField::buildCompactToolbar() {
    QPointer<BodyRichField> self(this);
    // The host's handler, when set, takes over completely, and the field then does not focus its
    // editor itself.
    std::function<void()> focusField = options_.onToolbarPress;
    if (!focusField)
        focusField = [self] {
            if (self && !self->editor_->hasFocus()) self->editor_->setFocus();
        };
    return new node_editor::fields::CompactFormatToolbar(
        {.editor = editor_,
         .insertFormula =
             [self] {
                 if (self) self->insertFormula();
             },
         .beforeAction = focusField,
         .onPopoverChanged = options_.onToolbarPopoverChanged},
        this);
}

void BodyRichField::insertFormula() {
    // Reached from the shortcut as well as the toolbar, so the check for a read-only field or a
    // disposed controller is made here.
    if (!options_.editable || controller_->isDisposed()) return;
    platform::async::startDetached(content::formulas::pressFormulaInsertButton(this, controller_),
                                   QStringLiteral("the field's formula button"));
}

void BodyRichField::onTyped() {
    // Only typed text triggers: an undo that brings "/todo" back must not
    // delete it again and reopen the dialog.
    if (!options_.todoTrigger || !options_.editable) return;
    // The trigger is removed before the dialog starts, so the dialog works on a document that no
    // longer contains it.
    if (consumeTodoTrigger(*controller_)) openTodo();
}

void BodyRichField::openTodo() {
    // The editor's to-do intent comes here directly, without the checks of onTyped(), so they are
    // repeated.
    if (!options_.editable || controller_->isDisposed()) return;
    platform::async::startDetached(content::embeds::showTodoEditDialog(this, controller_),
                                   QStringLiteral("the body field's to-do dialog"));
}

}  // namespace node_editor::body
