#pragma once

#include "app/state/provider_catalogue.h"
#include "app/version/app_version.h"
#include "platform/state/future_provider.h"

#include <qcoro/qcorotask.h>

namespace app::version {

// The running client's version text, as the gate judges it. The gate's
// refresh invalidates it, so a changed application version is read again.
inline const platform::state::FutureProvider<QString> appVersionProvider{
    QStringLiteral("appVersionProvider"),
    [](platform::state::Ref&) -> QCoro::Task<QString> { co_return currentAppVersion(); },
    app::state::catalogueOptions("appVersionProvider")};

}  // namespace app::version
