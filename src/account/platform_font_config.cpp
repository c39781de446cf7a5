/*
 * Combines a theme's font list with the platform's fallbacks. The theme's list is split into a
 * main family and its fallbacks, merged with the configuration, then joined again into one list
 * without repeats. Named fonts are kept ahead of generic families throughout the fallbacks.
 */
#include "account/platform_font_config.h"

#include <QSet>

namespace account {

namespace {

bool isGenericFamily(const QString& family) {
    const QString name = family.trimmed().toLower();
    return name == u"sans-serif" || name == u"serif" || name == u"monospace";
}

// Appends the families of one kind in their given order, so calling it once per kind sorts a list
// without shuffling it.
void appendWhere(QStringList& out, const QStringList& families, bool generic) {
    for (const auto& family : families) {
        if (isGenericFamily(family) == generic) out.push_back(family);
    }
}

}  // namespace

PlatformFontConfig PlatformFontConfig::current() {
    // No main family is set, so merging with this configuration keeps the style's own.
    return {std::nullopt,
            {QStringLiteral("PingFang SC"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
             QStringLiteral("Noto Sans SC"), QStringLiteral("sans-serif")}};
}

QStringList dedupeFontFamilies(const QStringList& families) {
    QStringList out;
    QSet<QString> seen;
    for (const auto& family : families) {
        const QString trimmed = family.trimmed();
        if (trimmed.isEmpty()) continue;
        // Case and outer spaces are ignored when comparing, but the first spelling is the one
        // kept: " Arial" and "ARIAL" give "Arial".
        const QString folded = trimmed.toLower();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        out.push_back(trimmed);
    }
    return out;
}

FontFamilies mergeFontFallbacks(const FontFamilies& style, const PlatformFontConfig& config) {
    const QStringList own = style.fallbacks.value_or(QStringList());
    QStringList ordered;
    // Own fallbacks come before the configured ones, and generic names after both, so a generic
    // name is not tried ahead of a named font. Own fallbacks "Arial" and "serif" with current()
    // give Arial, the four named CJK fonts, serif, sans-serif.
    appendWhere(ordered, own, false);
    appendWhere(ordered, config.fallbacks, false);
    appendWhere(ordered, own, true);
    appendWhere(ordered, config.fallbacks, true);
    QStringList fallbacks = dedupeFontFamilies(ordered);
    FontFamilies merged;
    merged.family = config.family ? config.family : style.family;
    // An empty result stays unset instead of becoming an empty list.
    if (!fallbacks.isEmpty()) merged.fallbacks = std::move(fallbacks);
    return merged;
}

platform::ui::Theme withPlatformFonts(platform::ui::Theme theme, const PlatformFontConfig& config) {
    FontFamilies own;
    if (!theme.fontFamilies.isEmpty()) {
        own.family = theme.fontFamilies.front();
        own.fallbacks = theme.fontFamilies.mid(1);
    }
    const FontFamilies merged = mergeFontFallbacks(own, config);
    QStringList families;
    if (merged.family) families.push_back(*merged.family);
    families += merged.fallbacks.value_or(QStringList());
    // The merge compares fallbacks only with each other, so the main family can turn up again
    // among them. A theme holding just "PingFang SC" would list it twice without this step.
    theme.fontFamilies = dedupeFontFamilies(families);
    return theme;
}

}  // namespace account
