/*
 * A single-line input: a frameless line edit between two optional icons, inside a box that the
 * field paints itself. The edit does the typing and its signals are passed on as the field's own,
 * while an event filter repaints the box when focus comes or goes. paintFieldBox() is a free
 * function, so other inputs can draw the same box.
 */
#include "platform/ui/text_field.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace platform::ui {

TextField::TextField(QWidget* parent) : Themed<QWidget>(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    leading_ = new IconView(QString(), 16, this);
    trailing_ = new IconView(QString(), 16, this);
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field paints its own box; the edit stays transparent inside it.
    edit_->setAutoFillBackground(false);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(leading_);
    row->addWidget(edit_, 1);
    row->addWidget(trailing_);
    // Hidden widgets take no room in the layout, so without icons the text uses the full width
    // between the margins.
    leading_->hide();
    trailing_->hide();
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // QLineEdit sends this for text set from code as well as for typing.
    connect(edit_, &QLineEdit::textChanged, this, &TextField::textChanged);
    connect(edit_, &QLineEdit::returnPressed, this, &TextField::returnPressed);
    // Colours the edit and both icons, so all three must exist by now.
    themeChanged();
}

void TextField::setLeadingIcon(const QString& icon) {
    leading_->setName(icon);
    // An empty name hides the icon and gives its space back to the text.
    leading_->setVisible(!icon.isEmpty());
}

void TextField::setTrailingIcon(const QString& icon) {
    trailing_->setName(icon);
    trailing_->setVisible(!icon.isEmpty());
}

void TextField::setError(bool error) {
    error_ = error;
    update();
}

// The vertical policy is Fixed, so layouts hold the field at this height from the theme.
QSize TextField::sizeHint() const { return {240, qRound(theme().metrics.controlHeight)}; }

QSize TextField::minimumSizeHint() const { return {80, qRound(theme().metrics.controlHeight)}; }

void TextField::themeChanged() {
    const Theme& theme = this->theme();
    edit_->setFont(theme.font(theme.text.bodyMedium));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, theme.colors.foreground);
    palette.setColor(QPalette::PlaceholderText, theme.colors.mutedForeground);
    palette.setColor(QPalette::Highlight, withOpacity(theme.colors.primary, 0.35));
    palette.setColor(QPalette::HighlightedText, theme.colors.foreground);
    edit_->setPalette(palette);
    leading_->setColor(theme.colors.mutedForeground);
    trailing_->setColor(theme.colors.mutedForeground);
    Themed<QWidget>::themeChanged();
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the event still reaches the edit through the base class's answer.
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return Themed<QWidget>::eventFilter(watched, event);
}

void paintFieldBox(QPainter& painter, const QRectF& rect, const Theme& theme, bool focused, bool error) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = theme.metrics.borderWidth;
    // Half the border width on each side keeps the stroke inside rect: 0.5 px for a border of 1.
    const QRectF box = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(error ? theme.colors.destructive : theme.colors.input, width));
    // In a dark theme the fill is a 30 % tint over whatever lies behind; in a light one it is the
    // plain background colour.
    painter.setBrush(theme.isDark() ? withOpacity(theme.colors.input, 0.3) : theme.colors.background);
    painter.drawRoundedRect(box, theme.metrics.radius, theme.metrics.radius);
    if (focused) {
        // The ring's colour travels in the theme, so an error swaps it in a copy and leaves the
        // caller's theme as it is.
        Theme ring = theme;
        if (error) ring.colors.ring = theme.colors.destructive;
        paintFocusRing(painter, rect, theme.metrics.radius, ring);
    }
    painter.restore();
}

void TextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fades the box and its ring only; the edit and the icons are child widgets and paint
    // themselves.
    if (!isEnabled()) painter.setOpacity(0.5);
    paintFieldBox(painter, QRectF(rect()), theme(), edit_->hasFocus(), error_);
}

}  // namespace platform::ui
