#pragma once

#include "platform/ui/themed.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace platform::ui {

// The look of a menu-like group of pressable items.
struct ItemGroupStyle {
    qreal padding = 4;                     // between the frame and the items
    QMargins itemPadding{12, 8, 12, 8};    // around each item's title
    qreal radius = 8;
    qreal itemRadius = 6;
    qreal spacing = 2;                     // between items

    // What the frame and an item's padding take of the group's width.
    [[nodiscard]] qreal horizontalInset() const { return 2 * padding + itemPadding.left() + itemPadding.right(); }
};

[[nodiscard]] ItemGroupStyle itemGroupStyle(const Theme& theme);

// One item of an ItemGroup: a title view that is pressed as a whole. An item
// without a press action is disabled and drawn muted.
class ItemGroupItem : public Themed<QWidget> {
    Q_OBJECT

public:
    ItemGroupItem(QWidget* title, std::function<void()> onPress, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* title() const { return title_; }
    [[nodiscard]] bool isPressable() const { return bool(onPress_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* title_;
    std::function<void()> onPress_;
    bool hovered_ = false;
    bool pressed_ = false;
};

// A menu-like group: a framed column of items, each one pressable item.
class ItemGroup : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit ItemGroup(QWidget* parent = nullptr);

    // The group takes ownership of `title`.
    ItemGroupItem* addItem(QWidget* title, std::function<void()> onPress);
    void clear();
    [[nodiscard]] int count() const { return int(items_.size()); }
    [[nodiscard]] ItemGroupItem* itemAt(int index) const { return items_[std::size_t(index)]; }

protected:
    void themeChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
    std::vector<ItemGroupItem*> items_;
};

}  // namespace platform::ui
