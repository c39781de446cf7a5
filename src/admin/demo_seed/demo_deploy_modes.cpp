#include "admin/demo_seed/demo_deploy_modes.h"

#include <algorithm>

namespace admin {

namespace {

using protocol::models::DemoDeployMode;

}  // namespace

const protocol::models::AdminDemoSpectrumFixtureInfo* fixtureWithKey(const DemoFixtures* fixtures,
                                                                     const std::optional<QString>& key) {
    if (!fixtures || !key) return nullptr;
    for (const auto& fixture : *fixtures)
        if (fixture->key() == *key) return fixture.get();
    return nullptr;
}

std::vector<DemoDeployMode> offeredDeployModes(const DemoFixtures* fixtures, const std::optional<QString>& key,
                                               bool usable) {
    if (usable && fixtures && !fixtures->empty()) {
        if (const auto* fixture = fixtureWithKey(fixtures, key); fixture && !fixture->supportedDeployModes().empty())
            return fixture->supportedDeployModes();
    }
    return {DemoDeployMode::draftOnly, DemoDeployMode::publishedProductOnly};
}

DemoDeployMode preferredDeployMode(const DemoFixtures* fixtures, const std::optional<QString>& key, bool usable) {
    if (!usable || !fixtures || fixtures->empty()) return DemoDeployMode::draftOnly;
    const auto* fixture = fixtureWithKey(fixtures, key);
    if (!fixture) return DemoDeployMode::draftOnly;
    if (!fixture->recommendedDeployModes().empty()) return fixture->recommendedDeployModes().front();
    if (!fixture->supportedDeployModes().empty()) return fixture->supportedDeployModes().front();
    return DemoDeployMode::draftOnly;
}

DemoDeployMode reconcileDeployMode(DemoDeployMode current, DemoDeployMode preferred,
                                   const std::vector<DemoDeployMode>& offered) {
    const auto isOffered = [&](DemoDeployMode mode) {
        return std::find(offered.begin(), offered.end(), mode) != offered.end();
    };
    if (isOffered(current)) return current;
    if (isOffered(preferred)) return preferred;
    return offered.empty() ? preferred : offered.front();
}

QString fixtureEntryText(const protocol::models::AdminDemoSpectrumFixtureInfo& fixture) {
    return fixture.title() + QStringLiteral(" (") + fixture.key() + QStringLiteral(")");
}

}  // namespace admin
