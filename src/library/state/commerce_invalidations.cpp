/*
 * Holds the registered invalidations in one process-wide registry and runs those that are set.
 */
#include "library/state/commerce_invalidations.h"

namespace library::state {

CommerceInvalidations& commerceInvalidations() {
    // Created on first use, so registration does not depend on the initialisation order of
    // globals.
    static CommerceInvalidations registry;
    return registry;
}

void runCommerceInvalidations(platform::state::Container& container) {
    const auto& registry = commerceInvalidations();
    // Pointers avoid copying the functions.
    for (const auto* member : {&registry.authorSeatUsage, &registry.authorConsumption, &registry.authorStudentActivity,
                               &registry.authorDataProducts})
        if (*member) (*member)(container);
}

}  // namespace library::state
