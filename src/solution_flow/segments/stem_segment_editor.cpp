/*
 * Builds the stem-analysis editor once from its inputs: a read-only stem to select from, the list
 * of clues, an optional draft card and the explanation field. Selections and draft decisions leave
 * through the callbacks in the inputs, and explanation edits leave through the host as a changed
 * copy of the segment. Two controllers carry the texts, one for the stem and one for the
 * explanation. The explanation is registered with the host under one key from construction until
 * the destructor, which also disposes both controllers.
 */
#include "solution_flow/segments/stem_segment_editor.h"
#include "solution_flow/segments/stem_draft_text.h"

#include "app/shared_views/help_topic_card.h"
#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_embed_builders.h"
#include "content/format/stored_documents.h"
#include "content/formulas/math_embed_builder.h"
#include "content/toolbar/clue_row_factory.h"
#include "node_editor/body/body_rich_field.h"
#include "content/records/stored_body_text.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "solution_flow/clues/proposition_embed_card.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace solution_flow::segments {

namespace ui = platform::ui;
namespace rt = platform::richtext;
namespace embeds = content::embeds;

namespace {

const QString kStemHelp = QStringLiteral(
    "题干线索整理是途衡的起点：在左侧题干投影中选中关键语句，点击「提取为线索」，确认草稿后即创建线索并关联到本环节。"
    "题干投影不会写入环节正文。\n\n线索说明用于概括本环节提取出的线索，可在其中插入线索卡片。");

ui::Label* sectionTitle(const QString& text, QWidget* parent) {
    auto* label = new ui::Label(text, ui::TextRole::small, ui::ColorRole::mutedForeground, parent);
    label->setPixelSize(12);
    label->setWeight(600);
    return label;
}

// An embed counts as content even with no text around it, so a stem made of a single picture or
// formula is still projected. Text made only of spaces or line breaks does not count.
bool hasContent(const rt::Delta& document) {
    for (const auto& op : document.ops()) {
        if (!op.isText()) return true;
        if (!op.text().trimmed().isEmpty()) return true;
    }
    return false;
}

}  // namespace

