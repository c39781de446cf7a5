/*
 * Builds the clue row of a rich field and puts clue embeds into the field's document. buildClueRow
 * stacks a PropositionToolbar over one panel, and the editing context decides which: the picker
 * when there is one, else ExistingPropositionInsertList. The list's row taps and its insert-all
 * link both go through insertPropositionIntoController, which reads and moves the selection of the
 * shared controller, so successive inserts follow each other. After an insert the list rebuilds
 * itself through a queued call, because its check marks are computed from the document at rebuild
 * time.
 */
#include "solution_flow/clues/proposition_toolbar.h"

#include "app/shared_views/help_topic_card.h"
#include "content/format/stored_documents.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "solution_flow/clues/clue_row_widgets.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/clues/proposition_picker_view.h"
#include "solution_flow/model/proposition_insertion.h"
#include "solution_flow/model/proposition_refs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;
namespace embeds = content::embeds;

namespace {

// A row that reacts to a tap and to Enter, filled while hovered or pressed.
ClueTapRow* pressableRow(std::function<void()> onTap, double alpha, int radius, QWidget* parent) {
    // Hover and press share one alpha, so the fill does not change between the two: 0.45 for the
    // toolbar's disclosure, 1.0 for the list's rows.
    auto* row = new ClueTapRow(parent);
    row->onTap = std::move(onTap);
    row->hoverAlpha = alpha;
    row->pressAlpha = alpha;
    row->radius = radius;
    return row;
}

}  // namespace

// A disposed controller or a null record leaves the document as it was. Otherwise the edit is
// worked out from the current document and selection and applied in one compose, which also
// collapses the selection to the edit's caret. Nothing may change the document between the two
// calls, since the change and the caret were computed for that exact state.
void insertPropositionIntoController(platform::richtext::RichTextController& controller, const ClueRecord& clue) {
    if (controller.isDisposed() || !clue) return;
    const auto edit = model::insertPropositionAtSelection(controller.document(), controller.selection(), *clue);
    controller.compose(edit.change, platform::richtext::Selection::collapsed(edit.caret));
}

