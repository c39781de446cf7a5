/*
 * Shows where a clue is still cited and collects one answer about deleting it. The constructor
 * lists the reference groups as clickable rows above two buttons, and every row and button ends in
 * answer(). That stores the choice in the result shared with the caller and closes the dialog, so
 * the caller reads the result after closing.
 */
#include "solution_flow/clues/proposition_delete_dialog.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;

// `shown_` is built from `text_` after `text` has been moved from, so `text_` must stay declared
// before `shown_`. The bullet is only painted; the accessible name uses the plain text.
PropositionReferenceLink::PropositionReferenceLink(QString text, QWidget* parent)
    : Themed<QWidget>(parent), text_(std::move(text)), shown_(QStringLiteral("· ") + text_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("跳转到") + text_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFont(theme().font(theme().text.bodyMedium));
}

void PropositionReferenceLink::themeChanged() {
    // A change of colours alone keeps the font and the measured size. Any other theme change sets
    // the font again and empties the hint, so the next sizeHint() measures anew.
    if (!onlyColorsChanged()) {
        setFont(theme().font(theme().text.bodyMedium));
        hint_ = {};
    }
    Themed<QWidget>::themeChanged();
}

// The padded area is the tap target.
QSize PropositionReferenceLink::sizeHint() const {
    // The extra 8 and 4 pixels are the 4 and 2 pixel margins that paintEvent takes off each side.
    // Text 100 wide and 16 high gives a hint of 108 by 20. Change both places together, or the
    // text is elided at its natural width.
    if (hint_.isEmpty()) {
        const QFontMetrics metrics = fontMetrics();
        hint_ = {metrics.horizontalAdvance(shown_) + 8, metrics.height() + 4};
    }
    return hint_;
}

void PropositionReferenceLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& colors = theme().colors;
    painter.setPen(colors.primary);
    const QRect area = rect().adjusted(4, 2, -4, -2);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(shown_, Qt::ElideRight, area.width()));
    QColor underline = colors.primary;
    underline.setAlphaF(0.5);
    painter.setPen(QPen(underline, 1));
    // The line lies on the last row of the text area: at a height of 20 the area covers rows 2 to
    // 17 and the line is drawn at 17.
    painter.drawLine(4, height() - 3, width() - 4, height() - 3);
    if (hasFocus()) {
        painter.setPen(QPen(colors.ring, 1));
        // A one pixel pen draws the right and bottom edges just outside the given rectangle, so it
        // is shrunk by one to keep the focus ring inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PropositionReferenceLink::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the row does nothing, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit activated();
}

void PropositionReferenceLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit activated();
        // Returning here keeps the key from the base class, which would let it travel on to the
        // dialog. Other keys, such as Tab and Escape, are passed on.
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

QString propositionDeleteMessage(const protocol::models::SolutionProposition& clue) {
    const auto title = clue.text().trimmed();
    return QStringLiteral("线索「") + (title.isEmpty() ? QStringLiteral("（无标题线索）") : title) +
           QStringLiteral("」在途衡中仍被引用。确认后将清空各处引用并删除线索，可通过撤销恢复。");
}

// `clue` must not be null, as its title is read at once. `result` may be null, in which case the
// answer is dropped.
PropositionDeleteDialog::PropositionDeleteDialog(const model::FlowPtr& flow, const model::PropositionPtr& clue,
                                                 const std::vector<model::PropositionRef>& refs,
                                                 std::shared_ptr<std::optional<PropositionDeleteResult>> result,
                                                 int screenHeight, QWidget* parent)
    : Dialog(QStringLiteral("删除线索"), {}, parent), result_(std::move(result)) {
    setObjectName(QStringLiteral("proposition-delete-dialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* message = new ui::Label(propositionDeleteMessage(*clue), ui::TextRole::bodyMedium, ui::ColorRole::foreground,
                                  content);
    message->setObjectName(QStringLiteral("proposition-delete-message"));
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(12);
    for (const auto& group : model::buildPropositionReferenceGroups(flow, refs)) {
        auto* title = new ui::Label(group.title, ui::TextRole::bodyMedium, ui::ColorRole::foreground, content);
        title->setWeight(700);
        column->addWidget(title);
        if (group.note) {
            column->addSpacing(4);
            auto* note = new ui::Label(*group.note, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground, content);
            note->setPixelSize(13);
            note->setWordWrap(true);
            column->addWidget(note);
        }
        column->addSpacing(6);
        for (const auto& row : group.rows) {
            auto* link = new PropositionReferenceLink(model::propositionReferenceRowLabel(row), content);
            link->setObjectName(QStringLiteral("proposition-reference-link"));
            // The row belongs to the temporary list of groups, which is gone when the loop ends,
            // so the click handler needs its own copy of the target.
            const auto target = row.target;
            connect(link, &PropositionReferenceLink::activated, this, [this, target] {
                answer({.kind = PropositionDeleteResult::Kind::jump, .target = target});
            });
            links_.push_back(link);
            column->addWidget(link, 0, Qt::AlignLeft);
            column->addSpacing(4);
        }
        column->addSpacing(8);
    }
    auto* scroll = new ui::ScrollArea;
    scroll->setObjectName(QStringLiteral("proposition-delete-scroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The body takes what it needs, up to 55 % of the screen's height.
    content->setFixedWidth(420);
    // The width is fixed first because the height of the wrapped labels depends on it; the size
    // hint is read only after this.
    content->adjustSize();
    const int cap = int(screenHeight * 0.55);
    // On a screen 1000 high the cap is 550: content of 300 gives 302, content of 900 gives 550 and
    // scrolls. The cap never falls below 80, so a screen height of 100 allows 80 and not 55.
    scroll->setFixedHeight(std::min(content->sizeHint().height() + 2, std::max(cap, 80)));
    scroll->setFixedWidth(420 + 14);
    scroll_ = scroll;
    setBody(scroll);

    deleteAll_ = new ui::Button(QStringLiteral("全部删除（可撤销）"), ui::ButtonVariant::destructive);
    deleteAll_->setObjectName(QStringLiteral("proposition-delete-all"));
    addAction(deleteAll_);
    auto* cancel = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    cancel->setObjectName(QStringLiteral("proposition-delete-cancel"));
    addAction(cancel);
    connect(deleteAll_, &ui::Button::clicked, this, [this] { answer({.kind = PropositionDeleteResult::Kind::deleteAll}); });
    connect(cancel, &ui::Button::clicked, this, [this] { answer({.kind = PropositionDeleteResult::Kind::cancel}); });
}

void PropositionDeleteDialog::answer(PropositionDeleteResult result) {
    // The first answer closes the dialog; a double click acts once.
    if (answered_) return;
    answered_ = true;
    // The result is written before the dialog closes, so code that resumes on closing finds it
    // filled.
    if (result_) *result_ = std::move(result);
    ui::closeModalOf(this, true);
}

}  // namespace solution_flow::clues
