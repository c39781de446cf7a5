#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace editor {

// An immutable list shared by every copy: copying one copies a pointer, and
// a change builds a new list. What snapshots and states hold their lists in,
// so that a history step shares every list it did not change.
template <class T>
class SharedList {
public:
    SharedList() : items_(emptyItems()) {}
    SharedList(std::vector<T> items)  // NOLINT(google-explicit-constructor): a list is a list
        : items_(items.empty() ? emptyItems() : std::make_shared<const std::vector<T>>(std::move(items))) {}
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}
    explicit SharedList(std::shared_ptr<const std::vector<T>> items)
        : items_(items ? std::move(items) : emptyItems()) {}

    [[nodiscard]] std::size_t size() const { return items_->size(); }
    [[nodiscard]] bool empty() const { return items_->empty(); }
    [[nodiscard]] const T& operator[](std::size_t i) const { return (*items_)[i]; }
    [[nodiscard]] auto begin() const { return items_->begin(); }
    [[nodiscard]] auto end() const { return items_->end(); }
    [[nodiscard]] const std::vector<T>& vector() const { return *items_; }

    // What keeps the items alive: pointers that alias it (see MindMapIndex)
    // keep the items alive without owning each item.
    [[nodiscard]] const std::shared_ptr<const std::vector<T>>& owner() const { return items_; }

    // The very same list (not merely equal items).
    [[nodiscard]] bool sameAs(const SharedList& other) const { return items_ == other.items_; }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        return a.items_ == b.items_ || *a.items_ == *b.items_;
    }

private:
    static const std::shared_ptr<const std::vector<T>>& emptyItems() {
        static const auto empty = std::make_shared<const std::vector<T>>();
        return empty;
    }

    std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace editor