// The expanded flag is read here alone, for the accessible description and the arrow glyph. A tap
// just calls onToggle and leaves this widget unchanged, so showing the other state takes a newly
// built toolbar.
PropositionToolbar::PropositionToolbar(Inputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("proposition-toolbar"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(4);
    auto* disclosure = pressableRow(inputs_.onToggle, 0.45, 6, this);
    disclosure->setObjectName(QStringLiteral("proposition-toolbar-disclosure"));
    disclosure->setAccessibleName(QStringLiteral("插入线索"));
    disclosure->setAccessibleDescription(inputs_.expanded ? QStringLiteral("已展开") : QStringLiteral("已收起"));
    auto* inner = new QHBoxLayout(disclosure);
    inner->setContentsMargins(6, 4, 6, 4);
    inner->setSpacing(5);
    inner->addWidget(new ClueGlyph(QStringLiteral("lightbulb_outline"), 14, ui::ColorRole::mutedForeground, 1.0, disclosure));
    auto* label = new ui::Label(QStringLiteral("插入线索"), ui::TextRole::small, ui::ColorRole::foreground, disclosure);
    label->setPixelSize(12);
    label->setWeight(500);
    // The label lets mouse events through, so a click on the text lands on the disclosure row
    // beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(label);
    inner->addStretch();
    inner->addWidget(new ClueGlyph(inputs_.expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 16,
                                   ui::ColorRole::foreground, 1.0, disclosure));
    disclosure_ = disclosure;
    line->addWidget(disclosure, 1);

    insertEmpty_ = ui::Button::iconButton(QStringLiteral("add_circle_outline"), ui::ButtonVariant::ghost, this);
    insertEmpty_->setObjectName(QStringLiteral("proposition-toolbar-insert-empty"));
    insertEmpty_->setIconPixelSize(16);
    insertEmpty_->setToolTip(QStringLiteral("在光标处插入空线索"));
    insertEmpty_->setAccessibleName(QStringLiteral("在光标处插入空线索"));
    // Both a context and its onInsertEmpty callback are needed. If either is absent the button
    // stays in place, disabled and with a muted icon.
    const bool canInsertEmpty = inputs_.context && inputs_.context->onInsertEmpty;
    insertEmpty_->setEnabled(canInsertEmpty);
    insertEmpty_->setIconMuted(!canInsertEmpty);
    // The click handler captures this shared pointer by value, so the context stays alive as long
    // as the connection does and the handler does not reach through the toolbar's members.
    const auto context = inputs_.context;
    connect(insertEmpty_, &ui::Button::clicked, this, [context] {
        if (context && context->onInsertEmpty) context->onInsertEmpty();
    });
    line->addWidget(insertEmpty_);

    line->addWidget(new app::shared_views::HelpTopicCard({.key = QStringLiteral("proposition-toolbar-help"),
                                                         .title = QStringLiteral("为什么要使用线索？"),
                                                         .body = inputs_.helpText,
                                                         .topicKey = QStringLiteral("node_editor.proposition_toolbar"),
                                                         .iconSize = 16,
                                                         .label = QStringLiteral("查看说明")},
                                                        this));
}

// The controller and the records are stored before anything is built, because the closing
// rebuild() reads both. The insert-all link exists from two clues up; with none or one,
// insertAllLink() returns null.
ExistingPropositionInsertList::ExistingPropositionInsertList(
    std::shared_ptr<platform::richtext::RichTextController> controller, std::vector<ClueRecord> propositions,
    QWidget* parent)
    : Themed<QWidget>(parent), controller_(std::move(controller)), propositions_(std::move(propositions)) {
    setObjectName(QStringLiteral("existing-proposition-insert-list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    auto* note = new ui::Label(QStringLiteral("选择已有线索插入正文（✓ 表示正文中已有该线索；再次选择会重复插入）"),
                               ui::TextRole::small, ui::ColorRole::mutedForeground, this);
    note->setPixelSize(12);
    note->setWeight(600);
    note->setMaxLines(1);
    // The ignored width hint lets the one-line note shrink in a narrow panel instead of forcing
    // the panel to the full width of its text.
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(note, 1);
    if (propositions_.size() > 1) {
        auto* all = new ui::Button(QStringLiteral("全量插入"), ui::ButtonVariant::link, this);
        all->setObjectName(QStringLiteral("proposition-insert-all"));
        all->setSize(ui::ButtonSize::small);
        all->setToolTip(QStringLiteral("按当前顺序插入全部线索"));
        connect(all, &ui::Button::clicked, this, [this] {
            // One press inserts the list once, however fast the clicks come.
            if (!controller_ || controller_->isDisposed() || !isEnabled()) return;
            // Disabling the list also disables its child rows and the link, and the isEnabled()
            // test above turns away a further click until the queued call enables them again.
            setEnabled(false);
            // Each insert leaves the caret after its embed and the next one starts there, so clues
            // A, B, C end up in that order. A selected range is replaced by A; B and C then find a
            // collapsed caret.
            for (const auto& clue : propositions_) insertPropositionIntoController(*controller_, clue);
            QPointer<ExistingPropositionInsertList> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (!self) return;
                    self->setEnabled(true);
                    self->rebuild();
                },
                Qt::QueuedConnection);
        });
        insertAll_ = all;
        header->addWidget(all);
    }
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));
    rows_ = new QWidget(this);
    // rebuild() casts this widget's layout to QVBoxLayout without a check, so the type has to stay
    // the same in both places.
    new QVBoxLayout(rows_);
    rows_->layout()->setContentsMargins(0, 0, 0, 0);
    rows_->layout()->setSpacing(2);
    column->addWidget(rows_);
    rebuild();
}

