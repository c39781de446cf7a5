/*
 * Stacks a title, description, content and footer in one column and paints the card surface behind
 * them. Setters for texts and widgets change the column, while those for radius, colours and
 * shadow store a value and request a repaint. Theme colours are read at paint time, and a stored
 * colour replaces them only while it is valid.
 */
#include "platform/ui/card.h"

#include "platform/ui/label.h"
#include "platform/ui/surface.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace platform::ui {

Card::Card(QWidget* parent) : Themed<QWidget>(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 24, 24, 24);
    layout_->setSpacing(6);
    title_ = new Label(QString(), TextRole::titleMedium, ColorRole::cardForeground, this);
    title_->setWordWrap(true);
    description_ = new Label(QString(), TextRole::bodyMedium, ColorRole::mutedForeground, this);
    description_->setWordWrap(true);
    layout_->addWidget(title_);
    layout_->addWidget(description_);
    // Both labels start hidden, so an empty one takes no room in the column; the setters show each
    // once it has text.
    title_->hide();
    description_->hide();
}

void Card::setTitle(const QString& title) {
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
}

void Card::setDescription(const QString& description) {
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

void Card::setContent(QWidget* content) {
    // Passing the current widget again must stop here, or it would be deleted and then laid out.
    if (content_ == content) return;
    delete content_;
    content_ = content;
    relayout();
}

void Card::setFooter(QWidget* footer) {
    if (footer_ == footer) return;
    delete footer_;
    footer_ = footer;
    relayout();
}

// Takes both widgets out before adding them back, so the content ends up above the footer even
// when the footer was set first.
void Card::relayout() {
    if (content_) layout_->removeWidget(content_);
    if (footer_) layout_->removeWidget(footer_);
    if (content_) {
        layout_->addWidget(content_);
        content_->show();
    }
    if (footer_) {
        layout_->addWidget(footer_);
        footer_->show();
    }
}

void Card::setPadding(const QMargins& padding) { layout_->setContentsMargins(padding); }

void Card::setSpacing(int spacing) { layout_->setSpacing(spacing); }

void Card::setRadius(qreal radius) {
    radius_ = radius;
    update();
}

void Card::setFill(const QColor& fill) {
    fill_ = fill;
    update();
}

void Card::setBorderColor(const QColor& border) {
    border_ = border;
    update();
}

void Card::setShadow(bool shadow) {
    shadow_ = shadow;
    update();
}

void Card::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = theme.metrics.borderWidth;
    QRectF box(rect());
    if (shadow_) {
        // A soft shadow inside the widget's own area: a few widening rings.
        box.adjust(6, 2, -6, -10);
        // Runs from the outermost ring inward. At i = 6 the ring grows the shrunken box exactly
        // back to the widget's edges; alpha rises from 0.012 there to 0.072 at i = 1.
        for (int i = 6; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(theme.colors.foreground, 0.012 * (7 - i)));
            painter.drawRoundedRect(box.adjusted(-i, -i + 4, i, i + 4), radius_ + i, radius_ + i);
        }
    }
    paintSurface(painter, box, fill_.isValid() ? fill_ : theme.colors.card, border_.isValid() ? border_ : theme.colors.border,
                 width, radius_);
}

}  // namespace platform::ui
