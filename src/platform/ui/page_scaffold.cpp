/*
 * Lays out and paints a page and the header bar on top of it. The header is a row of leading
 * widgets, a title that takes the spare width, and trailing widgets; the page is a column with the
 * header first and a stretching body below. Replacing a title view, a header or the content
 * deletes the old widget, which also takes it out of its layout. Colours are read from the theme
 * at paint time, so a new style needs no more than a repaint.
 */
#include "platform/ui/page_scaffold.h"

#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

PageHeader::PageHeader(const QString& title, QWidget* parent) : Themed<QWidget>(parent) {
    row_ = new QHBoxLayout(this);
    leading_ = new QHBoxLayout;
    trailing_ = new QHBoxLayout;
    leading_->setContentsMargins(0, 0, 0, 0);
    trailing_->setContentsMargins(0, 0, 0, 0);
    title_ = new Label(title, TextRole::titleMedium, ColorRole::foreground, this);
    title_->setMaxLines(2);
    title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The title takes its own height and sits centred on the row, so it lines
    // up with a back arrow at every scale, also in a header taller than both.
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row_->addLayout(leading_);
    row_->addWidget(title_, 1, Qt::AlignVCenter);
    row_->addLayout(trailing_);
    // The height follows the layout's size hint, held between the style's minimum and maximum, so
    // a page's spare height goes to its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because it writes to all three layouts, which must exist by then.
    setHeaderStyle(style_);
}

void PageHeader::setTitle(const QString& title) { title_->setText(title); }

// Null deletes the current view and brings the label back. The early return matters: without it,
// setting the same view again would delete it and then insert it.
void PageHeader::setTitleWidget(QWidget* title) {
    if (titleWidget_ == title) return;
    delete titleWidget_;
    titleWidget_ = title;
    if (title) {
        // Slot 1 lies between the leading layout and the label; the label is hidden below and then
        // takes no room.
        row_->insertWidget(1, title, 1, Qt::AlignVCenter);
        title->show();
    }
    title_->setVisible(!titleWidget_);
}

void PageHeader::addLeading(QWidget* widget) {
    leading_->addWidget(widget);
    widget->show();
}

void PageHeader::addTrailing(QWidget* widget) {
    trailing_->addWidget(widget);
    widget->show();
}

void PageHeader::setHeaderStyle(const HeaderStyle& style) {
    style_ = style;
    row_->setContentsMargins(style.padding);
    row_->setSpacing(style.titleSpacing);
    leading_->setSpacing(style.actionSpacing);
    trailing_->setSpacing(style.actionSpacing);
    setMinimumHeight(style.minHeight);
    setMaximumHeight(style.maxHeight);
    update();
}

void PageHeader::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (style_.drawFill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style_.fill.isValid() ? style_.fill : theme.colors.background);
        painter.drawRoundedRect(QRectF(rect()), style_.radius, style_.radius);
    }
    if (style_.drawBorder) {
        const qreal width = theme.metrics.borderWidth;
        painter.setPen(QPen(style_.border.isValid() ? style_.border : theme.colors.border, width));
        // Half a line width above the bottom edge, so the whole stroke stays inside: at height 56
        // and width 1 it runs at 55.5 and covers 55 to 56.
        painter.drawLine(QPointF(0, height() - width / 2), QPointF(this->width(), height() - width / 2));
    }
}

PageScaffold::PageScaffold(QWidget* parent) : Themed<QWidget>(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The body has its own layout so that the content padding insets the content alone and the
    // header still spans the full width.
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(body_, 1);
}

void PageScaffold::setHeader(PageHeader* header) {
    if (header_ == header) return;
    delete header_;
    header_ = header;
    if (header) {
        column_->insertWidget(0, header);
        header->show();
    }
}

void PageScaffold::setContent(QWidget* content) {
    if (content_ == content) return;
    delete content_;
    content_ = content;
    if (content) {
        body_->addWidget(content);
        content->show();
    }
}

void PageScaffold::setContentPadding(const QMargins& padding) { body_->setContentsMargins(padding); }

void PageScaffold::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.background);
}

}  // namespace platform::ui
