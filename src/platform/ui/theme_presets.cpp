/*
 * Builds the preset themes from two parts: a neutral palette chosen by brightness, and an accent
 * laid over it. themePreset joins them and adds the font families, while text styles and metrics
 * keep the defaults of Theme.
 */
#include "platform/ui/theme_presets.h"

namespace platform::ui {
namespace {

// Colour strings filled by position, so the order of the fields must match the initialisers in
// accentOf. They point to string literals, which live as long as the program, so an Accent can be
// copied freely.
struct Accent {
    const char* primary;
    const char* primaryForeground;
    const char* container;
    const char* containerForeground;
};

struct AccentPair {
    Accent light;
    Accent dark;
};

// Rose, orange, yellow and violet keep one primary for both variants, while green and blue take a
// lighter one in the dark: green goes from #16A34A to #22C55E.
AccentPair accentOf(AccentPreset preset) {
    switch (preset) {
    case AccentPreset::rose:
        return {{"#E11D48", "#FFF1F2", "#FFE4E6", "#881337"}, {"#E11D48", "#FFF1F2", "#4C0519", "#FFE4E6"}};
    case AccentPreset::orange:
        return {{"#EA580C", "#FFF7ED", "#FFEDD5", "#7C2D12"}, {"#EA580C", "#FFF7ED", "#431407", "#FFEDD5"}};
    case AccentPreset::green:
        return {{"#16A34A", "#F0FDF4", "#DCFCE7", "#14532D"}, {"#22C55E", "#052E16", "#052E16", "#DCFCE7"}};
    case AccentPreset::blue:
        return {{"#2563EB", "#F8FAFC", "#DBEAFE", "#1E3A8A"}, {"#3B82F6", "#F8FAFC", "#172554", "#DBEAFE"}};
    case AccentPreset::yellow:
        return {{"#FACC15", "#422006", "#FEF9C3", "#713F12"}, {"#FACC15", "#422006", "#422006", "#FEF9C3"}};
    case AccentPreset::violet:
        return {{"#7C3AED", "#FAF5FF", "#EDE9FE", "#4C1D95"}, {"#7C3AED", "#FAF5FF", "#2E1065", "#EDE9FE"}};
    }
    // Reached only by a value outside the enum; blue has its own case, so the call goes one level
    // deep.
    return accentOf(AccentPreset::blue);
}

// Leaves the primary, container and ring roles as invalid colours, which themePreset must fill in.
// Both branches set the same roles, so a role added to one belongs in the other as well.
ThemeColors neutralBase(Brightness brightness) {
    ThemeColors c;
    if (brightness == Brightness::light) {
        c.background = QColor("#FFFFFF");
        c.foreground = QColor("#09090B");
        c.card = QColor("#FFFFFF");
        // Copies the value set above, so foreground has to be assigned before the card and popover
        // text colours.
        c.cardForeground = c.foreground;
        c.popover = QColor("#FFFFFF");
        c.popoverForeground = c.foreground;
        c.secondary = QColor("#F4F4F5");
        c.secondaryForeground = QColor("#18181B");
        c.muted = QColor("#F4F4F5");
        c.mutedForeground = QColor("#71717A");
        c.accent = QColor("#F4F4F5");
        c.accentForeground = QColor("#18181B");
        c.destructive = QColor("#DC2626");
        c.destructiveForeground = QColor("#FEF2F2");
        c.border = QColor("#E4E4E7");
        c.input = QColor("#D4D4D8");
    } else {
        // In the dark, background, card and popover grow lighter step by step (#09090B, #111113,
        // #18181B), whereas in the light all three are white.
        c.background = QColor("#09090B");
        c.foreground = QColor("#FAFAFA");
        c.card = QColor("#111113");
        c.cardForeground = c.foreground;
        c.popover = QColor("#18181B");
        c.popoverForeground = c.foreground;
        c.secondary = QColor("#27272A");
        c.secondaryForeground = QColor("#FAFAFA");
        c.muted = QColor("#27272A");
        c.mutedForeground = QColor("#A1A1AA");
        c.accent = QColor("#27272A");
        c.accentForeground = QColor("#FAFAFA");
        c.destructive = QColor("#EF4444");
        c.destructiveForeground = QColor("#FEF2F2");
        c.border = QColor("#27272A");
        c.input = QColor("#3F3F46");
    }
    return c;
}

}  // namespace

QString accentPresetName(AccentPreset preset) {
    switch (preset) {
    case AccentPreset::rose: return QStringLiteral("rose");
    case AccentPreset::orange: return QStringLiteral("orange");
    case AccentPreset::green: return QStringLiteral("green");
    case AccentPreset::blue: return QStringLiteral("blue");
    case AccentPreset::yellow: return QStringLiteral("yellow");
    case AccentPreset::violet: return QStringLiteral("violet");
    }
    return {};
}

const QStringList& uiFontFamilies() {
    // Built on the first call and kept, so the returned reference stays valid while the program
    // runs.
    static const QStringList families = {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("Noto Sans CJK"), QStringLiteral("sans-serif")};
    return families;
}

Theme themePreset(AccentPreset preset, Brightness brightness) {
    const AccentPair pair = accentOf(preset);
    const Accent& accent = brightness == Brightness::light ? pair.light : pair.dark;
    Theme theme;
    theme.brightness = brightness;
    theme.colors = neutralBase(brightness);
    // Within one brightness, the primary is the only colour by which the theme lookup tells
    // presets apart. Two presets sharing it would share a lookup key, and the one registered later
    // would answer for both.
    theme.colors.primary = QColor(accent.primary);
    theme.colors.primaryForeground = QColor(accent.primaryForeground);
    theme.colors.primaryContainer = QColor(accent.container);
    theme.colors.primaryContainerForeground = QColor(accent.containerForeground);
    theme.colors.ring = QColor(accent.primary);
    theme.fontFamilies = uiFontFamilies();
    return theme;
}

}  // namespace platform::ui
