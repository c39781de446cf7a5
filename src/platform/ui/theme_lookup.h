#pragma once

#include "platform/ui/theme.h"

#include <QPalette>

#include <memory>

namespace platform::ui {

// The palette that carries a theme to Qt's widgets (line edits, scroll areas,
// menus) and to the kit's own: a ThemeScope sets it on its subtree and Qt
// hands it on to every child, including those added or moved there later.
// All three colour groups are filled, so that disabled controls and windows
// without focus keep the theme instead of the style's grey.
[[nodiscard]] QPalette paletteFor(const Theme& theme);

// The theme that a palette built by `paletteFor` carries, for what the
// palette has no role for (primary container, ring, text styles, sizes,
// extensions). Themes are told apart by the colours of their surfaces and
// accents, which a widget never overrides on its own (a label sets only its
// text colours). A palette that no live theme made gives the application's
// theme.
[[nodiscard]] std::shared_ptr<const Theme> themeForPalette(const QPalette& palette);

// Makes `theme` known to the lookup for as long as the returned copy lives;
// a ThemeScope holds the copy of the theme it shows.
[[nodiscard]] std::shared_ptr<const Theme> registerTheme(Theme theme);

// The theme of widgets that no scope reaches and of windows without a parent
// (a message box shown before the root view): the blue light preset until
// the root view sets the theme it shows.
[[nodiscard]] const Theme& applicationTheme();
void setApplicationTheme(Theme theme);

// Whether two themes lay out alike: the same text styles, sizes and font
// families (their colours may differ).
[[nodiscard]] bool sameSizes(const Theme& a, const Theme& b);

// What a kit widget keeps of the lookup: the theme of the palette it last
// asked about, asked again only when the palette or the lookup changed.
class ThemeLookupCache {
public:
    [[nodiscard]] const Theme& themeFor(const QPalette& palette) { return *shared(palette); }
    [[nodiscard]] const std::shared_ptr<const Theme>& shared(const QPalette& palette);
    // A number the themes that lay out alike share (see sameSizes), for the
    // palette last asked about.
    [[nodiscard]] quint64 sizes() const { return sizes_; }

private:
    std::shared_ptr<const Theme> theme_;
    quint64 sizes_ = 0;
    qint64 paletteKey_ = 0;
    quint64 generation_ = 0;
};

}  // namespace platform::ui
