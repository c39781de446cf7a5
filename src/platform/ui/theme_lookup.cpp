#include "platform/ui/theme_lookup.h"

#include "platform/ui/theme_presets.h"

#include <QHashFunctions>

#include <array>
#include <unordered_map>
#include <vector>

namespace platform::ui {
namespace {

// The roles that tell one theme's palette from another's: its surfaces,
// borders and accent. Text colours stay out, since a widget may set its own.
constexpr std::array kKeyRoles = {QPalette::Window, QPalette::Base,   QPalette::AlternateBase, QPalette::Button,
                                  QPalette::Light,  QPalette::Mid,    QPalette::Dark,          QPalette::Link,
                                  QPalette::BrightText, QPalette::ToolTipBase, QPalette::ToolTipText};

using PaletteKey = std::array<QRgb, kKeyRoles.size()>;

PaletteKey keyOf(const QPalette& palette) {
    PaletteKey key{};
    for (std::size_t i = 0; i < kKeyRoles.size(); ++i) key[i] = palette.color(QPalette::Active, kKeyRoles[i]).rgba();
    return key;
}

struct PaletteKeyHash {
    std::size_t operator()(const PaletteKey& key) const noexcept { return qHashRange(key.begin(), key.end()); }
};

// A theme as the lookup keeps it, with the number of its sizes: themes that
// lay out alike share one, so a widget tells a change of colours alone from
// one that needs a new layout by comparing two numbers.
struct RegisteredTheme {
    Theme theme;
    quint64 sizes = 0;
};

struct Registry {
    std::unordered_map<PaletteKey, std::weak_ptr<const RegisteredTheme>, PaletteKeyHash> themes;
    std::shared_ptr<const RegisteredTheme> application;
    // One sample theme per sizes number.
    std::vector<Theme> sizeSamples;
    // Counts every change of what the lookup answers, so caches know when to ask again.
    quint64 generation = 1;
    std::size_t pruneAt = 64;
    // The last palette asked about: the widgets below one container share
    // their palette's data, so a theme change asks about the same one in a row.
    qint64 lastPalette = 0;
    quint64 lastGeneration = 0;
    std::shared_ptr<const RegisteredTheme> last;

    Registry() { application = entryFor(themePreset(AccentPreset::blue, Brightness::light)); }

    std::shared_ptr<const RegisteredTheme> entryFor(Theme theme) {
        quint64 sizes = 0;
        while (sizes < sizeSamples.size() && !sameSizes(sizeSamples[sizes], theme)) ++sizes;
        if (sizes == sizeSamples.size()) sizeSamples.push_back(theme);
        return std::make_shared<const RegisteredTheme>(RegisteredTheme{std::move(theme), sizes + 1});
    }

    // Drops the themes no scope shows any more, once enough have gathered
    // (an animated change registers one per frame).
    void pruneIfFull() {
        if (themes.size() < pruneAt) return;
        std::erase_if(themes, [](const auto& entry) { return entry.second.expired(); });
        pruneAt = std::max<std::size_t>(64, themes.size() * 2);
    }

    std::shared_ptr<const RegisteredTheme> lookup(const QPalette& palette) {
        if (last && palette.cacheKey() == lastPalette && generation == lastGeneration) return last;
        std::shared_ptr<const RegisteredTheme> found;
        const auto it = themes.find(keyOf(palette));
        if (it != themes.end()) found = it->second.lock();
        if (!found) found = application;
        last = found;
        lastPalette = palette.cacheKey();
        lastGeneration = generation;
        return found;
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::shared_ptr<const Theme> themeOfEntry(const std::shared_ptr<const RegisteredTheme>& entry) {
    return {entry, &entry->theme};
}

}  // namespace

QPalette paletteFor(const Theme& theme) {
    const ThemeColors& c = theme.colors;
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c.mutedForeground : c.foreground;
        palette.setColor(group, QPalette::Window, c.background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, c.background);
        palette.setColor(group, QPalette::AlternateBase, c.muted);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, c.mutedForeground);
        palette.setColor(group, QPalette::Button, c.secondary);
        palette.setColor(group, QPalette::ButtonText, disabled ? c.mutedForeground : c.secondaryForeground);
        palette.setColor(group, QPalette::BrightText, c.destructive);
        palette.setColor(group, QPalette::Highlight, withOpacity(c.primary, disabled ? 0.3 : 0.85));
        palette.setColor(group, QPalette::HighlightedText, c.primaryForeground);
        palette.setColor(group, QPalette::Link, c.primary);
        palette.setColor(group, QPalette::LinkVisited, c.primary);
        palette.setColor(group, QPalette::ToolTipBase, c.popover);
        palette.setColor(group, QPalette::ToolTipText, c.popoverForeground);
        palette.setColor(group, QPalette::Light, c.card);
        palette.setColor(group, QPalette::Midlight, c.muted);
        palette.setColor(group, QPalette::Mid, c.border);
        palette.setColor(group, QPalette::Dark, c.input);
        palette.setColor(group, QPalette::Shadow, withOpacity(QColor(Qt::black), 0.4));
    }
    return palette;
}

std::shared_ptr<const Theme> registerTheme(Theme theme) {
    Registry& r = registry();
    const PaletteKey key = keyOf(paletteFor(theme));
    auto& slot = r.themes[key];
    if (auto existing = slot.lock(); existing && existing->theme == theme) return themeOfEntry(existing);
    auto entry = r.entryFor(std::move(theme));
    slot = entry;
    ++r.generation;
    r.pruneIfFull();
    return themeOfEntry(entry);
}

std::shared_ptr<const Theme> themeForPalette(const QPalette& palette) { return themeOfEntry(registry().lookup(palette)); }

const Theme& applicationTheme() { return registry().application->theme; }

void setApplicationTheme(Theme theme) {
    Registry& r = registry();
    if (r.application->theme == theme) return;
    r.application = r.entryFor(std::move(theme));
    ++r.generation;
}

bool sameSizes(const Theme& a, const Theme& b) {
    return &a == &b || (a.text == b.text && a.metrics == b.metrics && a.fontFamilies == b.fontFamilies);
}

const std::shared_ptr<const Theme>& ThemeLookupCache::shared(const QPalette& palette) {
    Registry& r = registry();
    if (!theme_ || palette.cacheKey() != paletteKey_ || r.generation != generation_) {
        const auto entry = r.lookup(palette);
        theme_ = themeOfEntry(entry);
        sizes_ = entry->sizes;
        paletteKey_ = palette.cacheKey();
        generation_ = r.generation;
    }
    return theme_;
}

}  // namespace platform::ui
