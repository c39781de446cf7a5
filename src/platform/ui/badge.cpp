/*
 * Derives one complete look from the theme, the variant and the caller's overrides, then uses it
 * both to measure and to paint the badge. Because sizeHint and paintEvent share look(), the font
 * and padding that are measured are the ones drawn.
 */
#include "platform/ui/badge.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

Badge::Badge(const QString& text, BadgeVariant variant, QWidget* parent)
    : Themed<QWidget>(parent), text_(text), variant_(variant) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Badge::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

void Badge::setVariant(BadgeVariant variant) {
    variant_ = variant;
    // The variant changes colours only, never the font or padding that sizeHint reads, so a
    // repaint is enough.
    update();
}

// Replaces the whole style: a field left unset here goes back to the variant's look, even if an
// earlier call had set it.
void Badge::setStyle(const BadgeStyle& style) {
    style_ = style;
    updateGeometry();
    update();
}

Badge::Look Badge::look() const {
    const Theme& theme = this->theme();
    const ThemeColors& c = theme.colors;
    Look look;
    look.borderWidth = theme.metrics.borderWidth;
    look.border = QColor(Qt::transparent);
    switch (variant_) {
    case BadgeVariant::primary:
        look.fill = c.primary;
        look.text = c.primaryForeground;
        break;
    case BadgeVariant::secondary:
        look.fill = c.secondary;
        look.text = c.secondaryForeground;
        break;
    case BadgeVariant::destructive:
        look.fill = c.destructive;
        look.text = c.destructiveForeground;
        break;
    case BadgeVariant::outline:
        look.fill = QColor(Qt::transparent);
        look.border = c.border;
        look.text = c.foreground;
        break;
    }
    look.radius = 6;
    look.padding = QMargins(8, 2, 8, 2);
    TextStyle textStyle = theme.text.small;
    textStyle.weight = 600;
    // Overrides follow the switch so that they win over the variant. The font is built last, once
    // its size and weight are final.
    if (style_.fill) look.fill = *style_.fill;
    if (style_.border) look.border = *style_.border;
    if (style_.borderWidth) look.borderWidth = *style_.borderWidth;
    if (style_.text) look.text = *style_.text;
    if (style_.radius) look.radius = *style_.radius;
    if (style_.padding) look.padding = *style_.padding;
    if (style_.fontSize) textStyle.size = *style_.fontSize;
    if (style_.fontWeight) textStyle.weight = *style_.fontWeight;
    look.font = theme.font(textStyle);
    return look;
}

QSize Badge::sizeHint() const {
    const Look look = this->look();
    const QFontMetricsF metrics(look.font);
    // An empty text counts as zero height as well as zero width, so only the padding is left: 16
    // by 4 with the default margins, and nothing at all with none.
    const qreal textWidth = text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_);
    const qreal textHeight = text_.isEmpty() ? 0 : metrics.height();
    return {static_cast<int>(std::ceil(textWidth)) + look.padding.left() + look.padding.right(),
            static_cast<int>(std::ceil(textHeight)) + look.padding.top() + look.padding.bottom()};
}

void Badge::paintEvent(QPaintEvent*) {
    const Look look = this->look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the outline it draws, so half of it would fall outside the widget. A
    // border 1 wide moves the box in by 0.5; without a border the fill reaches the edge.
    const qreal inset = look.border.alpha() > 0 ? look.borderWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Capped at half the shorter side, so a large radius gives round ends: a box 20 high with
    // radius 100 uses 10.
    const qreal radius = std::min(look.radius, std::min(box.width(), box.height()) / 2);
    painter.setPen(look.border.alpha() > 0 ? QPen(look.border, look.borderWidth) : Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(box, radius, radius);
    if (text_.isEmpty()) return;
    painter.setPen(look.text);
    painter.setFont(look.font);
    painter.drawText(QRectF(rect()).marginsRemoved(QMarginsF(look.padding)), Qt::AlignCenter, text_);
}

}  // namespace platform::ui
