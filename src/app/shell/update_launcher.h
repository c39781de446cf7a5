#pragma once

#include "app/updater/update_launch_result.h"
#include "app/version/version_policy.h"
#include "platform/state/provider.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace app::shell {

// Starts an update for a verdict's policy; the update screens reach the
// updater through this provider, which tests override with a scripted one.
using UpdateLauncher = std::function<QCoro::Task<app::updater::UpdateLaunchResult>(
    app::version::ResolvedVersionPolicy policy, std::optional<QString> supportUrl)>;

// startAppUpdate of the updater.
extern const platform::state::Provider<UpdateLauncher> updateLauncherProvider;

}  // namespace app::shell
