#pragma once

#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"

#include <QCoreApplication>
#include <QWidget>

// The theme the account views under test are shown in: the blue preset,
// dark when LORVAN_RENDER_THEME is "dark" (so the renders can be looked at
// in both), light otherwise.
namespace account_testing {

[[nodiscard]] inline platform::ui::Theme renderTheme() {
    const bool dark = qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark");
    return platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                     dark ? platform::ui::Brightness::dark : platform::ui::Brightness::light);
}

// Writes the widget as drawn to LORVAN_RENDER_DIR, when set, after the
// layouts that its last change asked for have run.
inline void renderToPng(QWidget& widget, const QString& name) {
    QCoreApplication::processEvents();
    testing_support::saveRender(widget, name);
}

}  // namespace account_testing
