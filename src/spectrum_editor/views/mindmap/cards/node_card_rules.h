#pragma once

#include "platform/ui/button_style.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"

#include <QColor>
#include <QString>

#include <optional>

namespace mindmap::cards {

// The card's rules as pure functions of its inputs and the theme: the painter
// draws what these answer, and the tests hold them to their tables.

[[nodiscard]] NodeInteractionMode effectiveMode(const MindmapNodeCard& card);

// What a primary press does.
enum class CardPress : std::uint8_t {
    tap,       // calls onTap
    inert,     // does nothing, with the enabled look
    disabled,  // does nothing, drawn with the kit's disabled look
};

struct CardPointerRules {
    CardPress press = CardPress::inert;
    // False in `display`: the card lets every pointer through to what lies
    // below it (the map pans), but still shows its tooltip on hover.
    bool takesPointer = true;
    bool secondaryTap = false;  // calls onContextMenu
};

[[nodiscard]] CardPointerRules cardPointerRules(const MindmapNodeCard& card);

// A diff status, `unchanged` aside.
[[nodiscard]] std::optional<NodeDiffStatus> effectiveDiffStatus(const MindmapNodeCard& card);

struct CardLook {
    platform::ui::ButtonVariant variant = platform::ui::ButtonVariant::secondary;
    platform::ui::ButtonColors normal;
    platform::ui::ButtonColors hovered;
    platform::ui::ButtonColors pressed;
    platform::ui::ButtonColors disabled;
    qreal radius = 8;
    qreal borderWidth = 1;  // of the border, drawn inside the shape
    // Drawn in the disabled state: an explicit `action` card without
    // callbacks. The kit's variants draw their normal colours at its disabled
    // opacity; a status colouring has disabled colours of its own.
    bool drawnDisabled = false;
    double disabledOpacity = platform::ui::kDisabledButtonOpacity;
    // The ring outside the card: none, or its colour; it never changes the
    // card's size.
    std::optional<QColor> outline;
    qreal outlineWidth = 1;
    qreal outlineGap = 1;
    qreal outlineRadius = 10;
    double opacity = 1;  // 0.6 when dimmed
    bool draftIcon = false;

    [[nodiscard]] const platform::ui::ButtonColors& colorsIn(platform::ui::ButtonState state) const;
    // How far the ring reaches beyond the card (0 without one).
    [[nodiscard]] qreal outlineReach() const { return outline ? outlineGap + outlineWidth : 0; }
};

inline constexpr qreal kCardRadius = 10;
inline constexpr double kDimmedOpacity = 0.6;

[[nodiscard]] CardLook cardLook(const MindmapNodeCard& card, const platform::ui::Theme& theme);

// The tooltip lines joined by "\n", or none without a line.
[[nodiscard]] std::optional<QString> cardTooltip(const MindmapNodeCard& card);

// The warning messages joined by "\n", or none without one.
[[nodiscard]] std::optional<QString> warningText(const MindmapNodeCard& card);

struct CardIndicators {
    bool localFlag = false;
    bool warnings = false;
    bool lastTaught = false;
    std::optional<std::int64_t> todoCount;  // at least 1

    [[nodiscard]] bool any() const { return localFlag || warnings || lastTaught || todoCount; }
    friend bool operator==(const CardIndicators&, const CardIndicators&) = default;
};

[[nodiscard]] CardIndicators cardIndicators(const MindmapNodeCard& card);

// The sync line of the tooltip.
[[nodiscard]] QString syncStateText(NodeSyncVisualState state);

}  // namespace mindmap::cards

namespace mindmap::cards {

// Whether two cards paint the same picture (with the same measurement):
// their callbacks may differ, only what they show counts.
[[nodiscard]] bool cardsPaintAlike(const MindmapNodeCard& a, const MindmapNodeCard& b);

}  // namespace mindmap::cards
