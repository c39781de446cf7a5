/*
 * Paints a pill-shaped button whose chosen state is set from outside through setSelected(); a
 * click emits the base class's signal and leaves that state alone. sizeHint() and paintEvent()
 * share labelFont(), so the text is measured in the font it is drawn in. The two subclasses differ
 * in their insets.
 */
#include "community/feedback/choice_chip.h"

#include "platform/ui/button.h"

#include <QPainter>

namespace community::feedback {

ChoiceChip::ChoiceChip(const QString& label, QMargins inset, QWidget* parent)
    : Themed<QAbstractButton>(parent), inset_(inset) {
    setText(label);
    setAccessibleName(label);
    // Keeps QAbstractButton from flipping a checked state on a click, which would compete with
    // selected_.
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceChip::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

QFont ChoiceChip::labelFont() const {
    auto style = theme().text.label;
    style.weight = 600;
    return theme().font(style);
}

QSize ChoiceChip::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    // The extra 2 is one pixel of border on either side: a label 48 wide with insets of 12 gives
    // 48 + 24 + 2 = 74.
    return {metrics.horizontalAdvance(text()) + inset_.left() + inset_.right() + 2,
            metrics.height() + inset_.top() + inset_.bottom() + 2};
}

void ChoiceChip::paintEvent(QPaintEvent*) {
    const auto& colors = theme().colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1-wide pen falls on whole pixels and stays inside the widget. A chip 30
    // high has a box of 29 and a radius of 14.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    const QColor fill = selected_ ? platform::ui::withOpacity(colors.primary, 0.10) : colors.background;
    const QColor border = selected_ ? platform::ui::withOpacity(colors.primary, 0.35) : colors.border;
    const QColor label = selected_ && isEnabled() ? colors.primary : colors.mutedForeground;
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(labelFont());
    painter.setPen(label);
    painter.drawText(rect().marginsRemoved(inset_), Qt::AlignCenter, text());
    if (hasFocus()) platform::ui::paintFocusRing(painter, QRectF(rect()), radius, theme());
}

ReportReasonChip::ReportReasonChip(const QString& label, QWidget* parent)
    : ChoiceChip(label, QMargins(12, 6, 12, 6), parent) {}

FeedbackTypeChip::FeedbackTypeChip(const QString& label, QWidget* parent)
    : ChoiceChip(label, QMargins(10, 6, 10, 6), parent) {}

}  // namespace community::feedback
