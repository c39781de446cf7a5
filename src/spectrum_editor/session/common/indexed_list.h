#pragma once

#include "spectrum_editor/session/common/shared_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace editor {

// An immutable list with a lookup by key kept beside it, both shared by
// every copy. The lookup is a flat array of (key, position) sorted by key and
// then position, so the first item with a key is found by binary search,
// and the list operations of an edit carry it along instead of building it
// again: replacing an item by one with the same key shares it, appending
// copies it with one entry more. `Traits` gives `Key` and `keyOf(item)`.
template <class T, class Traits>
class IndexedList {
public:
    using Key = typename Traits::Key;

    IndexedList() : items_(emptyItems()), index_(emptyIndex()) {}
    explicit IndexedList(std::vector<T> items) {
        auto index = std::make_shared<std::vector<Entry>>();
        index->reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            index->push_back({Traits::keyOf(items[i]), static_cast<std::uint32_t>(i)});
        std::sort(index->begin(), index->end());
        duplicates_ = hasAdjacentEqualKeys(*index);
        items_ = std::make_shared<const std::vector<T>>(std::move(items));
        index_ = std::move(index);
    }

    [[nodiscard]] std::size_t size() const { return items_->size(); }
    [[nodiscard]] bool empty() const { return items_->empty(); }
    [[nodiscard]] const T& operator[](std::size_t i) const { return (*items_)[i]; }
    [[nodiscard]] auto begin() const { return items_->begin(); }
    [[nodiscard]] auto end() const { return items_->end(); }
    [[nodiscard]] const std::vector<T>& vector() const { return *items_; }
    // The items as a plain shared list (no copy).
    [[nodiscard]] SharedList<T> items() const { return SharedList<T>(items_); }

    // The position of the first item with the key.
    [[nodiscard]] std::optional<std::size_t> indexOf(const Key& key) const {
        const auto at = lowerBound(*index_, key);
        if (at == index_->end() || !(at->key == key)) return std::nullopt;
        return at->position;
    }
    [[nodiscard]] const T* find(const Key& key) const {
        const auto at = indexOf(key);
        return at ? &(*items_)[*at] : nullptr;
    }
    [[nodiscard]] bool contains(const Key& key) const { return indexOf(key).has_value(); }
    // Two items share a key.
    [[nodiscard]] bool hasDuplicateKeys() const { return duplicates_; }

    // The item at `i` replaced; the lookup is shared when the key stays.
    [[nodiscard]] IndexedList replacedAt(std::size_t i, T item) const {
        auto items = std::make_shared<std::vector<T>>(*items_);
        const Key oldKey = Traits::keyOf((*items)[i]);
        const Key newKey = Traits::keyOf(item);
        (*items)[i] = std::move(item);
        IndexedList result(std::move(items), index_, duplicates_);
        if (!(oldKey == newKey)) {
            auto index = std::make_shared<std::vector<Entry>>(*index_);
            index->erase(std::lower_bound(index->begin(), index->end(), Entry{oldKey, static_cast<std::uint32_t>(i)}));
            const Entry entry{newKey, static_cast<std::uint32_t>(i)};
            index->insert(std::lower_bound(index->begin(), index->end(), entry), entry);
            result.duplicates_ = hasAdjacentEqualKeys(*index);
            result.index_ = std::move(index);
        }
        return result;
    }

    // Several items replaced by items of the same keys, with one copy; the
    // lookup is shared.
    [[nodiscard]] IndexedList replacedSameKeys(const std::vector<std::pair<std::size_t, T>>& replacements) const {
        if (replacements.empty()) return *this;
        auto items = std::make_shared<std::vector<T>>(*items_);
        for (const auto& [i, item] : replacements) (*items)[i] = item;
        return IndexedList(std::move(items), index_, duplicates_);
    }

    // Replacements by items of the same keys and items appended, with one
    // copy of the items (and of the lookup only when something is appended).
    [[nodiscard]] IndexedList edited(const std::vector<std::pair<std::size_t, T>>& replacements,
                                     const std::vector<T>& appends) const {
        if (appends.empty()) return replacedSameKeys(replacements);
        auto items = std::make_shared<std::vector<T>>();
        items->reserve(items_->size() + appends.size());
        items->assign(items_->begin(), items_->end());
        for (const auto& [i, item] : replacements) (*items)[i] = item;
        auto index = std::make_shared<std::vector<Entry>>(*index_);
        bool duplicates = duplicates_;
        for (const auto& item : appends) {
            const Entry entry{Traits::keyOf(item), static_cast<std::uint32_t>(items->size())};
            const auto at = std::lower_bound(index->begin(), index->end(), entry);
            duplicates = duplicates || (at != index->begin() && std::prev(at)->key == entry.key) ||
                         (at != index->end() && at->key == entry.key);
            index->insert(at, entry);
            items->push_back(item);
        }
        return IndexedList(std::move(items), std::move(index), duplicates);
    }

    [[nodiscard]] IndexedList appended(T item) const {
        const Entry entry{Traits::keyOf(item), static_cast<std::uint32_t>(items_->size())};
        auto items = std::make_shared<std::vector<T>>();
        items->reserve(items_->size() + 1);
        items->assign(items_->begin(), items_->end());
        items->push_back(std::move(item));
        auto index = std::make_shared<std::vector<Entry>>();
        index->reserve(index_->size() + 1);
        const auto at = std::lower_bound(index_->begin(), index_->end(), entry);
        const bool duplicate = duplicates_ || (at != index_->begin() && std::prev(at)->key == entry.key) ||
                               (at != index_->end() && at->key == entry.key);
        index->assign(index_->begin(), at);
        index->push_back(entry);
        index->insert(index->end(), at, index_->end());
        return IndexedList(std::move(items), std::move(index), duplicate);
    }

    // The first item with the item's key replaced by it, else the item
    // appended.
    [[nodiscard]] IndexedList replacedOrAppended(T item) const {
        if (const auto at = indexOf(Traits::keyOf(item))) return replacedAt(*at, std::move(item));
        return appended(std::move(item));
    }

    // The very same list.
    [[nodiscard]] bool sameAs(const IndexedList& other) const { return items_ == other.items_; }

private:
    struct Entry {
        Key key;
        std::uint32_t position;
        friend bool operator<(const Entry& a, const Entry& b) {
            if (a.key < b.key) return true;
            if (b.key < a.key) return false;
            return a.position < b.position;
        }
    };

    IndexedList(std::shared_ptr<const std::vector<T>> items, std::shared_ptr<const std::vector<Entry>> index,
                bool duplicates)
        : items_(std::move(items)), index_(std::move(index)), duplicates_(duplicates) {}

    static auto lowerBound(const std::vector<Entry>& index, const Key& key) {
        return std::lower_bound(index.begin(), index.end(), key,
                                [](const Entry& entry, const Key& k) { return entry.key < k; });
    }
    static bool hasAdjacentEqualKeys(const std::vector<Entry>& index) {
        for (std::size_t i = 1; i < index.size(); ++i)
            if (index[i - 1].key == index[i].key) return true;
        return false;
    }
    static const std::shared_ptr<const std::vector<T>>& emptyItems() {
        static const auto empty = std::make_shared<const std::vector<T>>();
        return empty;
    }
    static const std::shared_ptr<const std::vector<Entry>>& emptyIndex() {
        static const auto empty = std::make_shared<const std::vector<Entry>>();
        return empty;
    }

    std::shared_ptr<const std::vector<T>> items_;
    std::shared_ptr<const std::vector<Entry>> index_;
    bool duplicates_ = false;
};

}  // namespace editor
