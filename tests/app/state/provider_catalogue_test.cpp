#include "app/router/app_router_provider.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "app/version/app_version_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/core/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace app::state {
namespace {

using Entry = ProviderCatalogueEntry;
using platform::state::Lifetime;
using platform::state::Retry;

TEST(ProviderCatalogueTest, ListsEachNameOnceWithTheLibraryThatOwnsIt) {
    std::set<std::string_view> names;
    for (const auto& entry : providerCatalogue()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_TRUE(entry.name.ends_with("Provider") || entry.name.starts_with("nodeEditorOverlay")) << entry.name;
        // A library's target name: lower case words joined by "_".
        EXPECT_FALSE(entry.owner.empty()) << entry.name;
        EXPECT_TRUE(std::all_of(entry.owner.begin(), entry.owner.end(),
                                [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
            << entry.name << ": " << entry.owner;
    }
    const auto* gate = findInCatalogue("versionGateProvider");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->kind, Entry::Kind::asyncNotifier);
    EXPECT_EQ(gate->owner, "app_version");
    EXPECT_EQ(findInCatalogue("versionGateprovider"), nullptr);
    for (const auto name : namesGivenByOwners()) EXPECT_EQ(findInCatalogue(name), nullptr) << name;
    const auto* player = findInCatalogue("playerProvider");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->family);
    EXPECT_EQ(player->life, Entry::Life::use);
    for (const auto* name : {"clientProvider", "appConfigProvider"}) {
        ASSERT_NE(findInCatalogue(name), nullptr) << name;
        EXPECT_TRUE(findInCatalogue(name)->root) << name;
    }
}

TEST(ProviderCatalogueTest, OptionsFollowTheLifeAndTheRetryOptOut) {
    EXPECT_EQ(catalogueOptions("appRouterProvider").lifetime, Lifetime::autoDispose);
    EXPECT_EQ(catalogueOptions("versionGateProvider").lifetime, Lifetime::keepAlive);
    EXPECT_EQ(catalogueOptions("versionGateProvider").retry, Retry::byDefault);
    EXPECT_EQ(catalogueOptions("adminStatusProvider").retry, Retry::never);
    EXPECT_EQ(catalogueOptions("adminStatusProvider").lifetime, Lifetime::keepAlive);
    EXPECT_THROW((void)catalogueOptions("adminStatusProviders"), platform::ArgumentError);
}

// Declarations take their options from their line, so what the container
// does with them is what the table says.
TEST(ProviderCatalogueTest, DeclarationsCarryTheOptionsOfTheirLine) {
    const platform::state::detail::ProviderCore* cores[] = {
        app::version::appVersionProvider.id().core.get(),
        app::version::versionPolicyRefreshProvider.id().core.get(),
        app::version::versionGateProvider.id().core.get(),
        app::router::appRouterProvider.id().core.get(),
        clientProvider.id().core.get(),
        app::config::appConfigProvider.id().core.get(),
    };
    for (const auto* core : cores) {
        const auto name = core->name.toStdString();
        ASSERT_NE(findInCatalogue(name), nullptr) << name;
        const auto options = catalogueOptions(name);
        EXPECT_EQ(core->options.lifetime, options.lifetime) << name;
        EXPECT_EQ(core->options.retry, options.retry) << name;
    }
}

}  // namespace
}  // namespace app::state
