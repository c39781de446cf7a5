/*
 * Measures, colours and paints a push button, and lets Return and Enter press it. sizeHint and
 * paintEvent add up icons, label and gaps by the same rule, so a change to one needs the same
 * change in the other. Setters that affect the measured size call updateGeometry as well as
 * update. Colours are worked out at paint time from the variant, the press and hover state and the
 * two content flags.
 */
#include "platform/ui/button.h"

#include "platform/ui/button_style.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/icons.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace platform::ui {

// Moves the outline in by half the pen width, so a ring 2 wide is drawn 1 inside the edge and
// stays within the rectangle. Saving and restoring the painter leaves the caller's pen, brush and
// hints as they were.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = theme.metrics.focusRingWidth;
    painter.setPen(QPen(withOpacity(theme.colors.ring, 0.6), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
    painter.restore();
}

Button::Button(const QString& text, ButtonVariant variant, QWidget* parent)
    : Themed<QAbstractButton>(parent), variant_(variant) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // The shape is given as a function, so each call reads the current size and theme radius.
    enableFocusRing([this] { return FocusRingShape{QRectF(rect()), this->theme().metrics.radius}; });
}

Button* Button::iconButton(const QString& icon, ButtonVariant variant, QWidget* parent) {
    auto* button = new Button(QString(), variant, parent);
    // The icon size makes sizeHint a square of the control's height, whatever the content.
    button->setSize(ButtonSize::icon);
    button->setLeadingIcon(icon);
    return button;
}

void Button::setVariant(ButtonVariant variant) {
    variant_ = variant;
    update();
}

void Button::setSize(ButtonSize size) {
    size_ = size;
    updateGeometry();
    update();
}

void Button::setLeadingIcon(const QString& name) {
    leading_ = name;
    updateGeometry();
    update();
}

void Button::setTrailingIcon(const QString& name) {
    trailing_ = name;
    updateGeometry();
    update();
}

void Button::setIconPixelSize(qreal size) {
    iconSize_ = size;
    updateGeometry();
    update();
}

void Button::setContentAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

qreal Button::controlHeight() const { return buttonMetrics(theme(), size_).height; }

qreal Button::horizontalPadding() const { return buttonMetrics(theme(), size_).horizontalPadding; }

// Used for both measuring and painting, so the two agree. The style is a copy: taking one off the
// size for small buttons leaves the theme alone.
QFont Button::labelFont() const {
    TextStyle style = theme().text.label;
    if (size_ == ButtonSize::small) style.size -= 1;
    return theme().font(style);
}

QSize Button::sizeHint() const {
    const qreal h = controlHeight();
    // Returns before the content is added up, so neither a label nor the icon's pixel size widens
    // an icon button.
    if (size_ == ButtonSize::icon) return {qRound(h), qRound(h)};
    const QFontMetricsF metrics(labelFont());
    qreal width = 2 * horizontalPadding();
    int parts = 0;
    if (!leading_.isEmpty()) {
        width += iconSize_;
        ++parts;
    }
    if (!text().isEmpty()) {
        width += metrics.horizontalAdvance(text());
        ++parts;
    }
    if (!trailing_.isEmpty()) {
        width += iconSize_;
        ++parts;
    }
    // Gaps lie between parts only: a lone label adds none, an icon and a label add 8, and all
    // three parts add 16.
    if (parts > 1) width += 8 * (parts - 1);
    return {static_cast<int>(std::ceil(width)), qRound(h)};
}

QSize Button::minimumSizeHint() const { return sizeHint(); }

// A press wins over hover, and hover counts only while the button is enabled. If both content
// flags are set, the destructive colour wins over the muted one. The flags replace the content
// colour alone; fill and border still follow the variant and state.
Button::Colors Button::colors() const {
    const ButtonState state = isDown()                    ? ButtonState::pressed
                              : hovered_ && isEnabled() ? ButtonState::hovered
                                                        : ButtonState::normal;
    const ButtonColors colors = buttonColors(theme(), variant_, state);
    const QColor text = destructiveText_ ? theme().colors.destructive
                        : mutedContent_  ? theme().colors.mutedForeground
                                         : colors.text;
    return {colors.fill, text, colors.border};
}

void Button::setIconMuted(bool muted) {
    if (mutedContent_ == muted) return;
    mutedContent_ = muted;
    update();
}

void Button::setDestructiveText(bool destructive) {
    if (destructiveText_ == destructive) return;
    destructiveText_ = destructive;
    update();
}

void Button::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad arrives with the keypad modifier set, which would fail the
    // comparison with no modifiers. Combinations such as Ctrl+Enter still go to the base class.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        event->accept();
        if (isEnabled()) click();
        return;
    }
    Themed<QAbstractButton>::keyPressEvent(event);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it fades the fill, border, icons and label alike.
    if (!isEnabled()) painter.setOpacity(kDisabledButtonOpacity);
    const Theme& theme = this->theme();
    const qreal radius = theme.metrics.radius;
    const Colors colors = this->colors();
    // The half-pixel inset puts a border 1 wide exactly on the outermost pixels; on whole
    // coordinates it would straddle the edge and be cut in half.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    painter.setPen(colors.border.alpha() > 0 ? QPen(colors.border, theme.metrics.borderWidth) : Qt::NoPen);
    painter.setBrush(colors.fill);
    painter.drawRoundedRect(box, radius, radius);

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    qreal contentWidth = 0;
    int parts = 0;
    if (!leading_.isEmpty()) contentWidth += iconSize_, ++parts;
    if (!text().isEmpty()) contentWidth += metrics.horizontalAdvance(text()), ++parts;
    if (!trailing_.isEmpty()) contentWidth += iconSize_, ++parts;
    if (parts > 1) contentWidth += 8 * (parts - 1);
    // Centred, but never past the padding when the button is too narrow.
    const qreal available = width() - 2 * horizontalPadding();
    qreal x = horizontalPadding();
    // With 100 available and 60 of content, x moves 20 past the padding. With 120 of content the
    // difference is negative and x stays at the padding.
    if (alignment_ & Qt::AlignHCenter) x += std::max(0.0, (available - contentWidth) / 2);
    const qreal centreY = box.center().y();

    if (!leading_.isEmpty()) {
        paintIcon(painter, QRectF(x, centreY - iconSize_ / 2, iconSize_, iconSize_), leading_, colors.text, iconSize_);
        x += iconSize_ + 8;
    }
    if (!text().isEmpty()) {
        painter.setFont(font);
        painter.setPen(colors.text);
        QFont drawn = font;
        // The underline goes on a copy of the font. It does not change the text's advance, so the
        // widths measured with the plain font still hold.
        if (variant_ == ButtonVariant::link && hovered_) {
            drawn.setUnderline(true);
            painter.setFont(drawn);
        }
        // Takes the label's full width or what is left before the right padding, whichever is
        // less; in the second case the text is elided. The extra 0.5 keeps rounding from eliding a
        // label that just fits.
        const qreal textWidth = std::min(metrics.horizontalAdvance(text()), width() - x - horizontalPadding());
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, textWidth + 0.5);
        painter.drawText(QRectF(x, 0, textWidth + 1, QWidget::height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        x += textWidth + 8;
    }
    if (!trailing_.isEmpty()) {
        paintIcon(painter, QRectF(x, centreY - iconSize_ / 2, iconSize_, iconSize_), trailing_, colors.text, iconSize_);
    }
}

void Button::enterEvent(QEnterEvent* event) {
    // Set without asking whether the button is enabled. colors() makes that test at each paint, so
    // a button enabled under a resting pointer can show its hover colours without a new enter
    // event.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Button::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}


}  // namespace platform::ui
