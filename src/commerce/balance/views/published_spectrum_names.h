#pragma once

#include "platform/state/subscription.h"

#include <QString>

#include <cstdint>
#include <map>

namespace platform::state {
class Container;
}

namespace commerce::balance {

// Keeps `names` as the names of the author's published spectra (by spectrum
// id, as the transaction rows and the CSV show them): filled now when the
// list is there, and again on every change while the subscription lives.
[[nodiscard]] platform::state::Subscription followPublishedSpectrumNames(platform::state::Container& container,
                                                                         std::map<std::int64_t, QString>& names);

}  // namespace commerce::balance
