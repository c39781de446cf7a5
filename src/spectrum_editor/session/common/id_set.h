#pragma once

#include "protocol/uuid.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace editor {

// An immutable set of ids that remembers the order in which ids joined it,
// shared by every copy. Membership is a binary search over a sorted copy of
// the ids, so adding one id to a large set copies two flat arrays and no
// hash nodes.
class IdSet {
public:
    IdSet();
    // The ids, each kept at its first place.
    [[nodiscard]] static IdSet of(const std::vector<protocol::Uuid>& ids);

    [[nodiscard]] bool contains(const protocol::Uuid& id) const;
    [[nodiscard]] std::size_t size() const { return impl_->order.size(); }
    [[nodiscard]] bool empty() const { return impl_->order.empty(); }
    [[nodiscard]] auto begin() const { return impl_->order.begin(); }
    [[nodiscard]] auto end() const { return impl_->order.end(); }
    // In the order the ids joined.
    [[nodiscard]] const std::vector<protocol::Uuid>& ids() const { return impl_->order; }
    // Ascending, for merge walks over several sets.
    [[nodiscard]] const std::vector<protocol::Uuid>& sortedIds() const { return impl_->sorted; }

    // This very set when nothing changes.
    [[nodiscard]] IdSet with(const protocol::Uuid& id) const;
    [[nodiscard]] IdSet withAll(const std::vector<protocol::Uuid>& ids) const;
    [[nodiscard]] IdSet without(const protocol::Uuid& id) const;
    [[nodiscard]] IdSet withoutAll(const IdSet& ids) const;

    [[nodiscard]] bool sameAs(const IdSet& other) const { return impl_ == other.impl_; }
    // The same members, in any order.
    friend bool operator==(const IdSet& a, const IdSet& b);

private:
    struct Impl {
        std::vector<protocol::Uuid> order;
        std::vector<protocol::Uuid> sorted;
    };
    explicit IdSet(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

    std::shared_ptr<const Impl> impl_;
};

}  // namespace editor
