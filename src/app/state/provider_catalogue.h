#pragma once

#include "platform/state/provider_options.h"

#include <span>
#include <string_view>

namespace app::state {

// Every named provider of the program, with its kind, lifetime and the
// library that owns it. A provider declared anywhere under one of these names
// takes its options from its line (catalogueOptions), so that its lifetime
// and retry cannot drift from the table.
struct ProviderCatalogueEntry {
    enum class Kind { value, asyncValue, notifier, asyncNotifier, streamNotifier };
    // run: kept until the root container is replaced; use: discarded when
    // nothing watches it any more.
    enum class Life { run, use };

    std::string_view name;
    std::string_view owner;  // the library that declares it
    Kind kind = Kind::value;
    bool family = false;
    bool root = false;  // given its value by the root container
    Life life = Life::run;
    bool neverRetried = false;  // a failed build waits for an explicit reload
};

[[nodiscard]] std::span<const ProviderCatalogueEntry> providerCatalogue();

// Providers that their owners' own descriptions name although the catalogue
// leaves them out. The catalogue says nothing of their kind, lifetime or
// owner; they are declared with options of their own.
[[nodiscard]] std::span<const std::string_view> namesGivenByOwners();
[[nodiscard]] const ProviderCatalogueEntry* findInCatalogue(std::string_view name);

// The options a declaration takes from its catalogue line, so that its
// lifetime and retry follow the table: "use" disposes automatically, and
// adminStatusProvider is never retried. Throws platform::ArgumentError for a
// name that the catalogue does not list, so that a misspelt declaration
// fails as soon as its library starts.
[[nodiscard]] platform::state::ProviderOptions catalogueOptions(std::string_view name);

}  // namespace app::state
