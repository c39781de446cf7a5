#pragma once

#include "protocol/uuid.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace editor {

// A fixed table from id to a small number, filled once: open addressing in
// one flat array, so that building it allocates once and a lookup touches
// one or two neighbouring entries. What the index looks ids up in, on every
// edge while it builds and on every query after.
class IdSlotTable {
public:
    IdSlotTable() = default;
    explicit IdSlotTable(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected + expected / 2) capacity <<= 1;  // at most two thirds full
        entries_.assign(capacity, Entry{});
        mask_ = capacity - 1;
    }

    // The id's number: the one it had, or `slot` when it is new.
    std::uint32_t insert(const protocol::Uuid& id, std::uint32_t slot) {
        for (std::size_t at = hash(id) & mask_;; at = (at + 1) & mask_) {
            Entry& entry = entries_[at];
            if (entry.slot == kEmpty) {
                entry = {id, slot};
                return slot;
            }
            if (entry.id == id) return entry.slot;
        }
    }

    [[nodiscard]] std::optional<std::uint32_t> find(const protocol::Uuid& id) const {
        if (entries_.empty()) return std::nullopt;
        for (std::size_t at = hash(id) & mask_;; at = (at + 1) & mask_) {
            const Entry& entry = entries_[at];
            if (entry.slot == kEmpty) return std::nullopt;
            if (entry.id == id) return entry.slot;
        }
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Entry {
        protocol::Uuid id;
        std::uint32_t slot = kEmpty;
    };

    // Random ids spread by any of their bytes, counted ones only by their
    // last: both halves are folded in and mixed.
    static std::size_t hash(const protocol::Uuid& id) {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::memcpy(&high, id.bytes().data(), 8);
        std::memcpy(&low, id.bytes().data() + 8, 8);
        std::uint64_t mixed = (high ^ (low * 0x9E3779B97F4A7C15ULL));
        mixed ^= mixed >> 29;
        return static_cast<std::size_t>(mixed * 0xBF58476D1CE4E5B9ULL >> 17);
    }

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
};

}  // namespace editor
