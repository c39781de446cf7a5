/*
 * Builds a searchable list of clues grouped by source, either as an accordion with a quick-add
 * field below it or as compact inline sections. The picker keeps the search query and the frame
 * around the list; rebuildSections discards the list content, groups the clues afresh and creates
 * one list panel per group, which in turn builds a row per clue. Taps leave through the callbacks
 * in the inputs and the editing context, and the host calls refresh to show changed data. Which
 * sections are open is stored outside the panels, because the panels do not survive a rebuild.
 */
#include "solution_flow/clues/proposition_picker_view.h"

#include "content/embeds/clue_card_painter.h"
#include "content/format/stored_documents.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/accordion.h"
#include "platform/ui/animation.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_lookup.h"
#include "solution_flow/clues/clue_row_widgets.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_origin.h"
#include "solution_flow/model/proposition_refs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;
namespace embeds = content::embeds;

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

// Turns the context's string keys into Uuid keys for the grouping call. The try block sits inside
// the loop, so a key that does not parse costs that one label and the remaining entries are still
// converted.
model::StepLabels stepLabelsOf(const PropositionEditingContext& context) {
    model::StepLabels labels;
    for (auto it = context.stepLabelsBySegmentId.begin(); it != context.stepLabelsBySegmentId.end(); ++it) {
        try {
            labels[protocol::Uuid::parse(it.key())] = it.value();
        } catch (...) {
        }
    }
    return labels;
}

std::optional<protocol::Uuid> currentSegmentOf(const PropositionEditingContext& context) {
    if (!context.segment) return std::nullopt;
    return context.segment->id();
}

// The inline sections' open flags outlive one picker: the clue row builds a
// new picker after every insertion and every rebuild of its field, and the
// sections the author opened or closed stay so until the current segment
// changes (another segment's fields start from the defaults again).
std::map<QString, bool>& inlineOpenFlagsFor(const std::optional<protocol::Uuid>& segment) {
    // Both statics are shared by all pickers in the process, and the map holds flags for one
    // segment at a time. Asking with a different segment empties the map in place, so the returned
    // reference stays valid but its former entries are gone. No segment at all counts as a value
    // of its own here.
    static std::optional<protocol::Uuid> remembered;
    static std::map<QString, bool> flags;
    if (remembered != segment) {
        remembered = segment;
        flags.clear();
    }
    return flags;
}

// An unset draft flag counts as placed.
bool isUnplaced(const ClueRecord& clue) { return clue->isUnplacedDraft().value_or(false); }

// The card palette of a row: unplaced clues get the destructive one.
embeds::PropositionCardPalette rowPalette(const ui::Theme& theme, const ClueRecord& clue, bool selected,
                                          embeds::PropositionCardTone tone, embeds::PropositionCardSurface surface) {
    // Unplaced clues return early, so selection, tone and surface have no influence on their
    // colours.
    if (isUnplaced(clue)) {
        const auto& c = theme.colors;
        return {.background = withAlpha(c.destructive, 0.08),
                .border = withAlpha(c.destructive, 0.45),
                .borderWidth = 1,
                .icon = c.destructive,
                .text = c.destructive};
    }
    return embeds::propositionCardPalette(theme, selected, tone, surface);
}

QWidget* checkMark(QWidget* row) {
    auto* mark = new ClueGlyph(QStringLiteral("check"), 14, ui::ColorRole::primary, 1.0, row);
    mark->setObjectName(QStringLiteral("proposition-check"));
    return mark;
}

QWidget* unplacedBadge(QWidget* parent, bool secondaryStyle) {
    auto* badge = new ui::Badge(QStringLiteral("未落点"),
                                secondaryStyle ? ui::BadgeVariant::secondary : ui::BadgeVariant::destructive, parent);
    if (!secondaryStyle) {
        ui::BadgeStyle style;
        style.fontSize = 10;
        style.radius = 4;
        badge->setStyle(style);
    }
    return badge;
}

}  // namespace

// Without a controller there is no text to look in; the empty set means that no row gets a check
// mark.
QSet<QString> propositionIdsInController(const platform::richtext::RichTextController* controller) {
    if (!controller) return {};
    return model::propositionIdsInDocument(controller->document());
}

