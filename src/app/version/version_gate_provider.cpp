#include "app/version/version_gate_provider.h"

#include "app/config/config_loading.h"
#include "app/state/app_config_provider.h"
#include "app/version/app_version_provider.h"
#include "app/version/config_version_gate.h"
#include "platform/async/unawaited.h"
#include "platform/state/access.h"

#include <memory>

namespace app::version {

QCoro::Task<> VersionPolicyRefresh::refresh() {
    auto self = selfGuard();
    std::optional<app::config::AppConfig> config;
    try {
        config = co_await app::config::loadMergedAppConfig();
    } catch (...) {
        // The policy in force stays; the gate judges by it as before.
        co_return;
    }
    setState(std::move(config->versionPolicy));
}

std::optional<VersionPolicy> currentVersionPolicy(const platform::state::Ref& ref) {
    if (auto refreshed = ref.watch(versionPolicyRefreshProvider)) return refreshed;
    return ref.watch(app::config::appConfigProvider).versionPolicy;
}

QCoro::Task<VersionGateResult> VersionGate::build() {
    // Every watch comes before the first wait.
    const platform::state::Ref& r = ref();
    app::config::AppConfig config = r.watch(app::config::appConfigProvider);
    config.versionPolicy = currentVersionPolicy(r);
    auto version = r.watch(appVersionProvider.future());
    co_return evaluateVersionGate(config, co_await std::move(version));
}

QCoro::Task<> VersionGate::refresh() {
    auto self = selfGuard();
    // The policy's refresh may rebuild the gate, which retires this notifier;
    // the rest of the refresh therefore goes through the container itself.
    std::shared_ptr<platform::state::detail::ContainerCore> core =
        ref().element("refresh").container().shared_from_this();
    auto policyRefresh = ref().read(versionPolicyRefreshProvider.notifier());
    co_await policyRefresh->refresh();
    if (core->isDisposed()) co_return;
    platform::state::detail::invalidateIn(*core, appVersionProvider);
    platform::state::detail::invalidateIn(*core, versionGateProvider);
    try {
        (void)co_await platform::state::detail::readFrom(*core, versionGateProvider.future());
    } catch (...) {
        // A container replaced meanwhile (a sign-out) took the gate with it.
        if (!core->isDisposed()) throw;
    }
}

void startVersionGateRefresh(platform::state::Container& container) {
    platform::async::startDetached(container.read(versionGateProvider.notifier())->refresh(),
                                   QStringLiteral("VersionGate.refresh"));
}

}  // namespace app::version
