/*
 * Draws a check box and its label as one button and sizes itself to fit both. The box position
 * comes from a single helper shared by painting and the focus ring, so the two stay aligned when
 * the height changes.
 */
#include "platform/ui/checkbox.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/icons.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {
namespace {
constexpr qreal kBox = 16;
constexpr qreal kGap = 8;
}  // namespace

Checkbox::Checkbox(const QString& label, QWidget* parent) : Themed<QAbstractButton>(parent) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    enableFocusRing([this] { return FocusRingShape{boxRect(), 4}; });
}

QRectF Checkbox::boxRect() const { return {1, (height() - kBox) / 2, kBox, kBox}; }

QSize Checkbox::sizeHint() const {
    const QFontMetricsF metrics(theme().font(theme().text.label));
    // Without a label the gap is dropped too: 16 plus the 2 added below gives a width of 18.
    const qreal width = kBox + (text().isEmpty() ? 0 : kGap + metrics.horizontalAdvance(text()));
    return {static_cast<int>(std::ceil(width)) + 2, static_cast<int>(std::ceil(std::max(kBox, metrics.height()))) + 2};
}

bool Checkbox::hitButton(const QPoint& position) const { return rect().contains(position); }

void Checkbox::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the box, check mark and label fade together.
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF box = boxRect();
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.primary);
        painter.drawRoundedRect(box, 4, 4);
        paintIcon(painter, box, icons::check, theme.colors.primaryForeground, 14);
    } else {
        painter.setPen(QPen(theme.colors.input, 1.5));
        painter.setBrush(theme.colors.background);
        // Inset by half the 1.5 pen width, so the stroke stays inside the same 16 by 16 box that
        // the checked state fills.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    if (text().isEmpty()) return;
    painter.setFont(theme.font(theme.text.label));
    painter.setPen(theme.colors.foreground);
    // The box ends at x = 17, so the label starts at 25.
    painter.drawText(QRectF(box.right() + kGap, 0, width() - box.right() - kGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace platform::ui
