#pragma once

#include "platform/ui/button.h"
#include "platform/ui/theme.h"

#include <QColor>

namespace platform::ui {

// The button's tokens as plain values, for views that paint a button look
// without being a Button (a card drawn on a canvas, say) and for the Button
// itself, so the two never drift apart.

struct ButtonMetrics {
    qreal height = 36;
    qreal horizontalPadding = 16;  // on each side
    qreal verticalPadding = 8;     // on each side, for content taller than one label line
    qreal spacing = 8;             // between the icons and the label
    qreal radius = 8;
    qreal borderWidth = 1;
    qreal iconSize = 16;
};

[[nodiscard]] ButtonMetrics buttonMetrics(const Theme& theme, ButtonSize size);

enum class ButtonState { normal, hovered, pressed, disabled };

struct ButtonColors {
    QColor fill;
    QColor text;
    QColor border;  // transparent: none

    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};

// What a button of `variant` paints with in `state`. A disabled button uses
// its normal colours and is drawn at `kDisabledButtonOpacity` as a whole.
[[nodiscard]] ButtonColors buttonColors(const Theme& theme, ButtonVariant variant, ButtonState state);

inline constexpr double kDisabledButtonOpacity = 0.5;

// The kit's rule for the shaded states of a fill colour.
[[nodiscard]] QColor hoveredVariant(const QColor& fill);
[[nodiscard]] QColor pressedVariant(const QColor& fill);
// A colour as a disabled control shows it.
[[nodiscard]] QColor disabledVariant(const QColor& color);

}  // namespace platform::ui
