#pragma once

#include "platform/ui/theme.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace account {

// The font families of a text style: its own family (none: the theme's
// default) and its fallbacks in order (none: no list).
struct FontFamilies {
    std::optional<QString> family;
    std::optional<QStringList> fallbacks;

    friend bool operator==(const FontFamilies&, const FontFamilies&) = default;
};

// The program's fonts, the same for every theme: no family of its own, so
// each style keeps its family, and the Chinese faces of the common desktops
// as fallbacks, the generic sans-serif last.
struct PlatformFontConfig {
    std::optional<QString> family;
    QStringList fallbacks;

    [[nodiscard]] static PlatformFontConfig current();
};

// The font step of every text style: the configuration's family when it has
// one, else the style's; the fallbacks in the order specific style, specific
// configuration, generic style, generic configuration, then deduplicated.
[[nodiscard]] FontFamilies mergeFontFallbacks(const FontFamilies& style, const PlatformFontConfig& config);

// Trims every name, drops empty ones, and keeps only the first of names that
// are equal in lower case, in its trimmed spelling.
[[nodiscard]] QStringList dedupeFontFamilies(const QStringList& families);

// The kit's theme with the font step applied to its families (the first is
// its own family, the rest its fallbacks), as every theme of the program
// carries them.
[[nodiscard]] platform::ui::Theme withPlatformFonts(platform::ui::Theme theme,
                                                    const PlatformFontConfig& config = PlatformFontConfig::current());

}  // namespace account
