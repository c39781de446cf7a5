/*
 * Hosts one node card in a widget: measures and paints it, keeps its tooltip and turns mouse
 * releases into the card's callbacks. Size hints, painting and tooltip hits all read preparedFor,
 * which caches one layout at natural width and one at the last width asked for, so a new card or
 * theme must drop both. The pointer handlers ask cardPointerRules afresh, so a replaced card's
 * rules hold from the next event.
 */
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card_view.h"

#include "platform/ui/tooltip.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace mindmap::cards {

using platform::ui::ButtonState;

namespace {

constexpr int kTooltipGap = 4;

}  // namespace

MindmapNodeCardView::MindmapNodeCardView(MindmapNodeCard card, QWidget* parent)
    : Themed<QWidget>(parent), card_(std::move(card)) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    tooltip_ = new platform::ui::Tooltip(this, QString());
    tooltip_->setGap(kTooltipGap);
    // Requests to open are turned down while there is no text, so an empty bubble never shows.
    tooltip_->controller()->setRequestHandler([this](bool show) {
        tooltip_->controller()->setOpen(show && !tooltipText_.isEmpty());
    });
    remeasure();
}

void MindmapNodeCardView::setCard(MindmapNodeCard card) {
    card_ = std::move(card);
    remeasure();
}

void MindmapNodeCardView::remeasure() {
    natural_.reset();
    sized_.reset();
    sizedWidth_ = -1;
    const auto rules = cardPointerRules(card_);
    setCursor(rules.takesPointer && rules.press == CardPress::tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    tooltipText_ = cardTooltip(card_).value_or(QString());
    tooltip_->setText(tooltipText_);
    QSizePolicy policy(card_.fillWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Without this flag layouts would not ask heightForWidth, and a narrowed card would keep its
    // natural height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void MindmapNodeCardView::themeChanged() {
    // Dropped before the base class runs, so a size asked for from there on is measured with the
    // new theme.
    natural_.reset();
    sized_.reset();
    sizedWidth_ = -1;
    Themed<QWidget>::themeChanged();
}

// The reference points into the cache: a call with another width overwrites what it shows, so
// don't hold it across such calls.
const PreparedCard& MindmapNodeCardView::preparedFor(std::optional<qreal> width) const {
    if (!width) {
        if (!natural_) natural_ = prepareCard(card_, theme());
        return *natural_;
    }
    // Only one width is kept. Asking for 200 and then 240 prepares the card twice, and going back
    // to 200 prepares it again.
    if (!sized_ || std::abs(sizedWidth_ - *width) > 0.01) {
        sized_ = prepareCard(card_, theme(), width);
        sizedWidth_ = *width;
    }
    return *sized_;
}

qreal MindmapNodeCardView::naturalWidth() const { return preparedFor(std::nullopt).geometry.size.width(); }

QSize MindmapNodeCardView::sizeHint() const {
    const QSizeF size = preparedFor(std::nullopt).geometry.size;
    // Rounded up so that no fraction is cut off: 120.2 by 31.5 becomes 121 by 32.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

// Zero width lets a layout squeeze the card below its natural width.
QSize MindmapNodeCardView::minimumSizeHint() const { return {0, sizeHint().height()}; }

int MindmapNodeCardView::heightForWidth(int width) const {
    return int(std::ceil(preparedFor(qreal(width)).geometry.size.height()));
}

void MindmapNodeCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void MindmapNodeCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& prepared = preparedFor(qreal(width()));
    ButtonState state = ButtonState::normal;
    const auto rules = cardPointerRules(card_);
    // Only a left press looks pressed; during a right press the card keeps its hovered look.
    if (rules.takesPointer && pressed_ && pressButton_ == Qt::LeftButton) {
        state = ButtonState::pressed;
    } else if (rules.takesPointer && hovered_) {
        state = ButtonState::hovered;
    }
    // Centres the card in a taller widget: 40 high with a card of 32 starts at y 4.
    // updateTooltipText subtracts the same offset, so the two must change together.
    const QPointF topLeft(0, (height() - prepared.geometry.size.height()) / 2);
    paintCard(painter, topLeft, card_, prepared, theme(), state);
}

void MindmapNodeCardView::updateTooltipText(QPointF position) {
    QString text = cardTooltip(card_).value_or(QString());
    const auto& prepared = preparedFor(qreal(width()));
    const QPointF at = position - QPointF(0, (height() - prepared.geometry.size.height()) / 2);
    for (const auto& slot : prepared.geometry.indicators) {
        // Only the part of a slot inside indicatorBox counts, so a clipped indicator does not
        // answer where it cannot be seen.
        if (!slot.rect.intersected(prepared.geometry.indicatorBox).contains(at)) continue;
        if (slot.kind == IndicatorKind::warnings) text = warningText(card_).value_or(text);
        if (slot.kind == IndicatorKind::lastTaught) text = QStringLiteral("上次讲到这里");
    }
    if (text == tooltipText_) return;
    tooltipText_ = text;
    tooltip_->setText(text);
    if (text.isEmpty()) tooltip_->controller()->setOpen(false);
}

void MindmapNodeCardView::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    updateTooltipText(event->position());
    update();
    QWidget::enterEvent(event);
}

void MindmapNodeCardView::leaveEvent(QEvent* event) {
    hovered_ = false;
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void MindmapNodeCardView::mouseMoveEvent(QMouseEvent* event) {
    // The tooltip follows the pointer even on a card that takes no input; the ignored event then
    // goes on to the parent.
    updateTooltipText(event->position());
    if (!cardPointerRules(card_).takesPointer) event->ignore();
}

void MindmapNodeCardView::mousePressEvent(QMouseEvent* event) {
    const auto rules = cardPointerRules(card_);
    if (!rules.takesPointer) {
        event->ignore();
        return;
    }
    pressed_ = true;
    pressButton_ = event->button();
    update();
}

void MindmapNodeCardView::mouseReleaseEvent(QMouseEvent* event) {
    const auto rules = cardPointerRules(card_);
    if (!rules.takesPointer) {
        event->ignore();
        return;
    }
    // The release must match the last button pressed. With left down, right down, left up, nothing
    // fires, and as pressed_ is now cleared the right release does nothing either.
    const bool wasPressed = pressed_ && pressButton_ == event->button();
    pressed_ = false;
    pressButton_ = Qt::NoButton;
    update();
    // Releasing outside the widget cancels the tap.
    if (!wasPressed || !rect().contains(event->position().toPoint())) return;
    // Copies: a callback may replace this card or delete the view.
    const NodePtr node = card_.node;
    if (event->button() == Qt::LeftButton && rules.press == CardPress::tap) {
        const auto onTap = card_.onTap;
        onTap(node);
    } else if (event->button() == Qt::RightButton && rules.secondaryTap) {
        const auto onContextMenu = card_.onContextMenu;
        onContextMenu(CardTapDetails{event->globalPosition(), event->position()}, node);
    }
}

}  // namespace mindmap::cards
