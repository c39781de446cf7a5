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

}  // namespace workspace

namespace workspace {

// The answers for each record of a shared list, kept for the list seen last:
// a record at the same place as then is not looked at again, so after a
// one-record edit the list costs a walk over its addresses. The list seen
// last is held, so none of its records' addresses can be taken by another.
template <class Record, class Value>
class LastListMemo {
public:
    using List = std::vector<std::shared_ptr<const Record>>;

    template <class Compute>
    const std::vector<Value>& get(const std::shared_ptr<const List>& list, Compute&& compute) {
        if (list == last_) return values_;
        std::vector<Value> next(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto& record = (*list)[i];
            next[i] = last_ && i < last_->size() && (*last_)[i].get() == record.get() ? values_[i] : compute(record);
        }
        last_ = list;
        values_ = std::move(next);
        return values_;
    }

private:
    std::shared_ptr<const List> last_;
    std::vector<Value> values_;
};

}  // namespace workspace
