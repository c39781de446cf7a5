/*
 * Counts watches per dependent in a vector, and adds a hash index once 16 dependents are held. The
 * two must change together, because a non-empty index alone answers lookups. Separately, an
 * element whose last hold ends asks its container for a disposal check.
 */
#include "platform/state/element.h"

#include "platform/state/container_core.h"
#include "platform/state/subscription.h"

namespace platform::state::detail {

void DependentSet::add(ElementBase* dependent) {
    if (const auto at = find(dependent); at != items_.size()) {
        ++items_[at].second;
        return;
    }
    items_.emplace_back(dependent, 1);
    // Once built, the index is kept up even below 16 entries, until the last one goes.
    if (!index_.empty()) {
        index_.emplace(dependent, items_.size() - 1);
    } else if (items_.size() >= kIndexFrom) {
        for (std::size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
    }
}

bool DependentSet::remove(ElementBase* dependent) {
    const auto at = find(dependent);
    // An unknown dependent counts as no longer watching.
    if (at == items_.size()) return true;
    if (--items_[at].second > 0) return false;
    // Swap with the last one: removal stays constant-time for wide sources.
    if (at != items_.size() - 1) {
        // Removing A from A, B, C moves C to slot 0, so its index entry must follow; order is not
        // kept.
        items_[at] = items_.back();
        if (!index_.empty()) index_[items_[at].first] = at;
    }
    items_.pop_back();
    if (!index_.empty()) index_.erase(dependent);
    return true;
}

void DependentSet::clear() {
    items_.clear();
    index_.clear();
}

std::size_t DependentSet::find(ElementBase* dependent) const {
    if (!index_.empty()) {
        const auto it = index_.find(dependent);
        return it == index_.end() ? items_.size() : it->second;
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == dependent) return i;
    return items_.size();
}

ElementBase::ElementBase(ContainerCore& container, ProviderId id) : container_(&container), id_(std::move(id)) {}

ElementBase::~ElementBase() = default;

void ElementBase::release() {
    if (--holds_ == 0 && !disposed_) container_->scheduleDisposeCheck(*this);
}

}  // namespace platform::state::detail
