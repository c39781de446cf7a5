#pragma once

#include <cstddef>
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
        const auto found = entries_.find(record.get());
        if (found != entries_.end() && !found->second.owner.expired()) return found->second.value;
        if (found != entries_.end()) entries_.erase(found);
        sweepWhenGrown();
        auto& entry = entries_[record.get()];
        entry.owner = record;
        entry.value = std::forward<Compute>(compute)(*record);
        return entry.value;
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
    std::size_t liveAtLastSweep_ = 0;
};

}  // namespace workspace
