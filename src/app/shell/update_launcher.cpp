/*
 * Defines the provider whose default launcher moves the policy and the support address into
 * startAppUpdate and returns its task for the caller to await.
 */
#include "app/shell/update_launcher.h"

#include "app/updater/app_updater.h"

namespace app::shell {

const platform::state::Provider<UpdateLauncher> updateLauncherProvider{
    QStringLiteral("updateLauncherProvider"), [](platform::state::Ref&) -> UpdateLauncher {
        return [](app::version::ResolvedVersionPolicy policy, std::optional<QString> supportUrl) {
            return app::updater::startAppUpdate(std::move(policy), std::move(supportUrl));
        };
    }};

}  // namespace app::shell
