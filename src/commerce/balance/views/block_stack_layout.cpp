/*
 * Lays out a column of items from one shared measure: heightOf() gives an item's height both to
 * the sums behind the size hints and to setGeometry(), so the asked height and the drawn height
 * agree. The sums are kept in totals_ until invalidate() drops them. Items belong to the layout
 * until takeAt() hands them out.
 */
#include "commerce/balance/views/block_stack_layout.h"

#include <QWidget>

#include <algorithm>

namespace commerce::balance {

namespace {

// An item's height in the stack: what it asks for, never below what it needs.
int heightOf(const QLayoutItem& item) { return std::max(item.sizeHint().height(), item.minimumSize().height()); }

}  // namespace

BlockStackLayout::BlockStackLayout(QWidget* parent) : QLayout(parent) {
    // Neither totals() nor setGeometry() counts margins or spacing, so both stay 0.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

BlockStackLayout::~BlockStackLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void BlockStackLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* BlockStackLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* BlockStackLayout::takeAt(int index) {
    // The null for an index past the end is also what stops the destructor's loop.
    if (index < 0 || index >= items_.size()) return nullptr;
    invalidate();
    return items_.takeAt(index);
}

void BlockStackLayout::invalidate() {
    totals_.reset();
    QLayout::invalidate();
}

const BlockStackLayout::Totals& BlockStackLayout::totals() const {
    if (!totals_) {
        Totals sum;
        for (const auto* item : items_) {
            // Hidden items take no room here or in setGeometry(): heights 40, hidden and 60 sum to
            // 100, and the last item starts 40 below the top.
            if (item->isEmpty()) continue;
            const int height = heightOf(*item);
            sum.hint = {std::max(sum.hint.width(), item->sizeHint().width()), sum.hint.height() + height};
            sum.minimum = {std::max(sum.minimum.width(), item->minimumSize().width()), sum.minimum.height() + height};
        }
        totals_ = sum;
    }
    return *totals_;
}

QSize BlockStackLayout::sizeHint() const { return totals().hint; }

QSize BlockStackLayout::minimumSize() const { return totals().minimum; }

void BlockStackLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    int top = rect.top();
    for (auto* item : items_) {
        if (item->isEmpty()) continue;
        const int height = heightOf(*item);
        item->setGeometry(QRect(rect.left(), top, rect.width(), height));
        top += height;
    }
}

}  // namespace commerce::balance
