#pragma once

#include "protocol/models/admin_demo_credit.h"

#include <QString>

#include <optional>
#include <vector>

namespace admin {

using DemoFixtures = std::vector<protocol::models::Ptr<protocol::models::AdminDemoSpectrumFixtureInfo>>;

// The first fixture whose key is exactly `key`, or none.
[[nodiscard]] const protocol::models::AdminDemoSpectrumFixtureInfo* fixtureWithKey(const DemoFixtures* fixtures,
                                                                                    const std::optional<QString>& key);

// The modes a fixture may be seeded in: its supported list when the list is
// usable and names it with a non-empty one, else both in enum order.
[[nodiscard]] std::vector<protocol::models::DemoDeployMode> offeredDeployModes(const DemoFixtures* fixtures,
                                                                               const std::optional<QString>& key,
                                                                               bool usable);
// The fixture's first recommended mode, else its first supported one, else
// draftOnly (also for a key no usable list holds).
[[nodiscard]] protocol::models::DemoDeployMode preferredDeployMode(const DemoFixtures* fixtures,
                                                                   const std::optional<QString>& key, bool usable);
// The current mode while it is offered, else the preferred one while that
// is, else the first offered.
[[nodiscard]] protocol::models::DemoDeployMode reconcileDeployMode(
    protocol::models::DemoDeployMode current, protocol::models::DemoDeployMode preferred,
    const std::vector<protocol::models::DemoDeployMode>& offered);

// The fixture dropdowns' entry text: the title, a blank, the key in
// parentheses.
[[nodiscard]] QString fixtureEntryText(const protocol::models::AdminDemoSpectrumFixtureInfo& fixture);

}  // namespace admin