// The order of the tests decides the message. Any remaining section means there is something to
// show and no text is needed. Clues without a section mean the search filtered everything out, so
// the hint is about the keywords. With no clues at all, the hint explains how to make one, and
// that differs by layout.
std::optional<QString> propositionPickerEmptyText(PropositionPickerLayout layout, bool anyClue, bool anySection) {
    if (anySection) return std::nullopt;
    if (anyClue) return QStringLiteral("没有匹配的线索，请调整搜索关键词。");
    return layout == PropositionPickerLayout::dialog
               ? QStringLiteral("暂无线索。可在底部输入框添加未落点线索，或从题干/环节中提取。")
               : QStringLiteral("暂无线索。请使用「插入空线索」创建，或从列表选择已有线索。");
}

// Sets up the frame of one section. The inline layout adds a tappable header and leaves the rows
// for setOpen to build; the dialog layout has no header here, since the accordion supplies it, and
// builds its rows at once. The fallback is the origin used for a clue that the resolver cannot
// place, and a null resolver is replaced by one made during the row build.
PropositionListPanel::PropositionListPanel(const PropositionPickerInputs& inputs, model::PropositionSourceGroup group,
                                           const QSet<QString>& inText, std::optional<protocol::Uuid> fallback,
                                           QWidget* parent, std::shared_ptr<const model::PropositionOriginResolver> origins)
    : Themed<QWidget>(parent),
      inputs_(inputs),
      group_(std::move(group)),
      inText_(inText),
      fallback_(std::move(fallback)),
      origins_(std::move(origins)) {
    setObjectName(group_.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool inlineLayout = inputs_.layout == PropositionPickerLayout::toolbarInline;
    const auto current = inputs_.context ? currentSegmentOf(*inputs_.context) : std::nullopt;
    if (inlineLayout) {
        auto* header = new ClueTapRow(this);
        header->setObjectName(QStringLiteral("proposition-section-header-") + group_.key);
        header->setFocusPolicy(Qt::StrongFocus);
        header->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(4, 6, 4, 6);
        row->setSpacing(4);
        auto* chevron = new ClueGlyph(QStringLiteral("expand_more"), 16, ui::ColorRole::mutedForeground, 1.0, header);
        row->addWidget(chevron);
        auto* title = new ui::Label(group_.title, ui::TextRole::small, ui::ColorRole::foreground, header);
        title->setPixelSize(12);
        title->setWeight(600);
        // The unplaced section keeps the destructive colour ahead of the current-segment colour.
        // The test for a set segmentId is needed because two empty optionals compare equal, which
        // would otherwise mark a section without a segment as current when no segment is being
        // edited.
        if (group_.key == QStringLiteral("unplaced")) title->setColorRole(ui::ColorRole::destructive);
        else if (group_.segmentId && group_.segmentId == current) title->setColorRole(ui::ColorRole::primary);
        row->addWidget(title, 1);
        // The signal goes out after setOpen, so listeners see the new state and can measure the
        // section with its rows shown or hidden. setOpen itself does not emit; a picker that
        // applies stored flags therefore does not trigger its own handler.
        header->onTap = [this] {
            setOpen(!open_);
            emit openToggled(open_);
        };
        connect(this, &PropositionListPanel::openToggled, chevron, [chevron, this] {
            chevron->setIcon(open_ ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                             layoutDirection() == Qt::RightToLeft);
        });
        header_ = header;
        column->addWidget(header);
    }
    rows_ = new QWidget(this);
    rowColumn_ = new QVBoxLayout(rows_);
    rowColumn_->setContentsMargins(0, 0, 0, 0);
    rowColumn_->setSpacing(inlineLayout ? 2 : 0);
    column->addWidget(rows_);
    if (inlineLayout) {
        auto* divider = new ui::Divider(this);
        column->addWidget(divider);
        // An inline section builds its rows when it first opens: most of a
        // long flow's sections start closed.
        return;
    }
    rebuildRows();
}

// The first opening builds the rows, and later ones just show the existing widgets again. Closing
// hides the rows without destroying them.
void PropositionListPanel::setOpen(bool open) {
    open_ = open;
    if (open && !rowsBuilt_) rebuildRows();
    rows_->setVisible(open);
    if (header_)
        if (auto* chevron = header_->findChild<ClueGlyph*>())
            chevron->setIcon(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                             layoutDirection() == Qt::RightToLeft);
}

// Looks up in lower case because rebuildRows stores its keys that way. The result is null for a
// clue outside this section and also for an inline section that has not been opened yet, and the
// pointer is good until the next rebuildRows.
QWidget* PropositionListPanel::row(const QString& clueId) const {
    const auto it = rowById_.find(clueId.toLower());
    return it == rowById_.end() ? nullptr : it->second;
}

// Either starts a trace or explains in place why there is none. When the model reports no
// occurrence, the clue's id is remembered and the rows are rebuilt so that a note appears beneath
// its row. Otherwise an earlier note is cleared, with a rebuild just when there was one to remove,
// and the host's trace callback runs last. Without a flow nothing happens.
void PropositionListPanel::traceOrNote(const ClueRecord& clue) {
    if (!inputs_.context || !inputs_.context->flow) return;
    if (model::traceOrNote(*inputs_.context->flow, *clue) == model::PropositionRowTap::noteNoOccurrence) {
        noteClueId_ = clue->id();
        rebuildRows();
        return;
    }
    const bool hadNote = noteClueId_.has_value();
    noteClueId_.reset();
    if (hadNote) rebuildRows();
    if (inputs_.onTrace) inputs_.onTrace(clue);
}

// Replaces the rows from the stored group. Removing a layout item does not delete its widget, so
// the two are disposed of separately. The widgets must go through deleteLater: a tap can arrive
// here by way of traceOrNote, while the handler of the tapped row is still running and owns the
// clue that traceOrNote refers to.
void PropositionListPanel::rebuildRows() {
    while (auto* item = rowColumn_->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // Cleared together with the widgets, so that row() cannot hand out one that is waiting for
    // deletion.
    rowById_.clear();
    rowsBuilt_ = true;
    const bool inlineLayout = inputs_.layout == PropositionPickerLayout::toolbarInline;
    const auto& context = inputs_.context;
    const auto current = context ? currentSegmentOf(*context) : std::nullopt;
    const auto& theme = this->theme();
    for (std::size_t i = 0; i < group_.propositions.size(); ++i) {
        const auto clue = group_.propositions[i];
        const QString id = clue->id().toString();
        const bool hasText = model::propositionHasText(*clue);
        // The mark answers whether the clue is already in the text, which matters where inserting
        // is possible; with inserting disabled no row is marked. A marked clue can still be tapped
        // and inserted again.
        const bool marked = inputs_.insertEnabled && inText_.contains(id.toLower());
        const bool focused = !inlineLayout && inputs_.focusedPropositionId == clue->id();
        // One resolver for all rows: each one indexes the whole flow.
        if (!origins_ && context && context->flow)
            origins_ = std::make_shared<const model::PropositionOriginResolver>(*context->flow);
        // The resolver's answer comes first, and the section's own segment stands in when it has
        // none. The origin is then compared with the current segment to pick the tone, except for
        // unplaced clues, which take the fallback tone whatever their origin.
        std::optional<protocol::Uuid> origin;
        if (origins_) origin = origins_->originOf(clue->id());
        if (!origin && context && context->flow) origin = fallback_;
        const auto tone = isUnplaced(clue)
                              ? embeds::PropositionCardTone::fallback
                              : embeds::propositionCardToneFor(origin ? std::optional(origin->toString()) : std::nullopt,
                                                               current ? std::optional(current->toString()) : std::nullopt);
        const auto surface = inlineLayout ? embeds::PropositionCardSurface::toolbar : embeds::PropositionCardSurface::dialogRow;
        embeds::ClueCardInputs card;
        card.displayText = model::propositionDisplayText(*clue);
        card.emptyLabel = QStringLiteral("（空线索）");
        card.surface = surface;
        card.maxLines = 1;
        card.palette = rowPalette(theme, clue, focused, tone, surface);
        card.emphasised = focused;
        // Applied after the palette is chosen, so an unplaced clue that is already in the text
        // gets muted text while its border, background and icon stay destructive.
        if (marked) card.palette.text = theme.colors.mutedForeground;

        auto* row = new ClueTapRow(rows_);
        row->setCursor(Qt::PointingHandCursor);
        row->setFocusPolicy(Qt::StrongFocus);
        auto* line = new QHBoxLayout(row);
        line->setSpacing(4);
        auto* cardView = new PropositionEmbedCardView(card, {}, row);
        // The card covers most of the row; letting mouse events pass through it makes a click on
        // the card count as a tap on the row.
        cardView->setAttribute(Qt::WA_TransparentForMouseEvents);
        cardView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(cardView, 1, Qt::AlignVCenter);
        if (inlineLayout) {
            row->setObjectName(QStringLiteral("proposition-chip-") + id);
            line->setContentsMargins(4, 3, 4, 3);
            if (isUnplaced(clue)) line->addWidget(unplacedBadge(row, false));
            if (marked) line->addWidget(checkMark(row));
            row->setTapEnabled(inputs_.insertEnabled && hasText);
            // The handler holds a guarded pointer because the picker may have dropped this panel
            // by the time it runs. It also checks the insert flag and the clue's text again at the
            // moment of the tap instead of relying on the enabled state set above.
            QPointer<PropositionListPanel> self(this);
            row->onTap = [self, clue] {
                if (!self || !self->inputs_.insertEnabled || !model::propositionHasText(*clue)) return;
                if (self->inputs_.context && self->inputs_.context->onInsertExisting)
                    self->inputs_.context->onInsertExisting(clue);
            };
            rowColumn_->addWidget(row);
            rowById_[id.toLower()] = row;
            // Inline rows end here: the edit, delete and locate buttons, the note and the dividers
            // below belong to the dialog layout.
            continue;
        }
        // The dialog layout's row: 36 high, the focused row marked.
        row->setObjectName(QStringLiteral("proposition-dialog-row-") + id);
        row->setFixedHeight(36);
        row->hoverAlpha = 0.38;
        row->pressAlpha = 0.52;
        row->fillMillis = 180;
        row->radius = 0;
        if (focused) {
            row->focusedAlpha = 0.08;
            row->activeBar = true;
        }
        line->setContentsMargins(12, 0, 6, 0);
        if (isUnplaced(clue)) {
            auto* badge = unplacedBadge(row, true);
            badge->setObjectName(QStringLiteral("proposition-dialog-unplaced-") + id);
            line->addWidget(badge);
        }
        if (marked) line->addWidget(checkMark(row));
        // Tracing has priority over inserting. With traceOnTap set and a trace callback present, a
        // clue with text traces and does not insert; with traceOnTap set but no callback, the same
        // tap inserts if inserting is enabled. A clue without text does neither, and its row is
        // not tappable.
        const bool traces = inputs_.traceOnTap && inputs_.onTrace && hasText;
        const bool inserts = !traces && inputs_.insertEnabled && hasText;
        row->setTapEnabled(traces || inserts);
        if (traces) {
            row->setAccessibleName(QStringLiteral("追溯线索：") + clue->text());
        }
        QPointer<PropositionListPanel> self(this);
        row->onTap = [self, clue, traces, inserts] {
            if (!self) return;
            if (traces) self->traceOrNote(clue);
            else if (inserts && self->inputs_.context && self->inputs_.context->onInsertExisting)
                self->inputs_.context->onInsertExisting(clue);
        };
        const auto iconButton = [row](const QString& icon, const QString& key, const QString& tip) {
            auto* button = ui::Button::iconButton(icon, ui::ButtonVariant::ghost, row);
            button->setObjectName(key);
            button->setFixedSize(32, 32);
            button->setIconPixelSize(14);
            button->setToolTip(tip);
            return button;
        };
        // The separate locate button appears when tracing is available but the row tap is not used
        // for it. It is disabled for a clue without text, matching the rule for tracing by tap.
        if (inputs_.onTrace && !inputs_.traceOnTap) {
            auto* locate = iconButton(QStringLiteral("my_location"), QStringLiteral("proposition-locate-") + id,
                                      QStringLiteral("追溯"));
            locate->setEnabled(hasText);
            connect(locate, &ui::Button::clicked, this, [self, clue] {
                if (self) self->traceOrNote(clue);
            });
            line->addWidget(locate);
        }
        if (context && context->onEdit) {
            auto* edit = iconButton(QStringLiteral("edit"), QStringLiteral("proposition-edit-") + id,
                                    QStringLiteral("编辑内容"));
            edit->setAccessibleName(QStringLiteral("编辑线索：") + clue->text());
            // The closure captures its own copy of the context, so the call does not reach through
            // the panel's inputs.
            connect(edit, &ui::Button::clicked, this, [context, clue] { context->onEdit(clue); });
            line->addWidget(edit);
        }
        // A missing canDelete means deletion is allowed; when it is present, it decides clue by
        // clue whether the button is created at all.
        if (context && context->onDelete && (!context->canDelete || context->canDelete(clue))) {
            auto* remove = iconButton(QStringLiteral("delete_outline"), QStringLiteral("proposition-delete-") + id,
                                      QStringLiteral("删除"));
            remove->setDestructiveText(true);
            connect(remove, &ui::Button::clicked, this, [context, clue] { context->onDelete(clue); });
            line->addWidget(remove);
        }
        rowColumn_->addWidget(row);
        rowById_[id.toLower()] = row;
        // At most one clue per panel carries the note, since a single id is stored. The comparison
        // is false while no id is set.
        if (noteClueId_ == clue->id()) {
            auto* note = new ui::Label(QStringLiteral("暂无出现位置"), ui::TextRole::small, ui::ColorRole::mutedForeground,
                                       rows_);
            note->setObjectName(QStringLiteral("proposition-dialog-note-") + id);
            note->setPixelSize(11);
            note->setContentsMargins(12, 0, 0, 4);
            rowColumn_->addWidget(note);
        }
        // Dividers go between rows and not after the last one: three clues get two dividers. Where
        // a note is shown, the divider follows the note, which keeps it attached to its row.
        if (i + 1 < group_.propositions.size()) {
            auto* divider = new ui::Divider(rows_);
            divider->setObjectName(QStringLiteral("proposition-dialog-divider"));
            rowColumn_->addWidget(divider);
        }
    }
}

// Creates the widgets that last as long as the picker; the list content is left to
// rebuildSections. That call has to come last because it fills listColumn_ and, in the inline
// layout, sets the height of scroll_. The quick-add members are assigned in the dialog layout
// alone.
PropositionPicker::PropositionPicker(PropositionPickerInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(inputs_.layout == PropositionPickerLayout::dialog ? QStringLiteral("proposition-picker-dialog")
                                                                    : QStringLiteral("proposition-picker-inline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool dialog = inputs_.layout == PropositionPickerLayout::dialog;

    auto* surface = new QWidget(this);
    auto* surfaceColumn = new QVBoxLayout(surface);
    surfaceColumn->setContentsMargins(dialog ? 6 : 0, dialog ? 6 : 4, dialog ? 6 : 0, 0);
    surfaceColumn->setSpacing(4);
    if (dialog) {
        surface->setObjectName(QStringLiteral("proposition-dialog-scroll-surface"));
        surface->setAutoFillBackground(false);
        // The rounded background is painted from eventFilter, which recognises this widget by the
        // object name set just above; renaming it in one place makes the background disappear.
        surface->installEventFilter(this);
    }
    searchRow_ = new QWidget(surface);
    searchRow_->setObjectName(QStringLiteral("proposition-toolbar-search-row"));
    auto* searchLine = new QHBoxLayout(searchRow_);
    searchLine->setContentsMargins(0, 0, 0, 0);
    search_ = new ui::TextField(searchRow_);
    if (!dialog) search_->setObjectName(QStringLiteral("proposition-toolbar-search-field"));
    search_->setPlaceholderText(QStringLiteral("搜索线索或来源环节"));
    search_->setLeadingIcon(ui::icons::search);
    searchLine->addWidget(search_);
    surfaceColumn->addWidget(searchRow_);
    // The filter goes on the inner line edit because that is the object whose FocusIn event
    // eventFilter looks for.
    search_->lineEdit()->installEventFilter(this);
    if (!dialog) searchRow_->installEventFilter(this);
    connect(search_, &ui::TextField::textChanged, this, [this](const QString& text) {
        query_ = text;
        rebuildSections();
    });
    surfaceColumn->addWidget(new ui::Divider(surface));

    scroll_ = new ui::ScrollArea(surface);
    scroll_->setObjectName(QStringLiteral("proposition-picker-list"));
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget hands it over to the scroll area. The layout is
    // installed first, as a scroll area expects of its content.
    listHolder_ = new QWidget;
    listColumn_ = new QVBoxLayout(listHolder_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    scroll_->setWidget(listHolder_);
    scroll_->setWidgetResizable(true);
    surfaceColumn->addWidget(scroll_, dialog ? 1 : 0);
    // Inline, the picker is as tall as its list; in the panel the surface
    // takes the height left.
    column->addWidget(surface, dialog ? 1 : 0);
    if (!dialog) column->addStretch(1);

    if (dialog) {
        auto* composer = new QWidget(this);
        composer->setObjectName(QStringLiteral("proposition-dialog-bottom-composer"));
        auto* line = new QHBoxLayout(composer);
        line->setContentsMargins(0, 6, 0, 0);
        line->setSpacing(6);
        quickAdd_ = new ui::TextField(composer);
        quickAdd_->setObjectName(QStringLiteral("proposition-dialog-create-field"));
        quickAdd_->setPlaceholderText(QStringLiteral("输入线索标题"));
        quickAdd_->setEnabled(inputs_.canCreate);
        line->addWidget(quickAdd_, 1);
        quickAddSubmit_ = ui::Button::iconButton(QStringLiteral("check"), ui::ButtonVariant::outline, composer);
        quickAddSubmit_->setObjectName(QStringLiteral("proposition-dialog-create-submit"));
        quickAddSubmit_->setIconPixelSize(16);
        quickAddSubmit_->setEnabled(inputs_.canCreate);
        line->addWidget(quickAddSubmit_);
        connect(quickAdd_, &ui::TextField::returnPressed, this, [this] { submitQuickAdd(); });
        connect(quickAddSubmit_, &ui::Button::clicked, this, [this] { submitQuickAdd(); });
        column->addWidget(composer);
    }
    rebuildSections();
}

// Frame callbacks queued by revealFocused share this flag and may run after the picker is gone.
// They test it before touching any member.
PropositionPicker::~PropositionPicker() { *alive_ = false; }

void PropositionPicker::refresh() { rebuildSections(); }

// Watches three objects and consumes nothing, since each event goes on to the base class. Focus
// entering the search field asks the host to remember the caret with true, a press on the inline
// search row does so with false. For the dialog surface, painting here happens before the widget's
// own paint handling, which puts the rounded fill beneath its children.
bool PropositionPicker::eventFilter(QObject* watched, QEvent* event) {
    const auto& context = inputs_.context;
    if (search_ && watched == search_->lineEdit() && event->type() == QEvent::FocusIn) {
        // A caret remembered before the search took the focus stays.
        if (context && context->onRememberCaret) context->onRememberCaret(true);
    } else if (watched == searchRow_ && event->type() == QEvent::MouseButtonPress) {
        if (context && context->onRememberCaret) context->onRememberCaret(false);
    } else if (event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("proposition-dialog-scroll-surface")) {
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter(widget);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(theme().colors.muted, 0.45));
        painter.drawRoundedRect(QRectF(widget->rect()), 8, 8);
    }
    return Themed<QWidget>::eventFilter(watched, event);
}

// Runs for the first build, on each change of the query and on refresh. After clearing the old
// content it ends in one of three ways: a message when no section remains, an accordion in the
// dialog layout, or stacked panels in the inline layout. panels_ is emptied right away although
// the widgets die later, so the height sum further down sees just the new ones.
void PropositionPicker::rebuildSections() {
    for (auto* panel : panels_) panel->deleteLater();
    panels_.clear();
    if (accordion_) {
        accordion_->deleteLater();
        accordion_ = nullptr;
    }
    if (empty_) {
        empty_->deleteLater();
        empty_ = nullptr;
    }
    while (auto* item = listColumn_->takeAt(0)) delete item;

    const auto& context = inputs_.context;
    const bool dialog = inputs_.layout == PropositionPickerLayout::dialog;
    // The conditional yields a temporary vector, and binding it to a const reference keeps it
    // alive until the function returns.
    const auto& clues = context ? context->propositions : std::vector<ClueRecord>{};
    if (context && context->flow) sections_ = model::groupPropositionsBySource(*context->flow, clues, query_, stepLabelsOf(*context));
    else sections_.clear();
    // The marks are read once per build and handed to every section.
    const auto inText = propositionIdsInController(inputs_.controller.get());

    std::vector<QString> keys;
    for (const auto& section : sections_) keys.push_back(section.key);
    if (const auto text = propositionPickerEmptyText(inputs_.layout, !clues.empty(), !sections_.empty())) {
        auto* label = new ui::Label(*text, ui::TextRole::small, ui::ColorRole::mutedForeground, listHolder_);
        label->setObjectName(QStringLiteral("proposition-picker-empty"));
        label->setPixelSize(12);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(8, 16, 8, 16);
        empty_ = label;
        listColumn_->addWidget(label);
        listColumn_->addStretch();
        // Stores an empty key list. In the dialog, a search without matches therefore counts as a
        // change of sections, and once the search is cleared the returning sections open again,
        // including those closed before.
        sectionKeys_ = keys;
        if (!dialog) scroll_->setFixedHeight(std::min(360, label->sizeHint().height() + 40));
        return;
    }
    const auto current = context ? currentSegmentOf(*context) : std::nullopt;
    const auto origins = context && context->flow
                             ? std::make_shared<const model::PropositionOriginResolver>(*context->flow)
                             : nullptr;
    if (dialog) {
        // Every section opens again whenever the list of sections changes.
        if (keys != sectionKeys_) openKeys_ = std::set<QString>(keys.begin(), keys.end());
        // The focused clue's section is opened even if the author had closed it, since
        // revealFocused needs a row that can be seen. The search stops at the first section
        // holding the clue.
        if (inputs_.focusedPropositionId)
            for (const auto& section : sections_) {
                const bool holds = std::any_of(section.propositions.begin(), section.propositions.end(),
                                               [&](const ClueRecord& c) { return c->id() == *inputs_.focusedPropositionId; });
                if (holds) {
                    openKeys_.insert(section.key);
                    break;
                }
            }
        accordion_ = new ui::Accordion(listHolder_);
        accordion_->setObjectName(QStringLiteral("proposition-picker-accordion"));
        std::set<int> open;
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            // In the dialog layout this constructor already builds the rows, whether or not the
            // section will be open. The resolver made above is shared by the panels, so the flow
            // is indexed once per rebuild. The panel starts without a parent and is passed to the
            // accordion next.
            auto* panel = new PropositionListPanel(inputs_, sections_[i], inText, sections_[i].segmentId, nullptr, origins);
            panels_.push_back(panel);
            const int index = accordion_->addSection(sections_[i].title, panel);
            auto* section = accordion_->section(index);
            section->setObjectName(QStringLiteral("proposition-section-") + sections_[i].key);
            const bool isCurrent = sections_[i].segmentId && sections_[i].segmentId == current;
            if (auto* title = section->header()->findChild<ui::Label*>()) {
                title->setPixelSize(11);
                title->setWeight(500);
                title->setColorRole(isCurrent ? ui::ColorRole::primary : ui::ColorRole::mutedForeground);
            }
            // The current segment's section carries "当前" beside its chevron.
            if (auto* headerRow = qobject_cast<QHBoxLayout*>(section->header()->layout()); isCurrent && headerRow) {
                auto* badge = new ui::Badge(QStringLiteral("当前"), ui::BadgeVariant::primary, section->header());
                badge->setObjectName(QStringLiteral("proposition-section-current"));
                ui::BadgeStyle style;
                style.fontSize = 10;
                style.radius = 4;
                badge->setStyle(style);
                // Inserts before the last item of the header row. With two items, the count is 2
                // and the badge goes in at index 1, between them.
                headerRow->insertWidget(headerRow->count() - 1, badge, 0, Qt::AlignVCenter);
            }
            if (openKeys_.contains(sections_[i].key)) open.insert(index);
            // Copied for the closure, because sections_ is replaced by the next rebuild and a
            // reference into it would dangle.
            const QString key = sections_[i].key;
            connect(section, &ui::AccordionSection::toggled, this, [this, key, section] {
                // The accordion has flipped the section by the time we look.
                if (section->isOpen()) openKeys_.insert(key);
                else openKeys_.erase(key);
            });
        }
        accordion_->setOpenSections(open);
        listColumn_->addWidget(accordion_);
        listColumn_->addStretch();
        sectionKeys_ = keys;
        revealFocused();
        return;
    }
    // The inline sections: the current segment's and the unplaced one open.
    auto& inlineOpen = inlineOpenFlagsFor(current);
    int height = 0;
    for (const auto& section : sections_) {
        auto* panel = new PropositionListPanel(inputs_, section, inText, section.segmentId, listHolder_, origins);
        panels_.push_back(panel);
        // A stored flag wins over the default. A section seen for the first time under this
        // segment starts open if it is the unplaced one or the current segment's, closed
        // otherwise, and that default is stored as well so later pickers find it.
        auto it = inlineOpen.find(section.key);
        if (it == inlineOpen.end())
            it = inlineOpen
                     .emplace(section.key, section.key == QStringLiteral("unplaced") ||
                                               (section.segmentId && section.segmentId == current))
                     .first;
        panel->setOpen(it->second);
        const QString key = section.key;
        connect(panel, &PropositionListPanel::openToggled, this, [this, key, current](bool open) {
            // The flag is written through the function and not through the local reference, so it
            // lands in the map for the segment this list was built for.
            inlineOpenFlagsFor(current)[key] = open;
            int h = 0;
            for (auto* p : panels_) h += p->sizeHint().height();
            // The list grows with its sections up to a cap of 360. Panels of 30, 30 and 146 add up
            // to 206 and give a height of 210; a sum of 500 gives 360, and the rest is reached by
            // scrolling.
            scroll_->setFixedHeight(std::min(360, h + 4));
        });
        listColumn_->addWidget(panel);
        // Read after setOpen, because a layout leaves hidden widgets out of its size hint: a
        // closed section adds little more than its header, an open one its rows too.
        height += panel->sizeHint().height();
    }
    listColumn_->addStretch();
    sectionKeys_ = keys;
    scroll_->setFixedHeight(std::min(360, height + 4));
}

// Scrolls the dialog list to the focused clue's row, and does so after each dialog rebuild. If the
// search has filtered the clue out, no row with that name is found and the list stays where it is.
void PropositionPicker::revealFocused() {
    if (!inputs_.focusedPropositionId) return;
    const QString key = QStringLiteral("proposition-dialog-row-") + inputs_.focusedPropositionId->toString();
    // Two frames on, once the opened section has its size.
    const auto alive = alive_;
    platform::async::addPostFrameCallback([this, alive, key] {
        if (!*alive) return;
        platform::async::addPostFrameCallback([this, alive, key] {
            // The flag is tested before isVisible, since that call already needs a living picker.
            // A hidden picker is not scrolled.
            if (!*alive || !isVisible()) return;
            auto* row = findChild<QWidget*>(key);
            if (!row) return;
            const int viewport = scroll_->viewport()->height();
            const int top = row->mapTo(listHolder_, QPoint(0, 0)).y();
            // Places the row about 30 percent down the free height of the viewport. For a viewport
            // of 400, a row of 36 and a top of 500, the offset is 0.3 * 364 = 109.2 and the target
            // 390. A row near the top gives a negative value, raised to 0, and one near the end is
            // held at the scroll bar's maximum.
            const int target = std::clamp(int(top - 0.3 * (viewport - row->height())), 0,
                                          scroll_->verticalScrollBar()->maximum());
            revealFrom_ = scroll_->verticalScrollBar()->value();
            revealTo_ = target;
            // Moves the bar linearly between the two stored positions as t goes from 0 to 1: from
            // 100 to 390, t = 0.5 gives 245. Assigning reveal_ destroys the animation of an
            // earlier reveal, so two of them do not pull at the same scroll bar.
            reveal_ = std::make_unique<ui::Animation>([this](double t) {
                scroll_->verticalScrollBar()->setValue(int(std::lround(revealFrom_ + (revealTo_ - revealFrom_) * t)));
            });
            reveal_->reset(0);
            reveal_->animateTo(1, std::chrono::milliseconds(220), ui::Curve::easeOut);
        });
    });
}

// Reached from both the return key and the check button, so the conditions are tested here and not
// in the handlers. quickAdd_ is null in the inline layout. The title is trimmed before it is
// turned into a document, and the field is emptied once the callback has returned.
void PropositionPicker::submitQuickAdd() {
    if (!quickAdd_ || !inputs_.canCreate) return;
    const auto text = quickAdd_->text().trimmed();
    // Blanks create nothing and stay in the field.
    if (text.isEmpty()) return;
    if (inputs_.onCreate) inputs_.onCreate(content::format::documentFromStoredText(text));
    quickAdd_->setText({});
}

}  // namespace solution_flow::clues
