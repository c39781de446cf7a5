#pragma once

#include "protocol/uuid.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace editor {

// An immutable map from node id to node id, shared by every copy; entries
// are kept sorted by key.
class IdMap {
public:
    IdMap();
    [[nodiscard]] static IdMap of(const std::vector<std::pair<protocol::Uuid, protocol::Uuid>>& entries);

    [[nodiscard]] std::optional<protocol::Uuid> value(const protocol::Uuid& key) const;
    [[nodiscard]] std::size_t size() const { return entries_->size(); }
    [[nodiscard]] bool empty() const { return entries_->empty(); }
    [[nodiscard]] auto begin() const { return entries_->begin(); }
    [[nodiscard]] auto end() const { return entries_->end(); }

    // This map with the other's entries added; an entry of `other`
    // overrides one of this map. This very map when `other` is empty.
    [[nodiscard]] IdMap merged(const IdMap& other) const;

    friend bool operator==(const IdMap& a, const IdMap& b) {
        return a.entries_ == b.entries_ || *a.entries_ == *b.entries_;
    }

private:
    using Entries = std::vector<std::pair<protocol::Uuid, protocol::Uuid>>;
    explicit IdMap(std::shared_ptr<const Entries> entries) : entries_(std::move(entries)) {}

    std::shared_ptr<const Entries> entries_;
};

}  // namespace editor
