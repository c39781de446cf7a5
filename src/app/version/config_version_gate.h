#pragma once

#include "app/config/app_config.h"
#include "app/version/version_gate.h"

namespace app::version {

// The verdict for the policy a configuration carries.
[[nodiscard]] inline VersionGateResult evaluateVersionGate(const app::config::AppConfig& config,
                                                           const QString& currentVersion) {
    return evaluateVersionGate(config.versionPolicy, currentVersion);
}

}  // namespace app::version
