/*
 * Shows a flow's clues as a floating overlay that is either a small button with a count badge or
 * an open panel. Opening, closing and new inputs change a few state fields and then call
 * rebuild(), which discards the old content widget and builds a new one from inputs_ and those
 * fields. Tapping a clue only changes the controller; its observer then brings the change back,
 * and the read-only overlay opens or refreshes its rows from there. The author panel's body comes
 * from a registered factory instead. Scrolling to the highlighted row waits for the next frame,
 * when the new rows have their positions.
 */
#include "solution_flow/clues/proposition_highlight_overlay.h"

#include "solution_flow/clues/clue_row_widgets.h"

#include <QRegularExpression>

#include "platform/async/frame_scheduler.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/cubic_curve.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/tooltip.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/clues/proposition_trace_bar.h"
#include "solution_flow/model/proposition_refs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;
namespace models = protocol::models;

namespace {

// A function-local static is created on first use, so a factory can be registered from another
// file's static initialisation. The slot stays empty until then.
OverlayAuthorPanelBodyFactory& authorBodySlot() {
    static OverlayAuthorPanelBodyFactory factory;
    return factory;
}

constexpr ui::CubicCurve kRowScrollCurve{0, 0, 0.58, 1};

// A panel with the theme's popover look.
class PanelFrame : public ui::Themed<QWidget> {
public:
    using Themed::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& c = theme().colors;
        painter.setPen(QPen(c.border, theme().metrics.borderWidth));
        painter.setBrush(c.popover);
        // Half a pixel inwards puts a one-pixel pen on pixel centres and keeps it inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// The count badge over the collapsed button's top right corner.
class CountBadge : public ui::Themed<QWidget> {
public:
    CountBadge(QString text, QWidget* parent) : Themed(parent), text_(std::move(text)) {
        setObjectName(QStringLiteral("proposition-tracker-badge"));
        setFixedSize(14, 14);
        // The badge covers part of the button, so clicks on it must pass through to the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().colors.primary);
        painter.drawEllipse(QRectF(rect()));
        QFont font = theme().font({9, 600, 1});
        painter.setFont(font);
        painter.setPen(theme().colors.primaryForeground);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// One clue of the read-only list; marked while its clue is lit.
class OverlayRow : public ui::Themed<QWidget> {
public:
    // The mark is fixed at construction. A row does not follow the controller, so a changed
    // highlight needs new rows.
    OverlayRow(const models::SolutionProposition& clue, bool marked, std::function<void()> onTap)
        : onTap_(std::move(onTap)), marked_(marked) {
        setObjectName(QStringLiteral("proposition-dialog-row-") + clue.id().toString());
        setCursor(Qt::PointingHandCursor);
        inputs_.displayText = model::propositionDisplayText(clue);
        inputs_.emptyLabel = QStringLiteral("（空线索）");
        inputs_.maxLines = 2;
        inputs_.surface = content::embeds::PropositionCardSurface::dialogRow;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    [[nodiscard]] bool marked() const { return marked_; }
    [[nodiscard]] QSize sizeHint() const override { return {240, heightForWidth(width())}; }
    // A clue wraps to a second line in a narrow panel: the row is as high
    // as its text at the width the list gives it, not at its first width.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Measures with the same content() that paintEvent() draws, so a marked row is measured in its
    // bold font. The 16 is the 8 kept free above and below the text.
    [[nodiscard]] int heightForWidth(int width) const override {
        return int(std::ceil(content().measure(textWidthAt(width)).height())) + 16;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& c = theme().colors;
        if (marked_) {
            painter.setPen(QPen(ui::withOpacity(c.primary, 0.5), 1));
            painter.setBrush(ui::withOpacity(c.primary, 0.10));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 1.5, -2.5, -1.5), 8, 8);
            ui::paintIcon(painter, QRectF(10, (height() - 14) / 2.0, 14, 14), QStringLiteral("lightbulb"), c.primary, 14);
        }
        content().paint(painter, QRectF(textLeft(), 8, textWidth(), height() - 16));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the pressed widget even when the pointer has left it, so this
        // test lets the user back out by dragging off the row.
        if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }
    // The list laid the row out before it had its width.
    void resizeEvent(QResizeEvent* event) override {
        // The height depends on the width alone. Reacting to height changes as well would ask for
        // a new layout after each one that merely applied the new height.
        if (event->oldSize().width() != width()) updateGeometry();
    }

private:
    // A marked row's icon spans 10 to 24, so its text starts at 30; without the icon, 12 is
    // enough.
    [[nodiscard]] double textLeft() const { return marked_ ? 30 : 12; }
    // In a row 272 wide an unmarked clue gets 272 - 12 - 10 = 250 for its text and a marked one
    // 232. The floor of 60 also covers rows that have no real width yet.
    [[nodiscard]] double textWidthAt(int width) const { return std::max(width - textLeft() - 10, 60.0); }
    [[nodiscard]] double textWidth() const { return textWidthAt(width()); }
    // Built anew on each call, so that a theme change shows without refreshing any stored colours
    // or fonts.
    [[nodiscard]] PropositionCardContent content() const {
        auto in = inputs_;
        const auto& c = theme().colors;
        in.palette.text = marked_ ? c.primary : c.foreground;
        if (marked_) in.font = theme().font({13, 700, 1.4});
        // Comes last on purpose of order: a clue without a text is muted even when it is marked.
        if (!in.displayText) in.palette.text = c.mutedForeground;
        return PropositionCardContent(in);
    }

    ClueCardInputs inputs_;
    std::function<void()> onTap_;
    bool marked_ = false;
};


}  // namespace

// Replaces the factory for panels built from now on; an open panel keeps its body until its next
// rebuild.
void registerOverlayAuthorPanelBody(OverlayAuthorPanelBodyFactory factory) { authorBodySlot() = std::move(factory); }

const OverlayAuthorPanelBodyFactory& overlayAuthorPanelBody() { return authorBodySlot(); }

// No badge for zero clues; 9 gives "9" and 10 gives "9+", which keeps the text within the small
// circle.
std::optional<QString> overlayBadgeText(std::size_t clues) {
    if (clues == 0) return std::nullopt;
    return clues > 9 ? QStringLiteral("9+") : QString::number(clues);
}

// Answers false when no overlay is attached to the handle. Nothing is awaited here: expand() does
// its work directly, and a missing clueId opens the panel without a selection.
QCoro::Task<bool> PropositionOverlayHandle::reveal(std::optional<protocol::Uuid> clueId) {
    QPointer<PropositionHighlightOverlay> overlay = overlay_;
    if (!overlay) co_return false;
    overlay->expand(clueId);
    co_return overlay->isExpanded();
}

PropositionHighlightOverlay::PropositionHighlightOverlay(PropositionHighlightOverlayInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    if (inputs_.controller) {
        // Remembering the highlight that already exists keeps it from counting as a change at the
        // first notification.
        rememberedHighlight_ = inputs_.controller->highlightedId();
        listener_ = inputs_.controller->observe([this] { onControllerChanged(); });
    }
    attachHandle();
    rebuild();
}

PropositionHighlightOverlay::~PropositionHighlightOverlay() {
    // The observer holds a bare this, so it has to be closed before the overlay goes away.
    listener_.close();
    // Another overlay may have attached itself to the same handle in the meantime; its entry must
    // not be cleared.
    if (inputs_.handle && inputs_.handle->overlay_ == this) inputs_.handle->overlay_ = nullptr;
}

void PropositionHighlightOverlay::attachHandle() {
    if (inputs_.handle) inputs_.handle->overlay_ = this;
}

// The comparisons need the old and the new inputs side by side, so they all come before inputs_ is
// overwritten. The widgets are then rebuilt even if nothing differs.
void PropositionHighlightOverlay::setInputs(PropositionHighlightOverlayInputs inputs) {
    if (inputs.controller != inputs_.controller) {
        // The old controller is let go first, so that just one of them can call back into this
        // overlay.
        listener_.close();
        if (inputs.controller) {
            rememberedHighlight_ = inputs.controller->highlightedId();
            listener_ = inputs.controller->observe([this] { onControllerChanged(); });
        }
    }
    if (inputs.handle != inputs_.handle) {
        if (inputs_.handle && inputs_.handle->overlay_ == this) inputs_.handle->overlay_ = nullptr;
    }
    // A new choice by the host, including taking its choice back, ends the selection the overlay
    // made itself.
    if (inputs.selectedClueId != inputs_.selectedClueId) ownSelectedClueId_.reset();
    const bool emptied = inputs.ledger.empty() && !inputs_.ledger.empty();
    inputs_ = std::move(inputs);
    attachHandle();
    // The read-only overlay closes on an empty ledger, keeping its selection.
    if (emptied && inputs_.mode == PropositionHighlightOverlayMode::readonly && expanded_) expanded_ = false;
    rebuild();
}

// The host's selection wins; the overlay's own one counts only when the host gives none.
std::optional<protocol::Uuid> PropositionHighlightOverlay::effectiveSelectedClueId() const {
    return inputs_.selectedClueId ? inputs_.selectedClueId : ownSelectedClueId_;
}

std::optional<QString> PropositionHighlightOverlay::badgeText() const {
    if (expanded_) return std::nullopt;
    return overlayBadgeText(inputs_.ledger.size());
}

// The flag and the selection are set first because the builders read them. The signal follows once
// the panel exists, and scrolling comes last since it needs the rows that rebuild() creates.
// Calling this without a clue clears an earlier selection of the overlay's own.
void PropositionHighlightOverlay::expand(std::optional<protocol::Uuid> selectClue) {
    expanded_ = true;
    ownSelectedClueId_ = selectClue;
    rebuild();
    emit expandedChanged(true);
    if (selectClue) keepHighlightedRowInView();
}

// May be called from a button inside the panel that it replaces; rebuild() therefore leaves that
// panel alive until the event loop runs again.
void PropositionHighlightOverlay::collapse() {
    expanded_ = false;
    ownSelectedClueId_.reset();
    rebuild();
    emit expandedChanged(false);
}

// Must agree with what the builders make, because rebuild() fixes the widget to this size. An
// offset enlarges the overlay in either direction: an author panel shifted by (-8, 12) needs 308
// in width and its own height plus 12.
QSize PropositionHighlightOverlay::sizeHint() const {
    if (inputs_.mode == PropositionHighlightOverlayMode::readonly && inputs_.ledger.empty()) return {0, 0};
    if (!expanded_) return inputs_.compact || (inputs_.mode == PropositionHighlightOverlayMode::author &&
                                               inputs_.ledger.empty())
                               ? QSize(40, 40)
                               : QSize(44, 44);
    const int width = inputs_.mode == PropositionHighlightOverlayMode::author ? 300 : 280;
    const double dx = inputs_.panelOffset.x(), dy = inputs_.panelOffset.y();
    const int extraW = int(std::abs(dx));
    const int extraH = int(std::abs(dy));
    return {width + extraW, int(inputs_.panelHeight.value_or(kDefaultPanelHeight)) + extraH};
}

// The only place where content is replaced. Every pointer into the old content is cleared before
// new widgets are built.
void PropositionHighlightOverlay::rebuild() {
    if (content_) {
        // Deletion is deferred because a click handler of the old content may still be running.
        // Until then the old widget would stay visible next to the new one, so it is hidden at
        // once.
        content_->hide();
        content_->deleteLater();
    }
    content_ = nullptr;
    collapsedButton_ = nullptr;
    traceBar_ = nullptr;
    rowsArea_ = nullptr;
    rows_.clear();
    // A read-only overlay without clues takes no space at all, not even for the button, and
    // content_ stays null.
    if (inputs_.mode == PropositionHighlightOverlayMode::readonly && inputs_.ledger.empty()) {
        setFixedSize(0, 0);
        updateGeometry();
        return;
    }
    if (expanded_) buildExpanded();
    else buildCollapsed();
    layout_->addWidget(content_);
    // A layout shows a widget added to a shown parent only on a later turn
    // of the loop; a host that rebuilds the panel often would never see it.
    if (isVisible()) content_->show();
    setFixedSize(sizeHint());
    updateGeometry();
    // Newly built rows know nothing of the flash that was set before.
    applyFlash();
}

// Works on the existing rows without a rebuild, so scroll position and typed text are kept.
void PropositionHighlightOverlay::setFlashedClue(std::optional<protocol::Uuid> clueId) {
    if (clueId == flashed_) return;
    flashed_ = clueId;
    applyFlash();
}

void PropositionHighlightOverlay::applyFlash() {
    // There is no content while an empty read-only overlay is shown.
    if (!content_) return;
    const QString flashedName = flashed_ ? QStringLiteral("proposition-dialog-row-") + flashed_->toString() : QString();
    // The row class has no meta-object of its own: found by its name.
    for (auto* widget : content_->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^proposition-dialog-row-"))))
        if (auto* row = dynamic_cast<ClueTapRow*>(widget))
            row->setFlashed(!flashedName.isEmpty() && row->objectName() == flashedName);
}

void PropositionHighlightOverlay::buildCollapsed() {
    content_ = new QWidget(this);
    auto* box = new QVBoxLayout(content_);
    box->setContentsMargins(0, 0, 0, 0);
    // The same condition as in sizeHint(): an author overlay without clues gets the small button
    // even when it is not compact.
    const bool small = inputs_.compact ||
                       (inputs_.mode == PropositionHighlightOverlayMode::author && inputs_.ledger.empty());
    auto* button = ui::Button::iconButton(QStringLiteral("lightbulb_outline"), ui::ButtonVariant::outline);
    button->setObjectName(QStringLiteral("proposition-tracker-collapsed-button"));
    button->setAccessibleName(QStringLiteral("线索"));
    button->setIconPixelSize(small ? 16 : 17);
    button->setFixedSize(small ? QSize(40, 40) : QSize(44, 44));
    box->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this] { expand(); });
    collapsedButton_ = button;
    if (const auto badge = overlayBadgeText(inputs_.ledger.size())) {
        auto* dot = new CountBadge(*badge, content_);
        // Placed by hand, since a layout would not let it overlap the button. The button's width
        // is already valid because its fixed size was set above.
        dot->move(button->width() - 12, -2);
        dot->raise();
    }
}

void PropositionHighlightOverlay::buildExpanded() {
    const bool author = inputs_.mode == PropositionHighlightOverlayMode::author;
    const double height = inputs_.panelHeight.value_or(kDefaultPanelHeight);
    content_ = new QWidget(this);
    auto* spacing = new QVBoxLayout(content_);
    const QPointF o = inputs_.panelOffset;
    // A positive offset becomes a margin on the left or top and pushes the panel away from that
    // edge; a negative one becomes a margin on the opposite side. With x = 12 the left margin is
    // 12, with x = -12 the right one is, and the overall width is the same.
    spacing->setContentsMargins(o.x() > 0 ? int(o.x()) : 0, o.y() > 0 ? int(o.y()) : 0, o.x() < 0 ? int(-o.x()) : 0,
                                o.y() < 0 ? int(-o.y()) : 0);
    auto* panel = new PanelFrame(content_);
    panel->setObjectName(QStringLiteral("proposition-overlay-expanded-panel"));
    panel->setFixedSize(author ? 300 : 280, int(height));
    spacing->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(8, 2, 2, 2);
    auto* icon = new ui::Label(QString());
    icon->setPixmap(ui::makeIcon(QStringLiteral("lightbulb_outline"), theme().colors.primary, 16).pixmap(16, 16));
    header->addWidget(icon);
    header->addWidget(new ui::Label(QStringLiteral("线索"), ui::TextRole::label), 1);
    auto* collapseButton = ui::Button::iconButton(QStringLiteral("expand_more"));
    collapseButton->setObjectName(QStringLiteral("proposition-overlay-collapse-button"));
    collapseButton->setAccessibleName(QStringLiteral("收起线索"));
    new ui::Tooltip(collapseButton, QStringLiteral("收起线索"));
    connect(collapseButton, &QAbstractButton::clicked, this, [this] { collapse(); });
    header->addWidget(collapseButton);
    column->addLayout(header);

    // The body takes the remaining height.
    if (author) {
        // Three cases share this space: a label when there are no clues, the registered body when
        // there are some, and an empty stretch if no factory was registered.
        if (inputs_.ledger.empty()) {
            auto* none = new ui::Label(QStringLiteral("暂无线索"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
            none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            column->addWidget(none, 1);
        } else if (const auto& factory = authorBodySlot()) {
            // The context points at the member inputs_ instead of a copy, so it follows what
            // setInputs() stores there later.
            OverlayAuthorPanelContext context{&inputs_, effectiveSelectedClueId(),
                                              [this](const protocol::Uuid& id) { highlightClue(id); }};
            QWidget* body = factory(context);
            // A factory may return null; the blank widget then keeps the trace bar at the bottom.
            column->addWidget(body ? body : new QWidget(), 1);
        } else {
            column->addStretch(1);
        }
        // The create field is offered only while the ledger is empty. Once the host passes in a
        // ledger with a clue, the rebuild leaves it out.
        if (inputs_.ledger.empty() && inputs_.onCreateClue && height >= kMinimumTraceHeight) {
            auto* composer = new QWidget();
            composer->setObjectName(QStringLiteral("proposition-overlay-bottom-composer"));
            auto* row = new QHBoxLayout(composer);
            row->setContentsMargins(4, 0, 4, 0);
            auto* field = new ui::TextField();
            field->setObjectName(QStringLiteral("proposition-overlay-create-field"));
            field->setPlaceholderText(QStringLiteral("输入线索标题"));
            auto* submit = ui::Button::iconButton(QStringLiteral("add"), ui::ButtonVariant::outline);
            submit->setObjectName(QStringLiteral("proposition-overlay-create-submit"));
            // Shared by the button and the Enter key. A title of blanks is ignored and stays in
            // the field; a submitted one is trimmed and the field cleared for the next.
            const auto create = [this, field] {
                const QString title = field->text().trimmed();
                if (title.isEmpty()) return;
                if (inputs_.onCreateClue) inputs_.onCreateClue(title);
                field->setText(QString());
            };
            // With composer as the context object, the connection ends together with the field
            // that the lambda uses.
            connect(submit, &QAbstractButton::clicked, composer, create);
            connect(field, &ui::TextField::returnPressed, composer, create);
            row->addWidget(field, 1);
            row->addWidget(submit);
            column->addWidget(composer);
        }
    } else {
        rowsArea_ = new QScrollArea();
        rowsArea_->setFrameShape(QFrame::NoFrame);
        rowsArea_->setWidgetResizable(true);
        rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget();
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        const auto lit = inputs_.controller ? inputs_.controller->highlightedId() : std::nullopt;
        for (const auto& clue : inputs_.ledger) {
            if (!clue) continue;
            const auto id = clue->id();
            // The controller keeps the highlight as a string while the clue has a Uuid, so the two
            // are compared as text regardless of letter case.
            auto* row = new OverlayRow(*clue, lit && lit->compare(id.toString(), Qt::CaseInsensitive) == 0,
                                       [this, id] { highlightClue(id); });
            rows->addWidget(row);
            rows_.push_back(row);
        }
        // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
        rows->addStretch(1);
        list->setAutoFillBackground(false);
        rowsArea_->viewport()->setAutoFillBackground(false);
        rowsArea_->setWidget(list);
        column->addWidget(rowsArea_, 1);
    }
    // The trace bar needs a controller to work on and is left out of panels too low to hold it.
    // Its callback closes the whole overlay.
    if (height >= kMinimumTraceHeight && inputs_.controller) {
        traceBar_ = new PropositionTraceBar(inputs_.controller, [this] { collapse(); });
        column->addWidget(traceBar_);
    }
}

// Does nothing without both a controller and a flow. Given a list of visible segments, the
// highlight is synchronised against that list; otherwise the controller highlights within the
// whole flow. The rows are not touched here: their marks change when the controller notifies.
void PropositionHighlightOverlay::highlightClue(const protocol::Uuid& clueId) {
    if (!inputs_.controller || !inputs_.flow) return;
    if (inputs_.visibleSegmentIds)
        model::syncPropositionOccurrences(*inputs_.controller, *inputs_.flow, clueId.toString(),
                                          *inputs_.visibleSegmentIds);
    else
        inputs_.controller->highlight(clueId.toString(), *inputs_.flow);
}

void PropositionHighlightOverlay::onControllerChanged() {
    const auto lit = inputs_.controller->highlightedId();
    // Compared before the remembered value is overwritten, or no change would ever be seen.
    const bool changed = lit != rememberedHighlight_;
    rememberedHighlight_ = lit;
    // Only the read-only overlay opens on a new highlight.
    if (inputs_.mode == PropositionHighlightOverlayMode::readonly && !expanded_ && lit && !lit->isEmpty()) {
        // A highlight that is no valid Uuid still opens the panel, but without a selection and
        // without scrolling. The return avoids a second rebuild, as expand() has already done one.
        expand(model::parseUuidOrNone(*lit));
        return;
    }
    // Other notifications leave the rows alone. A real change needs new rows for the marks, and
    // since the new list starts at the top, it has to be scrolled again.
    if (expanded_ && inputs_.mode == PropositionHighlightOverlayMode::readonly && changed) {
        rebuild();
        keepHighlightedRowInView();
    }
}

void PropositionHighlightOverlay::keepHighlightedRowInView() {
    if (!inputs_.controller || !inputs_.controller->highlightedId()) return;
    const auto lit = *inputs_.controller->highlightedId();
    std::size_t index = rows_.size();
    for (std::size_t i = 0; i < inputs_.ledger.size() && i < rows_.size(); ++i)
        if (inputs_.ledger[i] && inputs_.ledger[i]->id().toString().compare(lit, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    if (index == rows_.size()) return;
    // The callback runs a frame later, when the overlay may be gone or a rebuild may have deleted
    // the row, so both are held by guarded pointers.
    QPointer<PropositionHighlightOverlay> self(this);
    QPointer<QWidget> row = rows_[index];
    // A row has no meaningful y until the layout has run, which is why the target is worked out
    // after the frame and not here.
    platform::async::addPostFrameCallback([self, row] {
        if (!self || !row || !self->rowsArea_) return;
        auto* bar = self->rowsArea_->verticalScrollBar();
        self->scrollFrom_ = bar->value();
        // Rows near the end cannot reach the top: with a row at 300 and a maximum of 180, the list
        // scrolls to 180.
        self->scrollTo_ = std::clamp(row->y(), bar->minimum(), bar->maximum());
        if (self->scrollFrom_ == self->scrollTo_) return;
        // 200 ms on the ease-out curve, the row at the top.
        self->scroll_ = std::make_unique<ui::Animation>([self](double t) {
            if (!self || !self->rowsArea_) return;
            const double e = kRowScrollCurve.at(t);
            // The eased value blends start and target: from 0 to 180, an eased value of 0.5 gives
            // 90.
            self->rowsArea_->verticalScrollBar()->setValue(
                int(std::lround(self->scrollFrom_ + (self->scrollTo_ - self->scrollFrom_) * e)));
        });
        // The animation is owned by the overlay, so a later scroll replaces this one.
        self->scroll_->animateTo(1, std::chrono::milliseconds(200));
    });
}

}  // namespace solution_flow::clues
