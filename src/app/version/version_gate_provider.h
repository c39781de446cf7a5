#pragma once

#include "app/state/provider_catalogue.h"
#include "app/version/version_gate.h"
#include "app/version/version_policy.h"
#include "platform/state/async_notifier.h"
#include "platform/state/container.h"
#include "platform/state/notifier.h"
#include "platform/state/ref.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::version {

// The version policy of the freshest merged configuration, once a refresh
// fetched one; absent until then, so the gate uses the start-up policy.
class VersionPolicyRefresh : public platform::state::Notifier<std::optional<VersionPolicy>> {
public:
    std::optional<VersionPolicy> build() override { return std::nullopt; }

    // Loads the merged configuration again and takes its policy, absent
    // included. A failed load leaves the state as it was and reports nothing.
    QCoro::Task<> refresh();
};

inline const platform::state::NotifierProvider<VersionPolicyRefresh> versionPolicyRefreshProvider{
    QStringLiteral("versionPolicyRefreshProvider"), app::state::catalogueOptions("versionPolicyRefreshProvider")};

// The policy in force: the refreshed one when there is one, else the run's
// configuration's. Watches both, so a build that calls it is computed again
// when either changes. Call it only while a build runs.
[[nodiscard]] std::optional<VersionPolicy> currentVersionPolicy(const platform::state::Ref& ref);

// The gate's verdict for the running version under the policy in force.
class VersionGate : public platform::state::AsyncNotifier<VersionGateResult> {
public:
    QCoro::Task<VersionGateResult> build() override;

    // Run on every return to the foreground: refreshes the policy, reads the
    // application version again and computes the verdict anew; completes
    // with the new verdict in place. Nothing happens once the container that
    // holds the gate is gone.
    QCoro::Task<> refresh();
};

inline const platform::state::AsyncNotifierProvider<VersionGate> versionGateProvider{
    QStringLiteral("versionGateProvider"), app::state::catalogueOptions("versionGateProvider")};

// Starts the gate's refresh in `container` without waiting for it, as a
// return to the foreground does; a failure goes to the unhandled-error sink.
void startVersionGateRefresh(platform::state::Container& container);

}  // namespace app::version
