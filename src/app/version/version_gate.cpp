/*
 * Resolves the policy for the running platform and compares the current version with its minimum,
 * then with its recommended version.
 */
#include "app/version/version_gate.h"

#include "app/version/sem_ver.h"

namespace app::version {

bool isVersionBelow(const QString& a, const QString& b) {
    const auto left = parseAppVersion(a);
    const auto right = parseAppVersion(b);
    if (!left || !right) return false;
    return compareSemVer(*left, *right) < 0;
}

VersionGateResult evaluateVersionGate(const std::optional<VersionPolicy>& policy, const QString& currentVersion) {
    auto resolved = VersionPolicy::resolveForPlatform(policy);
    // The minimum is tested first because a version below both must block. With minimum 1.2.0 and
    // recommended 1.5.0, 1.1.0 blocks, 1.4.0 prompts and 1.5.0 passes.
    if (resolved && isVersionBelow(currentVersion, resolved->minSupportedVersion))
        return {VersionGateMode::hardBlock, std::move(resolved), currentVersion};
    if (resolved && isVersionBelow(currentVersion, resolved->recommendedVersion))
        return {VersionGateMode::softPrompt, std::move(resolved), currentVersion};
    return {VersionGateMode::allow, std::nullopt, currentVersion};
}

}  // namespace app::version
