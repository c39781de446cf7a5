/*
 * Waits for the gate's verdict, then either starts the update or reports that the version is
 * current.
 */
#include "app/updater/check_for_app_update.h"

namespace app::updater {

QCoro::Task<> checkForAppUpdate(QCoro::Task<app::version::VersionGateResult> verdict,
                                std::optional<QString> supportUrl, UpdateCheckView view, AppUpdater updater) {
    const auto result = co_await std::move(verdict);
    const bool update = result.mode != app::version::VersionGateMode::allow && result.policy.has_value();
    if (update) {
        const auto outcome = co_await updater.startUpdate(*result.policy, std::move(supportUrl));
        // The view may have gone during the waits, so it is asked only now; a failure without a
        // message stays silent.
        if (view.isMounted() && !outcome.launched && outcome.message) view.showToast(*outcome.message);
        co_return;
    }
    if (view.isMounted()) view.showToast(QString::fromUtf8(kUpToDateToast));
}

}  // namespace app::updater
