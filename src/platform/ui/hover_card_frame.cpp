/*
 * Draws a clickable rounded frame around one child widget. The enter and leave events set a flag
 * and ask for a repaint, and the paint event then picks the fill from that flag and the current
 * theme. Mouse and keyboard end in the same callback; an event that does not fire it goes on to
 * the base class.
 */
#include "platform/ui/hover_card_frame.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
constexpr int kInset = 4;
constexpr qreal kFrameRadius = 14;
}  // namespace

RoundedShape roundedShapeDecoration(QColor fill, qreal radius) { return RoundedShape{std::move(fill), radius}; }

void paintRoundedShape(QPainter& painter, const QRectF& rect, const RoundedShape& shape) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shape.fill);
    painter.drawRoundedRect(rect, shape.radius, shape.radius);
    painter.restore();
}

HoverCardFrame::HoverCardFrame(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : Themed<QWidget>(parent), child_(child), onTap_(std::move(onTap)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->addWidget(child);
    enableFocusRing([this] { return FocusRingShape{QRectF(rect()), kFrameRadius}; });
}

QColor HoverCardFrame::currentFill() const {
    return hovered_ ? theme().colors.secondary : theme().colors.background;
}

void HoverCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedShape(painter, QRectF(rect()), roundedShapeDecoration(currentFill(), kFrameRadius));
}

void HoverCardFrame::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    Themed<QWidget>::enterEvent(event);
}

void HoverCardFrame::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    Themed<QWidget>::leaveEvent(event);
}

void HoverCardFrame::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press even when the pointer has since moved
    // away, so the position is tested: dragging off the frame before letting go cancels the tap.
    // Without a callback the base class gets the event, which by default leaves it to the parent.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
        return;
    }
    Themed<QWidget>::mouseReleaseEvent(event);
}

void HoverCardFrame::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onTap_) {
        onTap_();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

}  // namespace platform::ui