// Builds the card around one text field whose content decides whether it can be confirmed. Neither
// button closes the card or changes the draft here: both only call back, and the owner of the
// draft decides what is shown next. Either callback may be empty, in which case the press does
// nothing.
PendingPropositionDraftCard::PendingPropositionDraftCard(QString draftText, int draftSeq,
                                                         std::function<void(QString)> onConfirm,
                                                         std::function<void()> onCancel, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("stem-pending-draft-") + QString::number(draftSeq));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    auto* hint = new ui::Label(QStringLiteral("确认草稿后才会创建线索并关联到本环节；取消则丢弃。"), ui::TextRole::small,
                               ui::ColorRole::mutedForeground, this);
    hint->setPixelSize(11);
    hint->setWordWrap(true);
    column->addWidget(hint);
    field_ = new ui::TextField(this);
    field_->setObjectName(QStringLiteral("stem-pending-proposition-draft-field"));
    // Set before textChanged is connected, so the button's first state comes from the explicit
    // refresh() below and not from this call.
    field_->setText(readableStemDraftText(draftText));
    column->addWidget(field_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    confirm_ = new ui::Button(QStringLiteral("确定"), ui::ButtonVariant::primary, this);
    confirm_->setObjectName(QStringLiteral("stem-pending-proposition-draft-confirm"));
    confirm_->setSize(ui::ButtonSize::small);
    cancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline, this);
    cancel_->setObjectName(QStringLiteral("stem-pending-proposition-draft-cancel"));
    cancel_->setSize(ui::ButtonSize::small);
    row->addWidget(confirm_);
    row->addWidget(cancel_);
    row->addStretch();
    column->addLayout(row);
    // A draft of nothing but whitespace cannot be confirmed. The check trims a copy, and the field
    // keeps what was typed.
    const auto refresh = [this] { confirm_->setEnabled(!field_->text().trimmed().isEmpty()); };
    refresh();
    connect(field_, &ui::TextField::textChanged, this, refresh);
    // The text goes as typed, its formulas encoded again; the page trims it.
    const auto confirm = [this, onConfirm] {
        // The Enter key reaches this closure without passing through the button, so the enabled
        // state has to be asked here; otherwise Enter would confirm a blank draft that the button
        // refuses.
        if (confirm_->isEnabled() && onConfirm) onConfirm(storedStemDraftText(field_->text()));
    };
    connect(confirm_, &ui::Button::clicked, this, confirm);
    connect(field_, &ui::TextField::returnPressed, this, confirm);
    connect(cancel_, &ui::Button::clicked, this, [onCancel] {
        if (onCancel) onCancel();
    });
    // A fresh draft takes the keyboard once it is shown.
    platform::async::addPostFrameCallback([field = QPointer(field_)] {
        // The card may be deleted before the next frame runs, for example when the draft is
        // dropped at once. The callback therefore holds a QPointer, which turns null with the
        // field, and captures no this. A field that is not visible by then leaves the focus where
        // it was.
        if (field && field->isVisible()) field->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

// Lays out header, projection, clue list and explanation from top to bottom. The inputs are moved
// into inputs_ first, and everything after reads them from there, because the parameter is empty
// once moved from. The connected closures read inputs_ too, so they rely on it living as long as
// the editor.
StemSegmentEditor::StemSegmentEditor(Inputs inputs, QWidget* parent) : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("stem-") + inputs_.segment->id().toString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* title = new ui::Label(inputs_.label, ui::TextRole::titleMedium, ui::ColorRole::foreground, this);
    title->setObjectName(QStringLiteral("segment-card-label"));
    header->addWidget(title);
    header->addWidget(new app::shared_views::HelpTopicCard({.key = QStringLiteral("stem-editor-help"),
                                                           .title = QStringLiteral("什么是题干线索整理？"),
                                                           .body = kStemHelp,
                                                           .topicKey = QStringLiteral("solution_flow.stem_proposition"),
                                                           .label = QStringLiteral("查看说明")},
                                                          this));
    header->addStretch();
    column->addLayout(header);

    // The projection: the stem read-only, its selection for extraction.
    auto* projectionBox = new QWidget(this);
    projectionBox->setObjectName(QStringLiteral("stem-editor-question-projection"));
    auto* projectionColumn = new QVBoxLayout(projectionBox);
    projectionColumn->setContentsMargins(0, 0, 0, 0);
    projectionColumn->setSpacing(8);
    const auto stem = content::format::documentFromStoredText(inputs_.stemDeltaJson);
    // Created even when the stem has no content, so stemController() and the destructor do not
    // depend on which branch below is taken. projection_ and extract_, in contrast, stay null for
    // an empty stem, and callers of their getters must allow for that.
    stem_ = content::editor::createAppQuillController(stem);
    stem_->setReadOnly(true);
    if (!hasContent(stem)) {
        auto* none = new ui::Label(QStringLiteral("当前题目暂无可用题干内容。"), ui::TextRole::bodySmall,
                                   ui::ColorRole::mutedForeground, projectionBox);
        none->setPixelSize(13);
        projectionColumn->addWidget(none);
    } else {
        auto* frame = new ui::Card(projectionBox);
        frame->setPadding(QMargins(4, 4, 4, 4));
        frame->setRadius(10);
        projection_ = new rt::RichTextEditor(stem_, frame);
        projection_->setFrameShape(QFrame::NoFrame);
        projection_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        projection_->viewport()->setAutoFillBackground(false);
        // A copy, because the math builder may be added to it while the explanation field below
        // still takes inputs_.builders as given.
        auto builders = inputs_.builders;
        const bool hasMath = std::any_of(builders.begin(), builders.end(),
                                         [](const auto& builder) { return builder && builder->key() == QStringLiteral("math"); });
        // The stem's formulas need a builder for the "math" key. One from the inputs is preferred,
        // and the default is put in front only when the list has none. Null entries in the list
        // are tolerated by the search above.
        if (!hasMath) builders.insert(builders.begin(), std::make_shared<content::formulas::MathEmbedBuilder>());
        content::editor::configureRichTextEditor(*projection_, builders);
        projection_->setEditorReadOnly(true);
        frame->setContent(projection_);
        const auto fit = [this] {
            // With the vertical scroll bar off, the widget has to be as tall as its document or
            // the end of the stem would be cut off. The height is rounded up and given 4 pixels
            // more: a document of 120.3 gives 121 + 4 = 125.
            projection_->setFixedHeight(int(std::ceil(projection_->document()->size().height())) + 4);
        };
        // Wrapping at another width or a late change of layout alters the document's height after
        // construction, so the fit is repeated on each size change. The direct call below covers
        // the size the document has already.
        connect(projection_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, fit);
        fit();
        projectionColumn->addWidget(frame);
        extract_ = new ui::Button(QStringLiteral("提取为线索"), ui::ButtonVariant::outline, projectionBox);
        extract_->setObjectName(QStringLiteral("stem-editor-extract"));
        extract_->setSize(ui::ButtonSize::small);
        projectionColumn->addWidget(extract_, 0, Qt::AlignLeft);
        // The selection can be seen in two places, the widget's text cursor and the controller.
        // Both are watched, so the button follows whichever of them changes.
        connect(projection_, &QTextEdit::selectionChanged, this, [this] { updateExtractButton(); });
        stemListener_ = stem_->addListener([this](const rt::ControllerChange&) { updateExtractButton(); });
        connect(extract_, &ui::Button::clicked, this, [this] {
            // Document and selection are read at the moment of the click and passed together, so
            // the selection's positions refer to the document that goes with it.
            if (inputs_.onExtract) inputs_.onExtract(stem_->document(), stem_->selection());
        });
        // Neither signal has fired yet, so the button's starting state is set by hand.
        updateExtractButton();
    }
    column->addWidget(projectionBox);

    // This segment's clues, then the pending draft.
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("stem-proposition-list"));
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(4);
    listColumn->addWidget(sectionTitle(QStringLiteral("本环节线索"), list));
    // The hint gives way to a pending draft as well as to clues: with no clue but a draft open,
    // the list shows only the title and the draft card.
    if (inputs_.clues.empty() && !inputs_.pendingDraftText) {
        auto* empty = new ui::Label(
            QStringLiteral("尚未提取题干线索。请在起点卡片的题干中选中关键语句并点击「提取为线索」。"), ui::TextRole::small,
            ui::ColorRole::mutedForeground, list);
        empty->setObjectName(QStringLiteral("stem-proposition-empty"));
        empty->setPixelSize(12);
        empty->setWordWrap(true);
        QFont font = empty->font();
        font.setItalic(true);
        empty->setFont(font);
        listColumn->addWidget(empty);
    }
    const auto& theme = this->theme();
    for (const auto& clue : inputs_.clues) {
        embeds::ClueCardInputs card;
        // The rich form of a clue wins over its plain text whenever it is present. The choice goes
        // by presence, not by content, so a blank contentDelta does not fall back to text().
        card.displayText = clue->contentDelta() ? clue->contentDelta() : std::optional(clue->text());
        // Whitespace alone is turned into no text at all, so the card has one empty case to deal
        // with and not two.
        if (card.displayText && card.displayText->trimmed().isEmpty()) card.displayText.reset();
        card.emptyLabel = QStringLiteral("（空线索）");
        card.surface = embeds::PropositionCardSurface::segmentList;
        // Three tones: origin when the clue starts in this segment, reuse when it starts
        // elsewhere, and fallback when no startsHere was given and the question cannot be
        // answered.
        const auto tone = inputs_.startsHere ? (inputs_.startsHere(clue) ? embeds::PropositionCardTone::origin
                                                                          : embeds::PropositionCardTone::reuse)
                                             : embeds::PropositionCardTone::fallback;
        card.palette = embeds::propositionCardPalette(theme, false, tone, embeds::PropositionCardSurface::segmentList);
        auto* view = new clues::PropositionEmbedCardView(card, {}, list);
        view->setObjectName(QStringLiteral("stem-proposition-editor-") + clue->id().toString());
        listColumn->addWidget(view);
    }
    if (inputs_.pendingDraftText) {
        // draft_ is set only here, so draftCard() is null while no draft is pending. The sequence
        // number becomes part of the card's object name, which tells one draft's card from the
        // next.
        draft_ = new PendingPropositionDraftCard(*inputs_.pendingDraftText, inputs_.draftSeq, inputs_.onConfirmDraft,
                                                 inputs_.onCancelDraft, list);
        listColumn->addWidget(draft_);
    }
    column->addWidget(list);

    // 线索说明: the segment's explanation, in its narrative text.
    loadedExplanation_ = inputs_.segment->narrativeDelta();
    // The controller works on a parsed copy. loadedExplanation_ keeps the stored text as it was at
    // opening, including whether there was any, and is not updated by later edits; each change
    // hands it to storedBodyText again.
    explanationController_ =
        content::editor::createAppQuillController(content::format::documentFromStoredText(loadedExplanation_.value_or(QString())));
    explanation_ = new node_editor::body::BodyRichField(explanationController_,
                                                        {.label = QStringLiteral("线索说明"),
                                                         .placeholder = QStringLiteral("概括本环节提取出的线索"),
                                                         .objectName = QStringLiteral("stem-explanation-") +
                                                                       inputs_.segment->id().toString(),
                                                         .builders = inputs_.builders,
                                                         .onInsertMedia = inputs_.onInsertMedia,
                                                         .onImportDocx = inputs_.onImportDocx,
                                                         .propositionContext = inputs_.explanationClues,
                                                         .editorKey = explanationKey()},
                                                        this);
    // The host is optional. Without one the field can still be edited, but it is not registered
    // and its changes are reported to nobody. Both registrations use explanationKey(), the same
    // key the destructor gives back.
    if (inputs_.host) {
        inputs_.host->registerFieldSection(explanationKey(), explanation_);
        inputs_.host->registerFieldFocus(explanationKey(), explanationController_, explanation_->editor());
    }
    connect(explanation_, &node_editor::body::BodyRichField::focused, this, [this] {
        // Comes before the host check, so the field shows its toolbar even when there is no host.
        explanation_->setToolbarShown(true);
        if (!inputs_.host) return;
        // The host first learns which controller and clues belong to the key, then that the key
        // has the focus. The clues are those the editor was built with.
        inputs_.host->onFieldFocused(explanationController_, explanationKey(), QStringLiteral("线索说明"), inputs_.clues);
        inputs_.host->onFieldFocusChanged(explanationKey(), true);
    });
    connect(explanation_, &node_editor::body::BodyRichField::changed, this, [this] {
        if (!inputs_.host) return;
        // Onto the segment as the flow holds it now.
        auto current = inputs_.segment;
        if (const auto flow = inputs_.host->currentFlow())
            for (const auto& segment : flow->segments())
                if (segment->id() == segmentId()) current = segment;
        inputs_.host->onSegmentChanged(current->copyWith({.narrativeDelta = content::records::storedBodyText(
                                                              explanationController_->document(), {}, std::nullopt,
                                                              loadedExplanation_)}));
    });
    column->addWidget(explanation_);
    column->addStretch();
}

