#pragma once

#include "protocol/text_map.h"

#include <memory>
#include <optional>
#include <vector>

// What a record's deepCopy does with each field that holds records: every
// nested record becomes its own deep copy and every list a new list, so the
// copy shares no object with its source. Fields of other kinds are values
// and are copied as they are.
namespace protocol::models {

template <class R>
[[nodiscard]] std::shared_ptr<const R> deepCopyOf(const std::shared_ptr<const R>& record) {
    return record ? record->deepCopy() : nullptr;
}

template <class R>
[[nodiscard]] std::vector<std::shared_ptr<const R>> deepCopyOf(const std::vector<std::shared_ptr<const R>>& list) {
    std::vector<std::shared_ptr<const R>> copy;
    copy.reserve(list.size());
    for (const auto& record : list) copy.push_back(deepCopyOf(record));
    return copy;
}

template <class R>
[[nodiscard]] std::optional<std::vector<std::shared_ptr<const R>>> deepCopyOf(
    const std::optional<std::vector<std::shared_ptr<const R>>>& list) {
    if (!list) return std::nullopt;
    return deepCopyOf(*list);
}

template <class R>
[[nodiscard]] TextMap<std::shared_ptr<const R>> deepCopyOf(const TextMap<std::shared_ptr<const R>>& map) {
    TextMap<std::shared_ptr<const R>> copy;
    copy.entries.reserve(map.entries.size());
    for (const auto& [key, record] : map.entries) copy.entries.emplace_back(key, deepCopyOf(record));
    return copy;
}

}  // namespace protocol::models
