#pragma once

#include "app/version/version_gate.h"
#include "platform/state/async_value.h"

#include <optional>

namespace platform::state {
class Ref;
}

namespace app::router {

using app::version::VersionGateResult;

// The gate's verdict as the redirect reads it, without waiting: the value of
// versionGateProvider, or allow while it holds none.
[[nodiscard]] VersionGateResult currentVersionGateResult(const platform::state::Ref& ref);

// Two verdicts are the same for the router when they agree in mode, current
// version and policy (platform key, minimum, recommended version, message);
// the platform rule's addresses do not move the router.
[[nodiscard]] bool versionGateResultEquals(const VersionGateResult& a, const VersionGateResult& b);

// Whether a change of versionGateProvider from `previous` (none: the first
// state) to `next` must make the router run its redirect again.
[[nodiscard]] bool shouldRefreshForVersionGate(const std::optional<platform::state::AsyncValue<VersionGateResult>>& previous,
                                               const platform::state::AsyncValue<VersionGateResult>& next);

}  // namespace app::router
