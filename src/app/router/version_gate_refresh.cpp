/*
 * Decides when a change in the version gate must rerun the router's redirect. The gate reads as
 * allow until it has a value, and the refresh rule relies on that default when a first verdict
 * arrives.
 */
#include "app/router/version_gate_refresh.h"

#include "app/version/version_gate_provider.h"
#include "platform/state/ref.h"

namespace app::router {

using app::version::ResolvedVersionPolicy;
using app::version::VersionGateMode;

VersionGateResult currentVersionGateResult(const platform::state::Ref& ref) {
    const auto state = ref.read(app::version::versionGateProvider);
    if (const auto* value = state.valueOrNull()) return *value;
    return VersionGateResult{.mode = VersionGateMode::allow, .policy = std::nullopt, .currentVersion = {}};
}

namespace {

bool policiesEqual(const std::optional<ResolvedVersionPolicy>& a, const std::optional<ResolvedVersionPolicy>& b) {
    // Two absent policies are equal; an absent and a present one differ.
    if (!a || !b) return a.has_value() == b.has_value();
    return a->platformKey == b->platformKey && a->minSupportedVersion == b->minSupportedVersion &&
           a->recommendedVersion == b->recommendedVersion && a->message == b->message;
}

}  // namespace

bool versionGateResultEquals(const VersionGateResult& a, const VersionGateResult& b) {
    if (&a == &b) return true;
    return a.mode == b.mode && a.currentVersion == b.currentVersion && policiesEqual(a.policy, b.policy);
}

bool shouldRefreshForVersionGate(const std::optional<platform::state::AsyncValue<VersionGateResult>>& previous,
                                 const platform::state::AsyncValue<VersionGateResult>& next) {
    const auto* nextValue = next.valueOrNull();
    if (nextValue == nullptr) return false;
    if (previous) {
        // With values on both sides only a real difference counts, so a refetch with the same
        // verdict doesn't rerun the redirect.
        if (const auto* previousValue = previous->valueOrNull()) return !versionGateResultEquals(*previousValue, *nextValue);
        // A failure without a value; a reload after one counts as loading.
        if (!previous->isLoading() && previous->hasError()) return true;
    }
    // Reached when there was no earlier state or it was still without a value. The redirect has
    // been reading allow, so a first verdict of allow changes nothing, while hardBlock must take
    // effect.
    return nextValue->mode == VersionGateMode::hardBlock;
}

}  // namespace app::router
