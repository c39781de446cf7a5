/*
 * Keeps the same ids in two arrays, one in joining order and one ascending, and derives new sets
 * from old ones. Each operation must change both arrays alike, since size and iteration read the
 * first while membership and equality read the second. Operations that would change nothing return
 * the same shared object, which sameAs() can detect.
 */
#include "spectrum_editor/session/common/id_set.h"

#include <algorithm>
#include <unordered_set>

namespace editor {

using protocol::Uuid;

IdSet::IdSet() {
    static const auto empty = std::make_shared<const Impl>();
    impl_ = empty;
}

IdSet IdSet::of(const std::vector<Uuid>& ids) {
    if (ids.empty()) return {};
    Impl impl;
    impl.order.reserve(ids.size());
    impl.sorted = ids;
    std::sort(impl.sorted.begin(), impl.sorted.end());
    impl.sorted.erase(std::unique(impl.sorted.begin(), impl.sorted.end()), impl.sorted.end());
    // Equal sizes mean that nothing was dropped as a duplicate, so the input order stands and no
    // hash set is needed.
    if (impl.sorted.size() == ids.size()) {
        impl.order = ids;
    } else {
        std::unordered_set<Uuid> seen;
        seen.reserve(impl.sorted.size());
        for (const auto& id : ids)
            if (seen.insert(id).second) impl.order.push_back(id);
    }
    return IdSet(std::make_shared<const Impl>(std::move(impl)));
}

bool IdSet::contains(const Uuid& id) const {
    return std::binary_search(impl_->sorted.begin(), impl_->sorted.end(), id);
}

IdSet IdSet::with(const Uuid& id) const {
    const auto at = std::lower_bound(impl_->sorted.begin(), impl_->sorted.end(), id);
    if (at != impl_->sorted.end() && *at == id) return *this;
    Impl impl;
    impl.order.reserve(impl_->order.size() + 1);
    impl.order = impl_->order;
    impl.order.push_back(id);
    impl.sorted.reserve(impl_->sorted.size() + 1);
    // The new id goes between the two halves of the sorted array, so no new sort is needed: adding
    // 3 to order {5, 2} gives order {5, 2, 3} and sorted {2, 3, 5}.
    impl.sorted.assign(impl_->sorted.begin(), at);
    impl.sorted.push_back(id);
    impl.sorted.insert(impl.sorted.end(), at, impl_->sorted.end());
    return IdSet(std::make_shared<const Impl>(std::move(impl)));
}

IdSet IdSet::withAll(const std::vector<Uuid>& ids) const {
    std::vector<Uuid> added;
    for (const auto& id : ids)
        if (!contains(id)) added.push_back(id);
    if (added.empty()) return *this;
    if (added.size() == 1) return with(added.front());
    std::vector<Uuid> all = impl_->order;
    // An id given twice is in `added` twice; of() keeps its first place.
    all.insert(all.end(), added.begin(), added.end());
    return of(all);
}

IdSet IdSet::without(const Uuid& id) const {
    if (!contains(id)) return *this;
    Impl impl;
    impl.order = impl_->order;
    // contains() has already shown that the id is present, so both searches hit it and neither
    // erase gets an end iterator.
    impl.order.erase(std::find(impl.order.begin(), impl.order.end(), id));
    impl.sorted = impl_->sorted;
    impl.sorted.erase(std::lower_bound(impl.sorted.begin(), impl.sorted.end(), id));
    // Removing the last id returns to the shared empty set, as of() does for an empty list.
    if (impl.order.empty()) return {};
    return IdSet(std::make_shared<const Impl>(std::move(impl)));
}

IdSet IdSet::withoutAll(const IdSet& ids) const {
    bool any = false;
    for (const auto& id : ids)
        if (contains(id)) {
            any = true;
            break;
        }
    if (!any) return *this;
    std::vector<Uuid> kept;
    for (const auto& id : impl_->order)
        if (!ids.contains(id)) kept.push_back(id);
    return of(kept);
}

// Comparing the sorted arrays makes joining order irrelevant: {5, 2} equals {2, 5}.
bool operator==(const IdSet& a, const IdSet& b) { return a.impl_ == b.impl_ || a.impl_->sorted == b.impl_->sorted; }

}  // namespace editor
