#pragma once

#include "app/updater/app_updater.h"
#include "app/version/version_gate.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace app::updater {

// The settings page's manual check. It judges by the gate's current verdict
// (it does not refresh the gate), and shows toasts only while the calling
// view is still there.
struct UpdateCheckView {
    std::function<bool()> isMounted;
    std::function<void(const QString& title)> showToast;
};

inline constexpr char kUpToDateToast[] = "当前已是最新版本";

[[nodiscard]] QCoro::Task<> checkForAppUpdate(QCoro::Task<app::version::VersionGateResult> verdict,
                                              std::optional<QString> supportUrl, UpdateCheckView view,
                                              AppUpdater updater = AppUpdater());

}  // namespace app::updater
