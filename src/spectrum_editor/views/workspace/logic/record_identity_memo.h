#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

// Answers computed from a shared record, remembered by the record's address.
// The edit model never changes a record and shares unchanged ones between
// snapshots, so an answer stays right for as long as that record lives; the
// weak owner tells a live record from a new one that took a freed address.
// Used on the UI thread only.
namespace workspace {

template <class Record, class Value>
class RecordIdentityMemo {
public:
    template <class Compute>
    const Value& get(const std::shared_ptr<const Record>& record, Compute&& compute) {
        // Callers often ask for one record many times in a row (the
        // baseline of every node).
        if (last_ && last_->first == record.get() && !last_->second.owner.expired()) return last_->second.value;
        const auto found = entries_.find(record.get());
        if (found != entries_.end() && !found->second.owner.expired()) {
            last_ = &*found;
            return found->second.value;
        }
        last_ = nullptr;
        if (found != entries_.end()) entries_.erase(found);
        sweepWhenGrown();
        auto& entry = *entries_.try_emplace(record.get()).first;
        entry.second.owner = record;
        entry.second.value = std::forward<Compute>(compute)(*record);
        last_ = &entry;
        return entry.second.value;
    }

private:
    struct Entry {
        std::weak_ptr<const Record> owner;
        Value value;
    };

    // Entries of records that are gone are dropped once the table has grown
    // to twice what was alive at the last sweep, so it stays in proportion
    // to the records still held.
    void sweepWhenGrown() {
        if (entries_.size() < 2 * liveAtLastSweep_ + 1024) return;
        std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
        liveAtLastSweep_ = entries_.size();
    }

    std::unordered_map<const Record*, Entry> entries_;
    // The entry answered last; node-based, so it stays where it is until
    // erased, and every erase clears it first.
    typename std::unordered_map<const Record*, Entry>::value_type* last_ = nullptr;
    std::size_t liveAtLastSweep_ = 0;
};

// The N hashes of a shared list of records, each a sum over the list's
// places of the record's hash mixed with its place: order matters, and
// after an edit of a few records only their places are taken out and put
// back, so that the list costs one walk over its addresses, however long it
// is. Appended or dropped places at the end cost only themselves; an insert
// in the middle moves every later place, which is then looked up again.
// The list seen last is held, so none of its records' addresses can be
// taken by another.
template <class Record, std::size_t N>
class PlaceSumListMemo {
public:
    using List = std::vector<std::shared_ptr<const Record>>;
    using Hashes = std::array<std::size_t, N>;

    template <class Compute>
    const Hashes& get(const std::shared_ptr<const List>& list, Compute&& compute) {
        if (list == last_) return sums_;
        const std::size_t before = values_.size();
        const std::size_t after = list ? list->size() : 0;
        const std::size_t common = std::min(before, after);
        for (std::size_t i = 0; i < common; ++i) {
            if ((*last_)[i].get() == (*list)[i].get()) continue;
            take(i);
            values_[i] = compute((*list)[i]);
            put(i);
        }
        for (std::size_t i = common; i < before; ++i) take(i);
        values_.resize(after);
        for (std::size_t i = common; i < after; ++i) {
            values_[i] = compute((*list)[i]);
            put(i);
        }
        last_ = list;
        return sums_;
    }

private:
    // splitmix64's finaliser over the hash offset by the place.
    static std::size_t mix(std::size_t place, std::size_t hash) {
        std::uint64_t z = static_cast<std::uint64_t>(hash) + 0x9e3779b97f4a7c15ULL * (place + 1);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::size_t>(z ^ (z >> 31));
    }
    void take(std::size_t place) {
        for (std::size_t k = 0; k < N; ++k) sums_[k] -= mix(place, values_[place][k]);
    }
    void put(std::size_t place) {
        for (std::size_t k = 0; k < N; ++k) sums_[k] += mix(place, values_[place][k]);
    }

    std::shared_ptr<const List> last_;
    std::vector<Hashes> values_;
    Hashes sums_{};
};

}  // namespace workspace
