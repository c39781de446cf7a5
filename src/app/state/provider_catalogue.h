#pragma once

#include "platform/state/provider_options.h"

#include <span>
#include <string_view>

namespace app::state {

// Every named provider of the program, with its kind, lifetime and the
// subsystem that owns it. A provider declared anywhere carries one of these
// names under its owner; the catalogue's check reads the sources for it.
struct ProviderCatalogueEntry {
    enum class Kind { value, asyncValue, notifier, asyncNotifier, streamNotifier };
    // run: kept until the root container is replaced; use: discarded when
    // nothing watches it any more.
    enum class Life { run, use };

    std::string_view name;
    int owner = 0;  // the owning subsystem's number
    Kind kind = Kind::value;
    bool family = false;
    bool root = false;  // given its value by the root container
    Life life = Life::run;
    bool neverRetried = false;  // a failed build waits for an explicit reload
};

[[nodiscard]] std::span<const ProviderCatalogueEntry> providerCatalogue();

// Providers that their owners' own descriptions name although the catalogue
// leaves them out; their names are kept here so that the check still
// catches a misspelling of them. The catalogue says nothing of their kind,
// lifetime or owner.
[[nodiscard]] std::span<const std::string_view> namesGivenByOwners();
[[nodiscard]] const ProviderCatalogueEntry* findInCatalogue(std::string_view name);

// The options a declaration takes from its catalogue line, so that its
// lifetime and retry follow the table: "use" disposes automatically, and
// adminStatusProvider is never retried. Throws platform::ArgumentError for a
// name that the catalogue does not list.
[[nodiscard]] platform::state::ProviderOptions catalogueOptions(std::string_view name);

}  // namespace app::state
