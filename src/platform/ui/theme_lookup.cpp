#include "platform/ui/theme_lookup.h"

#include "platform/ui/theme_presets.h"

#include <QHashFunctions>

#include <array>
#include <unordered_map>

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

struct Registry {
    std::unordered_map<PaletteKey, std::weak_ptr<const Theme>, PaletteKeyHash> themes;
    std::shared_ptr<const Theme> application =
        std::make_shared<const Theme>(themePreset(AccentPreset::blue, Brightness::light));
    // Counts every change of what the lookup answers, so caches know when to ask again.
    quint64 generation = 1;
    std::size_t pruneAt = 64;

    // Drops the themes no scope shows any more, once enough have gathered
    // (an animated change registers one per frame).
    void pruneIfFull() {
        if (themes.size() < pruneAt) return;
        std::erase_if(themes, [](const auto& entry) { return entry.second.expired(); });
        pruneAt = std::max<std::size_t>(64, themes.size() * 2);
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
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
    if (auto existing = slot.lock(); existing && *existing == theme) return existing;
    auto shared = std::make_shared<const Theme>(std::move(theme));
    slot = shared;
    ++r.generation;
    r.pruneIfFull();
    return shared;
}

std::shared_ptr<const Theme> themeForPalette(const QPalette& palette) {
    Registry& r = registry();
    const auto it = r.themes.find(keyOf(palette));
    if (it != r.themes.end()) {
        if (auto theme = it->second.lock()) return theme;
    }
    return r.application;
}

const Theme& applicationTheme() { return *registry().application; }

void setApplicationTheme(Theme theme) {
    Registry& r = registry();
    if (*r.application == theme) return;
    r.application = std::make_shared<const Theme>(std::move(theme));
    ++r.generation;
}

const Theme& ThemeLookupCache::themeFor(const QPalette& palette) {
    const quint64 generation = registry().generation;
    if (!theme_ || palette.cacheKey() != paletteKey_ || generation != generation_) {
        theme_ = themeForPalette(palette);
        paletteKey_ = palette.cacheKey();
        generation_ = generation;
    }
    return *theme_;
}

}  // namespace platform::ui
