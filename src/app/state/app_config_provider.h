#pragma once

#include "app/config/app_config.h"
#include "app/state/root_provider.h"

namespace app::config {

// The run's configuration; the root container overrides it.
inline const platform::state::Provider<AppConfig> appConfigProvider =
    app::state::rootProvider<AppConfig>("appConfigProvider");

}  // namespace app::config