// Empties the column and builds one row per clue from the document as it is now. It can run any
// number of times; the set of ids in the text is read once per run, ahead of the loop.
void ExistingPropositionInsertList::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(rows_->layout());
    while (auto* item = column->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so the item is deleted at once and
        // the widget separately. deleteLater keeps an old row valid until control is back in the
        // event loop.
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const auto inText = propositionIdsInController(controller_.get());
    for (const auto& clue : propositions_) {
        // The set holds ids as lower-case text, so the clue's id is lowered before the lookup;
        // otherwise an id in upper case would never be marked.
        const bool present = inText.contains(clue->id().toString().toLower());
        QPointer<ExistingPropositionInsertList> self(this);
        // The tap holds its own copy of the record and a guarded pointer to the list. The rebuild
        // is queued because it disposes of the very row whose handler is running.
        auto* row = pressableRow(
            [self, clue] {
                if (!self || !self->controller_) return;
                insertPropositionIntoController(*self->controller_, clue);
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self) self->rebuild();
                    },
                    Qt::QueuedConnection);
            },
            1.0, 8, rows_);
        row->setObjectName(QStringLiteral("proposition-chip-") + clue->id().toString());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 4, 6, 4);
        line->setSpacing(8);
        line->addWidget(new ClueGlyph(QStringLiteral("lightbulb_outline"), 14, ui::ColorRole::mutedForeground, 0.5, row), 0, Qt::AlignTop);
        embeds::ClueCardInputs card;
        card.displayText = model::propositionDisplayText(*clue);
        card.emptyLabel = QStringLiteral("（空线索）");
        card.surface = embeds::PropositionCardSurface::inlineChip;
        card.maxLines = 2;
        const auto& colors = theme().colors;
        // The card draws neither background, border nor icon, so the row's hover fill shows
        // through. A clue already in the text gets the muted colour, yet its row still accepts
        // taps and inserts another copy.
        card.palette = {.background = Qt::transparent,
                        .border = Qt::transparent,
                        .borderWidth = 0,
                        .icon = Qt::transparent,
                        .text = present ? colors.mutedForeground : colors.foreground};
        auto* content = new PropositionEmbedCardView(card, {}, row);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(content, 1);
        auto* mark = new ClueGlyph(present ? QStringLiteral("check") : QString(), 14, ui::ColorRole::primary, 1.0, row);
        if (present) mark->setObjectName(QStringLiteral("proposition-check"));
        line->addWidget(mark);
        column->addWidget(row);
    }
}

// The returned row has no parent, so the caller takes ownership; toolbar and panel are its
// children and go with it. A collapsed row returns before any panel is built.
QWidget* buildClueRow(const content::toolbar::ClueRowInputs& inputs) {
    auto* row = new QWidget;
    // The stem explanation's open row carries the recorder's probe key.
    const bool stemExplanation = inputs.editorKey.startsWith(QStringLiteral("stem:")) &&
                                 inputs.editorKey.endsWith(QStringLiteral(":explanation")) &&
                                 inputs.editorKey.size() > int(QStringLiteral("stem::explanation").size());
    row->setObjectName(inputs.expanded && stemExplanation
                           ? QStringLiteral("lorvan-recording-probe-drawer-body:") + inputs.editorKey
                           : QStringLiteral("proposition-insert-row"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new PropositionToolbar(
        {.expanded = inputs.expanded, .onToggle = inputs.toggle, .context = inputs.context, .helpText = inputs.helpText},
        row));
    if (!inputs.expanded) return row;
    // The context settles the choice of panel; the existing records in the inputs are used just
    // when there is none.
    if (inputs.context) {
        column->addWidget(new PropositionPicker({.context = inputs.context,
                                                 .layout = PropositionPickerLayout::toolbarInline,
                                                 .controller = inputs.controller,
                                                 .insertEnabled = true,
                                                 .traceOnTap = false,
                                                 .canCreate = true},
                                                row));
    } else {
        column->addWidget(new ExistingPropositionInsertList(inputs.controller, inputs.existing, row));
    }
    return row;
}

}  // namespace solution_flow::clues
