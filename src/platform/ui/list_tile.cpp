/*
 * Builds a list row from a horizontal layout whose stretching middle column stacks the title over
 * the subtitle, with optional widgets on either side. Custom widgets go through one shared slot
 * routine, while the built-in labels stay in the column and are merely hidden. Mouse and key
 * handlers keep the hover and press state that painting reads, and they emit the click only while
 * the tile is clickable.
 */
#include "platform/ui/list_tile.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

ListTile::ListTile(const QString& title, const QString& subtitle, QWidget* parent) : Themed<QWidget>(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 10, 16, 10);
    row_->setSpacing(12);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(2);
    texts_->setContentsMargins(0, 0, 0, 0);
    title_ = new Label(title, TextRole::label, ColorRole::foreground, this);
    subtitle_ = new Label(subtitle, TextRole::bodySmall, ColorRole::mutedForeground, this);
    title_->setWordWrap(true);
    subtitle_->setWordWrap(true);
    subtitle_->setVisible(!subtitle.isEmpty());
    texts_->addWidget(title_);
    texts_->addWidget(subtitle_);
    row_->addLayout(texts_, 1);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(48);
    enableFocusRing([this] { return FocusRingShape{QRectF(rect()), this->theme().metrics.radius}; });
}

void ListTile::setTitle(const QString& title) { title_->setText(title); }

// The text is stored even while a custom subtitle widget hides the label, so it can reappear once
// that widget is removed.
void ListTile::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty() && !subtitleWidget_);
}

// Setting the widget a slot already holds must return early, or the delete would destroy the very
// widget about to be inserted. A null widget just empties the slot. Inserting into the layout
// reparents the widget to the tile, which then owns it.
void ListTile::replace(QWidget*& slot, QWidget* widget, QBoxLayout* layout, int index) {
    if (slot == widget) return;
    delete slot;
    slot = widget;
    if (!widget) return;
    layout->insertWidget(index, widget);
    widget->show();
}

void ListTile::setTitleWidget(QWidget* title) {
    replace(titleWidget_, title, texts_, 0);
    title_->setVisible(!titleWidget_);
}

void ListTile::setSubtitleWidget(QWidget* subtitle) {
    replace(subtitleWidget_, subtitle, texts_, texts_->count());
    subtitle_->setVisible(!subtitleWidget_ && !subtitle_->text().isEmpty());
}

void ListTile::setLeading(QWidget* leading) { replace(leading_, leading, row_, 0); }

void ListTile::setTrailing(QWidget* trailing) { replace(trailing_, trailing, row_, row_->count()); }

void ListTile::setClickable(bool clickable) {
    clickable_ = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void ListTile::setPadding(const QMargins& padding) { row_->setContentsMargins(padding); }

// Only the title changes colour, since the subtitle is muted from the start.
void ListTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        const bool enabled = isEnabled();
        title_->setColorRole(enabled ? ColorRole::foreground : ColorRole::mutedForeground);
    }
    Themed<QWidget>::changeEvent(event);
}

void ListTile::paintEvent(QPaintEvent*) {
    if (!clickable_ || !isEnabled() || !(hovered_ || pressed_)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().colors.accent);
    painter.drawRoundedRect(QRectF(rect()), theme().metrics.radius, theme().metrics.radius);
}

void ListTile::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

// Dropping the press here means a later release emits nothing.
void ListTile::leaveEvent(QEvent* event) {
    hovered_ = false;
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

// The base handler ignores the event, so a tile that isn't clickable lets the press travel on to
// its parent.
void ListTile::mousePressEvent(QMouseEvent* event) {
    if (!clickable_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

// A click needs both press and release inside the tile: on one 300 wide, a release at x = 310 only
// clears the shading.
void ListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (!clickable_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint())) emit clicked();
}

// Unhandled keys go to the base class and so on to the parents, which lets Escape reach an
// enclosing modal route.
void ListTile::keyPressEvent(QKeyEvent* event) {
    if (clickable_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace platform::ui
