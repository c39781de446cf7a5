#pragma once

#include "app/config/app_config.h"
#include "app/version/version_gate.h"

namespace app::version {

// The policy object the configuration carries, read by the gate's rules.
[[nodiscard]] inline std::optional<VersionPolicy> versionPolicyOf(const app::config::AppConfig& config) {
    return config.versionPolicy ? VersionPolicy::tryParse(*config.versionPolicy) : std::nullopt;
}

[[nodiscard]] inline VersionGateResult evaluateVersionGate(const app::config::AppConfig& config,
                                                           const QString& currentVersion) {
    return evaluateVersionGate(versionPolicyOf(config), currentVersion);
}

}  // namespace app::version