StemSegmentEditor::~StemSegmentEditor() {
    // The listener goes first, because its closure uses this editor and must not run during the
    // teardown below. The field is then unregistered before its controller is disposed, so the
    // host is not left with a disposed controller under a live key. The child widgets are deleted
    // later, by the QWidget base, after this body and the members.
    stemListener_.close();
    if (inputs_.host) inputs_.host->unregisterField(explanationKey());
    // Controllers are shared, so another holder may have disposed one already; the check keeps
    // dispose() from running twice.
    for (const auto& controller : {stem_, explanationController_})
        if (controller && !controller->isDisposed()) controller->dispose();
}

QString StemSegmentEditor::explanationKey() const {
    // Built from the segment id of inputs_, which this class does not replace, so the key is the
    // same at registration, on focus and in the destructor.
    return QStringLiteral("stem:") + inputs_.segment->id().toString() + QStringLiteral(":explanation");
}

void StemSegmentEditor::updateExtractButton() {
    // extract_ is null for a stem without content, and there is nothing to enable then.
    if (!extract_) return;
    // One selection is enough. The controller's must be valid and not collapsed, as a bare caret
    // position gives no text to extract.
    const bool selected = (projection_ && projection_->textCursor().hasSelection()) ||
                          (stem_->selection().isValid() && !stem_->selection().isCollapsed());
    extract_->setEnabled(selected);
}

}  // namespace solution_flow::segments
