#pragma once

#include "app/version/version_policy.h"

#include <QString>

#include <optional>

namespace app::version {

enum class VersionGateMode { hardBlock, softPrompt, allow };

struct VersionGateResult {
    VersionGateMode mode = VersionGateMode::allow;
    std::optional<ResolvedVersionPolicy> policy;  // present unless allow
    QString currentVersion;

    friend bool operator==(const VersionGateResult&, const VersionGateResult&) = default;
};

// Whether a comes before b by SemVer precedence; false when either does not
// parse, so a malformed version never blocks and is never blocked.
[[nodiscard]] bool isVersionBelow(const QString& a, const QString& b);

// The verdict for the policy in force (the configuration's, or the refreshed
// one) and the running version.
[[nodiscard]] VersionGateResult evaluateVersionGate(const std::optional<VersionPolicy>& policy,
                                                    const QString& currentVersion);

}  // namespace app::version
