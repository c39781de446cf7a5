#pragma once

#include <functional>

namespace platform::state {
class Container;
}

namespace library::state {

// The commerce providers a publication changes, which link above the
// library: commerce registers each invalidation at start-up. An empty
// member does nothing.
struct CommerceInvalidations {
    using Invalidate = std::function<void(platform::state::Container&)>;
    Invalidate authorSeatUsage;
    Invalidate authorConsumption;
    Invalidate authorStudentActivity;
    Invalidate authorDataProducts;
};

[[nodiscard]] CommerceInvalidations& commerceInvalidations();

// Seat usage, consumption, student activity, data products, in this order.
void runCommerceInvalidations(platform::state::Container& container);

}  // namespace library::state
