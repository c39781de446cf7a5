/*
 * Builds, searches and merges arrays of id pairs. Lookup and merge rely on strictly ascending keys
 * without repeats: of() sets up that order pair by pair, and merged() keeps it while walking two
 * arrays side by side.
 */
#include "spectrum_editor/session/common/id_map.h"

#include <algorithm>

namespace editor {

using protocol::Uuid;

namespace {

bool keyLess(const std::pair<Uuid, Uuid>& entry, const Uuid& key) { return entry.first < key; }

}  // namespace

IdMap::IdMap() {
    // Default-made maps share one empty array, so entries_ can be read without a null check.
    static const auto empty = std::make_shared<const Entries>();
    entries_ = empty;
}

IdMap IdMap::of(const std::vector<std::pair<Uuid, Uuid>>& entries) {
    if (entries.empty()) return {};
    Entries sorted;
    // A key given twice keeps its last value.
    for (const auto& entry : entries) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), entry.first, keyLess);
        if (at != sorted.end() && at->first == entry.first)
            at->second = entry.second;
        else
            sorted.insert(at, entry);
    }
    return IdMap(std::make_shared<const Entries>(std::move(sorted)));
}

std::optional<Uuid> IdMap::value(const Uuid& key) const {
    const auto at = std::lower_bound(entries_->begin(), entries_->end(), key, keyLess);
    // lower_bound gives the first key not below the one sought, which may be a larger key, so
    // equality is still tested.
    if (at == entries_->end() || at->first != key) return std::nullopt;
    return at->second;
}

IdMap IdMap::merged(const IdMap& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    Entries result;
    result.reserve(entries_->size() + other.size());
    auto a = entries_->begin();
    auto b = other.entries_->begin();
    while (a != entries_->end() || b != other.entries_->end()) {
        // On equal keys this test fails, and the branch below skips this map's entry and takes the
        // other's. Merging {1:a, 3:b} with {1:x, 2:y} gives {1:x, 2:y, 3:b}.
        if (b == other.entries_->end() || (a != entries_->end() && a->first < b->first)) {
            result.push_back(*a++);
        } else {
            if (a != entries_->end() && a->first == b->first) ++a;
            result.push_back(*b++);
        }
    }
    return IdMap(std::make_shared<const Entries>(std::move(result)));
}

}  // namespace editor
