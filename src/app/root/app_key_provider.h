#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/notifier.h"

#include <cstdint>

namespace app::root {

// A key of the whole view tree: the root view builds everything below it
// anew when the key changes (sign-out renews it after resetting the root
// container).
using AppKey = std::uint64_t;

// Unique for the run.
[[nodiscard]] AppKey nextAppKey();

class AppKeyNotifier : public platform::state::Notifier<AppKey> {
public:
    AppKey build() override { return nextAppKey(); }
    // Gives the tree a fresh key.
    void renew() { setState(nextAppKey()); }
};

inline const platform::state::NotifierProvider<AppKeyNotifier> appKeyProvider{QStringLiteral("appKeyProvider"),
                                                                              app::state::catalogueOptions("appKeyProvider")};

}  // namespace app::root
