/*
 * Builds a framed column of pressable rows. ItemGroup owns the column and creates an ItemGroupItem
 * for each title, while the item tracks hover and press itself and calls its action on a completed
 * click or a confirming key. Both take their measurements from itemGroupStyle(), which derives the
 * corner radii from the theme.
 */
#include "platform/ui/item_group.h"

#include "platform/ui/surface.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

ItemGroupStyle itemGroupStyle(const Theme& theme) {
    ItemGroupStyle style;
    style.radius = theme.metrics.radius;
    // Items are slightly less round than the frame: a theme radius of 8 gives 6, and a radius of 1
    // gives 0 rather than a negative value.
    style.itemRadius = std::max<qreal>(theme.metrics.radius - 2, 0);
    return style;
}

ItemGroupItem::ItemGroupItem(QWidget* title, std::function<void()> onPress, QWidget* parent)
    : Themed<QWidget>(parent), title_(title), onPress_(std::move(onPress)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(itemGroupStyle(theme()).itemPadding);
    row->setSpacing(0);
    row->addWidget(title_);
    setAttribute(Qt::WA_Hover);
    // Disabling the item makes Qt withhold mouse and key input, and paintEvent() then skips the
    // highlight.
    setEnabled(bool(onPress_));
    setCursor(onPress_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(onPress_ ? Qt::StrongFocus : Qt::NoFocus);
}

void ItemGroupItem::paintEvent(QPaintEvent*) {
    if (!isEnabled() || !(hovered_ || pressed_)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().colors.accent);
    const qreal radius = itemGroupStyle(theme()).itemRadius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void ItemGroupItem::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ItemGroupItem::leaveEvent(QEvent* event) {
    hovered_ = false;
    // Forgetting the press here means a release after the leave does nothing.
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ItemGroupItem::mousePressEvent(QMouseEvent* event) {
    if (!onPress_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

void ItemGroupItem::mouseReleaseEvent(QMouseEvent* event) {
    if (!onPress_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    // The action runs last, after the pressed state is cleared, and needs the release to fall
    // inside the item, so dragging off before letting go cancels the click.
    if (wasPressed && rect().contains(event->position().toPoint())) onPress_();
}

void ItemGroupItem::keyPressEvent(QKeyEvent* event) {
    // Keys act on the press itself and do not touch pressed_.
    if (onPress_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        onPress_();
        return;
    }
    QWidget::keyPressEvent(event);
}

ItemGroup::ItemGroup(QWidget* parent) : Themed<QWidget>(parent) {
    column_ = new QVBoxLayout(this);
    const ItemGroupStyle style = itemGroupStyle(theme());
    const int padding = qRound(style.padding);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(qRound(style.spacing));
}

ItemGroupItem* ItemGroup::addItem(QWidget* title, std::function<void()> onPress) {
    auto* item = new ItemGroupItem(title, std::move(onPress), this);
    column_->addWidget(item);
    items_.push_back(item);
    return item;
}

void ItemGroup::clear() {
    // Deleting an item also deletes its title, which the row layout made its child, and takes the
    // item out of the column.
    for (auto* item : items_) delete item;
    items_.clear();
}

void ItemGroup::themeChanged() {
    const ItemGroupStyle style = itemGroupStyle(theme());
    const int padding = qRound(style.padding);
    column_->setContentsMargins(padding, padding, padding, padding);
    Themed<QWidget>::themeChanged();
}

void ItemGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Theme& theme = this->theme();
    paintSurface(painter, QRectF(rect()), theme.colors.popover, theme.colors.border, theme.metrics.borderWidth,
                 itemGroupStyle(theme).radius);
}

}  // namespace platform::ui
