#pragma once

#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"

// The theme the account views under test are shown in: the blue preset,
// dark when LORVAN_RENDER_THEME is "dark" (so the renders can be looked at
// in both), light otherwise.
namespace account_testing {

[[nodiscard]] inline platform::ui::Theme renderTheme() {
    const bool dark = qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark");
    return platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                     dark ? platform::ui::Brightness::dark : platform::ui::Brightness::light);
}

}  // namespace account_testing
