#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

#include <map>
#include <memory>
#include <typeindex>

namespace platform::ui {

enum class Brightness { light, dark };

// The colours of a theme by role. Views take colours by role only, never
// fixed values (except black or white over video).
struct ThemeColors {
    QColor background;
    QColor foreground;
    QColor card;
    QColor cardForeground;
    QColor popover;
    QColor popoverForeground;
    QColor primary;
    QColor primaryForeground;
    QColor primaryContainer;
    QColor primaryContainerForeground;
    QColor secondary;
    QColor secondaryForeground;
    QColor muted;
    QColor mutedForeground;
    // Fill of a hovered ghost or outline control.
    QColor accent;
    QColor accentForeground;
    QColor destructive;
    QColor destructiveForeground;
    QColor border;
    // Border of text fields and other inputs.
    QColor input;
    // Keyboard focus ring.
    QColor ring;

    friend bool operator==(const ThemeColors&, const ThemeColors&) = default;
};

// A text style: size in logical pixels, weight on the 100..900 scale (400
// regular, 500 medium, 600 semi-bold, 700 bold) and line height as a factor
// of the size.
struct TextStyle {
    qreal size = 14;
    int weight = 400;
    qreal lineHeight = 1.4;

    [[nodiscard]] TextStyle withSize(qreal value) const { return {value, weight, lineHeight}; }
    [[nodiscard]] TextStyle withWeight(int value) const { return {size, value, lineHeight}; }

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct ThemeTextStyles {
    TextStyle headlineSmall{24, 600, 1.3};
    TextStyle titleLarge{20, 600, 1.3};
    TextStyle titleMedium{16, 600, 1.4};
    TextStyle bodyLarge{16, 400, 1.5};
    TextStyle bodyMedium{14, 400, 1.5};
    TextStyle bodySmall{12, 400, 1.4};
    // Labels of controls, badges and captions.
    TextStyle small{12, 500, 1.2};
    TextStyle label{14, 500, 1.2};

    friend bool operator==(const ThemeTextStyles&, const ThemeTextStyles&) = default;
};

// Sizes that controls share, in logical pixels.
struct ThemeMetrics {
    qreal radius = 8;
    qreal borderWidth = 1;
    qreal controlHeight = 36;
    qreal smallControlHeight = 32;
    qreal largeControlHeight = 40;
    qreal focusRingWidth = 2;

    friend bool operator==(const ThemeMetrics&, const ThemeMetrics&) = default;
};

// The UI kit's theme: colours by role, text styles, shared sizes, the font
// families (the UI font first, Noto CJK after it for Chinese), and typed
// extensions that layers above the kit attach (series colours, say).
struct Theme {
    Brightness brightness = Brightness::light;
    ThemeColors colors;
    ThemeTextStyles text;
    ThemeMetrics metrics;
    QStringList fontFamilies;

    [[nodiscard]] bool isDark() const { return brightness == Brightness::dark; }

    // A font of the theme's families in the style (pixel size and weight).
    [[nodiscard]] QFont font(const TextStyle& style) const;

    // The extension of type T, or nullptr.
    template <class T>
    [[nodiscard]] const T* extension() const {
        const auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }
    // A copy with the extension of type T set (replacing one of that type).
    template <class T>
    [[nodiscard]] Theme withExtension(T value) const {
        Theme copy = *this;
        copy.extensions_[std::type_index(typeid(T))] = std::make_shared<const T>(std::move(value));
        return copy;
    }

    // Equal colours, styles, sizes and families; extensions compare by
    // identity, since the kit cannot know their types' equality.
    friend bool operator==(const Theme& a, const Theme& b);

private:
    std::map<std::type_index, std::shared_ptr<const void>> extensions_;
};

// The colours of `from` moved a share `t` (0..1) towards those of `to`; the
// rest (styles, sizes, brightness, extensions) is `to`'s once t > 0.
[[nodiscard]] Theme lerpTheme(const Theme& from, const Theme& to, double t);

// `color` with its alpha set to `opacity` (0..1) of full.
[[nodiscard]] QColor withOpacity(QColor color, double opacity);
// The colour a share `t` of the way from `a` to `b`.
[[nodiscard]] QColor lerpColor(const QColor& a, const QColor& b, double t);

}  // namespace platform::ui
