/*
 * Two dialogs edit a clue. The title editor turns one line of text into a document, awaits the
 * caller's onSubmit, closes itself and, on request, opens the full editor with the updated clue.
 * The content dialog shares one rich text controller with its PropositionContentEditor and copies
 * the controller's document into the caller's result when saved.
 */
#include "solution_flow/clues/proposition_dialogs.h"

#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_embed_builders.h"
#include "content/editor/rich_text_editor_field.h"
#include "content/format/stored_documents.h"
#include "content/formulas/formula_actions.h"
#include "content/formulas/math_embed_builder.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/form.h"
#include "platform/ui/text_field.h"
#include "solution_flow/clues/flow_clue_tools.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;
namespace rt = platform::richtext;

PropositionTitleEditor::PropositionTitleEditor(Inputs inputs, QWidget* parent)
    : Dialog(QStringLiteral("填写线索标题"), {}, parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("proposition-title-editor"));
    auto* body = new QWidget;
    body->setFixedWidth(360);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    field_ = new ui::TextField(body);
    field_->setObjectName(QStringLiteral("proposition-inline-edit-field"));
    field_->setPlaceholderText(QStringLiteral("输入线索标题"));
    // Without a clue the field starts empty, and a later request for the full editor opens
    // nothing.
    field_->setText(inputs_.proposition ? inputs_.proposition->text().trimmed() : QString());
    row->addWidget(field_, 1);
    auto* check = ui::Button::iconButton(QStringLiteral("check"), ui::ButtonVariant::ghost, body);
    check->setObjectName(QStringLiteral("proposition-inline-edit-submit"));
    check->setIconPixelSize(16);
    row->addWidget(check);
    setBody(body);

    auto* cancel = addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline);
    cancel->setObjectName(QStringLiteral("proposition-inline-edit-cancel"));
    fullEdit_ = new ui::Button(QStringLiteral("完整编辑"), ui::ButtonVariant::outline);
    fullEdit_->setObjectName(QStringLiteral("proposition-inline-edit-full"));
    addAction(fullEdit_);
    confirm_ = new ui::Button(QStringLiteral("确认"), ui::ButtonVariant::primary);
    confirm_->setObjectName(QStringLiteral("proposition-inline-edit-confirm"));
    addAction(confirm_);
    // Enter in the field presses "确认" through the form.
    (new ui::Form(this))->addPrimary(confirm_);

    // The three buttons share this starter. The click handler cannot wait for the coroutine, so it
    // runs detached, and submit() itself guards against a second start.
    const auto start = [this](bool full) {
        platform::async::startDetached(submit(full), QStringLiteral("PropositionTitleEditor.submit"));
    };
    connect(confirm_, &ui::Button::clicked, this, [start] { start(false); });
    connect(check, &ui::Button::clicked, this, [start] { start(false); });
    connect(fullEdit_, &ui::Button::clicked, this, [start] { start(true); });
    // The field takes the keyboard after the first frame, once it is shown.
    platform::async::addPostFrameCallback([field = QPointer(field_)] {
        // The dialog may be closed before that frame, so the field is tested through the weak
        // pointer.
        if (field) field->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

Delta PropositionTitleEditor::submittedDocument() const {
    // The title is trimmed, so "  ab " is stored as "ab". A field of spaces gives the empty
    // document, which still goes to onSubmit.
    const auto title = field_->text().trimmed();
    return title.isEmpty() ? content::format::emptyDocument() : content::format::documentFromStoredText(title);
}

QCoro::Task<> PropositionTitleEditor::submit(bool thenFullEdit) {
    // A second press while the first submission runs does nothing.
    if (busy_) co_return;
    busy_ = true;
    // onSubmit may suspend for long enough that the dialog is destroyed. Everything needed
    // afterwards is taken into locals first, and members are touched again only once `self` has
    // proved the dialog alive.
    QPointer<PropositionTitleEditor> self(this);
    const auto document = submittedDocument();
    // The callbacks outlive the dialog: the full editor opens after it closed.
    const auto onSubmit = inputs_.onSubmit;
    const auto onOpenFullEditor = inputs_.onOpenFullEditor;
    const auto clue = inputs_.proposition;
    // An unset onSubmit is skipped and the dialog still closes.
    if (onSubmit) co_await onSubmit(document);
    if (!self) co_return;
    self->busy_ = false;
    ui::closeModalOf(self);
    // From here only locals are used, since closing may destroy the dialog. The full editor needs
    // a clue to open, so a submission without one ends here.
    if (!thenFullEdit || !onOpenFullEditor || !clue) co_return;
    // `clue` was taken before the submission and still carries the old text, so the submitted
    // document is put into it; otherwise the full editor would start from the former title.
    co_await onOpenFullEditor(clueWithContentDocument(clue, document));
}

PropositionContentEditor::PropositionContentEditor(std::shared_ptr<rt::RichTextController> controller, QWidget* parent)
    : Themed<QWidget>(parent), controller_(std::move(controller)) {
    setObjectName(QStringLiteral("proposition-content-editor"));
    auto* column = new QVBoxLayout(this);
    // The one pixel margin keeps the children off the border that paintEvent draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    auto* formula = new content::toolbar::ToolbarIconButton(QStringLiteral("functions"), QStringLiteral("插入公式"), this);
    formula->setObjectName(QStringLiteral("proposition-content-insert-formula"));
    formula_ = formula;
    bar->addWidget(formula);
    bar->addStretch();
    column->addLayout(bar);
    column->addWidget(new ui::Divider(this));
    editor_ = new rt::RichTextEditor(controller_, this);
    // The editor has neither a frame nor a filled viewport, so the outline drawn by this widget is
    // the only one around toolbar and text.
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setPlaceholderText(QStringLiteral("输入线索内容，可插入公式"));
    editor_->document()->setDocumentMargin(8);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setFixedHeight(180);
    // Formulas are the only embeds a clue's content shows.
    content::editor::configureRichTextEditor(*editor_, {std::make_shared<content::formulas::MathEmbedBuilder>()});
    column->addWidget(new content::editor::RichTextEditorField(editor_, QStringLiteral("proposition-content-field"), this));
    connect(formula, &ui::Button::clicked, this, [this] {
        // The insertion runs detached because the click handler cannot await it. It works on the
        // shared controller, so the formula lands in the document that the dialog saves.
        platform::async::startDetached(content::formulas::pressFormulaInsertButton(this, controller_),
                                       QStringLiteral("PropositionContentEditor.formula"));
    });
}

void PropositionContentEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half a pixel centres the pen on whole pixels. At a width of 100 the edges lie
    // at 0.5 and 99.5, so each line fills one column instead of blurring over two.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

PropositionContentDialog::PropositionContentDialog(const Delta& initial, std::shared_ptr<std::optional<Delta>> result,
                                                   QWidget* parent)
    : Dialog(QStringLiteral("编辑线索"), {}, parent), result_(std::move(result)) {
    setObjectName(QStringLiteral("proposition-content-dialog"));
    setMaxWidth(520 + 48);
    // A copy: cancelling leaves the caller's document as it was.
    controller_ = content::editor::createAppQuillController(
        initial, rt::Selection::collapsed(0),
        content::clipboard::PasteEmbedPolicy{.allowedTypes = QSet<QString>{QStringLiteral("math")}});
    editor_ = new PropositionContentEditor(controller_);
    editor_->setFixedWidth(520);
    setBody(editor_);
    addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline)->setObjectName(
        QStringLiteral("proposition-content-cancel"));
    save_ = new ui::Button(QStringLiteral("保存"), ui::ButtonVariant::primary);
    save_->setObjectName(QStringLiteral("proposition-content-save"));
    addAction(save_);
    connect(save_, &ui::Button::clicked, this, [this] {
        // Only saving writes the result; after cancelling it keeps what the caller put in. The
        // document is read before closing, while the controller is still usable.
        if (result_) *result_ = controller_->document();
        ui::closeModalOf(this, true);
    });
}

PropositionContentDialog::~PropositionContentDialog() {
    // The dialog disposes of the controller even though the editor shares it. The child widgets
    // are destroyed after this body, so they still hold a disposed controller for a moment. The
    // test avoids disposing twice.
    if (!controller_->isDisposed()) controller_->dispose();
}

}  // namespace solution_flow::clues
