/*
 * Copies the published spectra's names into the caller's map, which is captured by reference and
 * so must outlive the returned subscription.
 */
#include "commerce/balance/views/published_spectrum_names.h"

#include "commerce/balance/balance_transactions.h"
#include "library/state/spectrum_list_state.h"
#include "platform/state/container.h"

namespace commerce::balance {

platform::state::Subscription followPublishedSpectrumNames(platform::state::Container& container,
                                                           std::map<std::int64_t, QString>& names) {
    const auto take = [&names](const auto& products) {
        // While no value is there the names already held stay, so a reload does not blank them.
        if (const auto* value = products.valueOrNull()) names = spectrumNamesById(value->spectrumProds);
    };
    auto subscription = container.listen(library::state::productionSpectrumsProvider, take);
    take(container.read(library::state::productionSpectrumsProvider));
    return subscription;
}

}  // namespace commerce::balance
