#pragma once

#include "library/state/spectrum_list_functions.h"
#include "protocol/models/spectrum.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace platform::state {
class Container;
}

// The published side of the author's index: its items in readers' order,
// what the menu of one offers, and saving that order.
namespace library::products {

namespace models = protocol::models;
using ItemPtr = models::Ptr<models::AuthorSpectrumIndexItem>;

// The published items by displayOrder (absent as 0), equal orders in the
// server's order.
[[nodiscard]] std::vector<ItemPtr> publishedItemsOf(const models::AuthorSpectrumIndex& index);

// What the menu of one item offers, decided once when it opens.
struct PublishedMenuFlags {
    bool hasProduct = false;
    bool showsModerationEntry = false;
    bool isRejected = false;
    // An absent status counts as correctable.
    bool canCorrect = false;
    bool isDemo = false;
    bool hasSpectrum = false;
};
[[nodiscard]] PublishedMenuFlags publishedMenuFlags(const models::AuthorSpectrumIndexItem& item);

inline constexpr auto kPublishedOrderConflict = "已发布列表已更新，请重新调整顺序";

// The products and analytics products that show what is published.
void invalidatePublishedDependants(platform::state::Container& container);
// True once the index is reloaded and published as its new value.
[[nodiscard]] QCoro::Task<bool> reloadAuthorSpectrumIndex(platform::state::Container& container);
// Saves the order; never throws. Success answers after the reloaded index;
// a stale list reloads the index before answering conflict.
[[nodiscard]] QCoro::Task<state::PublishedSpectrumReorderResult> savePublishedOrder(
    platform::state::Container& container, std::vector<std::int64_t> orderedProductIds);

}  // namespace library::products
