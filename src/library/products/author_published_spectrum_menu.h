#pragma once

#include "library/products/published_items.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::state {
class Container;
}

// The menu of one published spectrum: a bottom sheet
// ("AuthorPublishedSpectrumMenu") of grouped entries. Every entry first
// closes the menu, then acts only while the tab that opened it is there.
namespace library::products {

// One entry as the menu shows it.
struct PublishedMenuEntry {
    QString group;
    QString title;
    QString subtitle;
    QString icon;
    QColor iconColor;
    bool enabled = true;
    QString tooltip;
    // Run with the tab after the menu closed; none: the entry does nothing.
    std::function<void(QWidget* tab)> action;
};

// The entries for the item, in the menu's order, from flags fixed when the
// menu opens.
[[nodiscard]] std::vector<PublishedMenuEntry> publishedMenuEntries(platform::state::Container& container,
                                                                   const ItemPtr& item);

// The sheet's content for the entries; `choose` gets the entry pressed.
[[nodiscard]] QWidget* buildPublishedMenu(const std::vector<PublishedMenuEntry>& entries,
                                          std::function<void(const PublishedMenuEntry&)> choose);

QCoro::Task<> openAuthorPublishedSpectrumMenu(QWidget* tab, platform::state::Container& container, ItemPtr item);

}  // namespace library::products
