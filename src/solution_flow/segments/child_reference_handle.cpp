/*
 * Draws a tab of fixed size and turns a left click, Enter, Return or Space into one callback. The
 * pointer handlers only set the hover and press flags and ask for a repaint; painting reads those
 * flags together with the mode and the count. Mouse and keyboard meet in tap, which does nothing
 * when no callback was given.
 */
#include "solution_flow/segments/child_reference_handle.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace solution_flow::segments {

namespace ui = platform::ui;

namespace {

// A rectangle with only the corners of one side rounded.
QPainterPath sideRoundedRect(const QRectF& box, qreal radius, bool roundRight) {
    // Qt measures arc angles counter-clockwise from three o'clock, so 90 with a sweep of -90 runs
    // clockwise from the top to the right. The other branch is the mirror image and sweeps the
    // opposite way. With a radius of 8, each arc sits in a 16 by 16 square in its corner.
    QPainterPath path;
    const qreal d = radius * 2;
    if (roundRight) {
        path.moveTo(box.topLeft());
        path.lineTo(box.right() - radius, box.top());
        path.arcTo(QRectF(box.right() - d, box.top(), d, d), 90, -90);
        path.lineTo(box.right(), box.bottom() - radius);
        path.arcTo(QRectF(box.right() - d, box.bottom() - d, d, d), 0, -90);
        path.lineTo(box.bottomLeft());
    } else {
        path.moveTo(box.topRight());
        path.lineTo(box.left() + radius, box.top());
        path.arcTo(QRectF(box.left(), box.top(), d, d), 90, 90);
        path.lineTo(box.left(), box.bottom() - radius);
        path.arcTo(QRectF(box.left(), box.bottom() - d, d, d), 180, 90);
        path.lineTo(box.bottomRight());
    }
    path.closeSubpath();
    return path;
}

}  // namespace

ChildReferenceHandle::ChildReferenceHandle(ChildReferenceHandleMode mode, int count, std::function<void()> onTap,
                                           QWidget* parent)
    : Themed<QWidget>(parent), mode_(mode), count_(count), onTap_(std::move(onTap)) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    enableFocusRing([this] { return ui::FocusRingShape{QRectF(rect()), 8}; });
}

void ChildReferenceHandle::setCount(int count) {
    // An unchanged count costs no repaint, so callers may set it on every rebuild.
    if (count_ == count) return;
    count_ = count;
    update();
}

void ChildReferenceHandle::tap() {
    if (onTap_) onTap_();
}

void ChildReferenceHandle::paintEvent(QPaintEvent*) {
    const auto& colors = theme().colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side keeps the 1-pixel border inside the widget: at width 36
    // the line is centred on 0.5 and 35.5 and covers 0 to 36.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto outline = sideRoundedRect(box, 8, mode_ == ChildReferenceHandleMode::open);
    painter.fillPath(outline, hovered_ || pressed_ ? colors.accent : colors.card);
    // Laid over the accent fill, so a press looks different from a mere hover.
    if (pressed_) painter.fillPath(outline, ui::withOpacity(colors.primary, 0.1));
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(outline);

    const bool badge = mode_ == ChildReferenceHandleMode::open && count_ > 0;
    const QString text = QString::number(count_);
    QFont badgeFont = theme().font(theme().text.label.withSize(10));
    const QFontMetricsF metrics(badgeFont);
    // At least 16 wide, so a narrow digit does not squeeze the pill: text 6 wide gives 14 and is
    // raised to 16, while 20 gives 28.
    const QSizeF badgeSize(std::max(metrics.horizontalAdvance(text) + 8, 16.0), metrics.height() + 2);
    const qreal iconSize = 20;
    // Icon and badge are centred as one block. With a badge 16 high the block is 42 and starts at
    // 48 of 138; without one the icon alone starts at 59.
    const qreal column = iconSize + (badge ? 6 + badgeSize.height() : 0);
    const qreal top = (height() - column) / 2;
    const QRectF iconBox(0, top, width(), iconSize);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Only the chevron is mirrored for right-to-left layouts, since it points somewhere and the
    // tree icon does not.
    ui::paintIcon(painter, iconBox,
                  mode_ == ChildReferenceHandleMode::open ? QStringLiteral("account_tree") : ui::icons::chevronLeft,
                  colors.primary, iconSize, mode_ == ChildReferenceHandleMode::close && rtl);
    if (!badge) return;
    const QRectF pill((width() - badgeSize.width()) / 2, iconBox.bottom() + 6, badgeSize.width(), badgeSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.secondary);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setFont(badgeFont);
    painter.setPen(colors.secondaryForeground);
    painter.drawText(pill, Qt::AlignCenter, text);
}

void ChildReferenceHandle::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    Themed<QWidget>::enterEvent(event);
}

void ChildReferenceHandle::leaveEvent(QEvent* event) {
    hovered_ = false;
    // Dropping the press here means a release that arrives after the leave does not tap.
    pressed_ = false;
    update();
    Themed<QWidget>::leaveEvent(event);
}

void ChildReferenceHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return Themed<QWidget>::mousePressEvent(event);
    pressed_ = true;
    update();
    event->accept();
}

void ChildReferenceHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return Themed<QWidget>::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    event->accept();
    // Last on purpose: the flag is already cleared and the event accepted, so nothing here touches
    // the widget after the callback. A release outside the tab ends the press without a tap.
    if (rect().contains(event->position().toPoint())) tap();
}

void ChildReferenceHandle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        tap();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

}  // namespace solution_flow::segments
