#pragma once

#include "platform/ui/theme.h"

#include <QString>

#include <array>
#include <optional>

namespace platform::ui {

// The kit's accent presets, in the order they are offered.
enum class AccentPreset { rose, orange, green, blue, yellow, violet };

inline constexpr std::array<AccentPreset, 6> kAccentPresets = {AccentPreset::rose,  AccentPreset::orange,
                                                               AccentPreset::green, AccentPreset::blue,
                                                               AccentPreset::yellow, AccentPreset::violet};

// "rose", "orange", ... as the presets are named.
[[nodiscard]] QString accentPresetName(AccentPreset preset);

// The preset's light or dark variant: a neutral base with the accent in the
// primary, primary container and ring roles. Sized for the desktop.
[[nodiscard]] Theme themePreset(AccentPreset preset, Brightness brightness);

// The UI font families: the Latin face first, Noto CJK after it, so that
// Chinese text is drawn in a face made for it.
[[nodiscard]] const QStringList& uiFontFamilies();

}  // namespace platform::ui
