#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>

namespace platform::math {

// Least-recently-used cache bounded by a total cost (1 per entry for a count
// bound, bytes for a memory bound). An entry costlier than the bound is not kept.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t maxCost) : maxCost_(maxCost) {}

    // Marks the entry as used most recently. The pointer lives until the next insert or clear.
    [[nodiscard]] const Value* find(const Key& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return nullptr;
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->value;
    }

    void insert(const Key& key, Value value, std::size_t cost = 1) {
        if (const auto found = entries_.find(key); found != entries_.end()) {
            cost_ -= found->second->cost;
            order_.erase(found->second);
            entries_.erase(found);
        }
        if (cost > maxCost_) return;
        order_.push_front(Entry{key, std::move(value), cost});
        entries_.emplace(key, order_.begin());
        cost_ += cost;
        while (cost_ > maxCost_) {
            cost_ -= order_.back().cost;
            entries_.erase(order_.back().key);
            order_.pop_back();
        }
    }

    void clear() {
        entries_.clear();
        order_.clear();
        cost_ = 0;
    }

    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] std::size_t cost() const { return cost_; }
    [[nodiscard]] std::size_t maxCost() const { return maxCost_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };

    std::size_t maxCost_;
    std::size_t cost_ = 0;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> entries_;
};

}  // namespace platform::math
