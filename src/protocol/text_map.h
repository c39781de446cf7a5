#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace protocol {

// A decoded map from text to V, in the order of the JSON object it came from
// (the wire's maps are ordered, and their key order is part of their JSON
// text).
template <class V>
struct TextMap {
    std::vector<std::pair<QString, V>> entries;

    [[nodiscard]] const V* find(const QString& key) const {
        for (const auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    [[nodiscard]] std::size_t size() const { return entries.size(); }
    [[nodiscard]] bool empty() const { return entries.empty(); }
    [[nodiscard]] auto begin() const { return entries.begin(); }
    [[nodiscard]] auto end() const { return entries.end(); }
};

}  // namespace protocol
