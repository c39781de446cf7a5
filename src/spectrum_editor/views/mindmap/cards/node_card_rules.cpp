/*
 * Decides how a node card behaves and looks from its inputs alone, so that painting, layout and
 * pointer handling can share the answers. The mode settles the pointer rules, and those settle
 * whether the card is drawn disabled. Colours are built in layers, where a later one overrides an
 * earlier: button kit, diff status, fill, accent. The indicators and the paint comparison are
 * derived the same way and keep no state.
 */
#include "spectrum_editor/views/mindmap/cards/node_card_rules.h"

#include "platform/ui/color_contrast.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QStringList>


namespace mindmap::cards {

using platform::ui::ButtonColors;
using platform::ui::ButtonState;
using platform::ui::ButtonVariant;
using platform::ui::isLightColor;

namespace {

bool given(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

// A mode set on the card wins over its callbacks, so a card in display mode stays passive even
// with a tap handler.
NodeInteractionMode effectiveMode(const MindmapNodeCard& card) {
    if (card.mode) return *card.mode;
    return card.onTap || card.onContextMenu ? NodeInteractionMode::action : NodeInteractionMode::display;
}

CardPointerRules cardPointerRules(const MindmapNodeCard& card) {
    CardPointerRules rules;
    if (effectiveMode(card) == NodeInteractionMode::display) {
        rules.press = CardPress::inert;
        rules.takesPointer = false;
        return rules;
    }
    // With only a context menu the card ignores plain taps but is not disabled; the disabled look
    // is left to an action card with neither callback.
    rules.press = card.onTap ? CardPress::tap : card.onContextMenu ? CardPress::inert : CardPress::disabled;
    rules.secondaryTap = bool(card.onContextMenu);
    return rules;
}

// Unchanged is folded into no status, so both look the same and compare equal.
std::optional<NodeDiffStatus> effectiveDiffStatus(const MindmapNodeCard& card) {
    if (!card.diffStatus || *card.diffStatus == NodeDiffStatus::unchanged) return std::nullopt;
    return card.diffStatus;
}

const ButtonColors& CardLook::colorsIn(ButtonState state) const {
    switch (state) {
    case ButtonState::hovered: return hovered;
    case ButtonState::pressed: return pressed;
    case ButtonState::disabled: return disabled;
    case ButtonState::normal: break;
    }
    return normal;
}

CardLook cardLook(const MindmapNodeCard& card, const platform::ui::Theme& theme) {
    CardLook look;
    const auto status = effectiveDiffStatus(card);
    const bool outlined = card.syncState && *card.syncState != NodeSyncVisualState::synced;
    // A diff status outranks the sync state: its card stays on the secondary variant even when
    // unsynced.
    look.variant = !status && outlined ? ButtonVariant::outline : ButtonVariant::secondary;
    const auto kit = [&](ButtonState state) { return platform::ui::buttonColors(theme, look.variant, state); };
    look.normal = kit(ButtonState::normal);
    look.hovered = kit(ButtonState::hovered);
    look.pressed = kit(ButtonState::pressed);
    // Starts from the normal colours, because the painter fades a disabled card through its
    // opacity instead.
    look.disabled = kit(ButtonState::normal);
    look.radius = platform::ui::buttonMetrics(theme, platform::ui::ButtonSize::regular).radius;
    look.borderWidth = theme.metrics.borderWidth;
    const auto contrast = [](const QColor& background) { return isLightColor(background) ? QColor(Qt::black) : QColor(Qt::white); };
    if (status) {
        const QColor fill = *paint::nodeDiffStatusColor(status);
        const QColor text = contrast(fill);
        look.normal = {fill, text, look.normal.border};
        look.hovered = {platform::ui::hoveredVariant(fill), text, look.hovered.border};
        look.pressed = {platform::ui::hoveredVariant(fill), text, look.pressed.border};
        look.disabled = {platform::ui::disabledVariant(fill), platform::ui::disabledVariant(text), look.disabled.border};
        // The status colours above are already muted for the disabled state, so fading them as
        // well would dim the card twice.
        look.disabledOpacity = 1;
        look.radius = kCardRadius;
    }
    if (card.fillColor) {
        // A translucent fill lets the map's background through: the text
        // must read against the colour seen, not the fill's own.
        QColor opaqueFill = *card.fillColor;
        opaqueFill.setAlpha(255);
        // The fill's alpha serves as the blend weight: black at 0.25 over white gives a light
        // grey, and so black text where the fill alone would call for white.
        const QColor text = contrast(platform::ui::lerpColor(theme.colors.background, opaqueFill, card.fillColor->alphaF()));
        // One fill serves all four states, so hover and press no longer change it; the borders
        // stay as they were.
        for (auto* colors : {&look.normal, &look.hovered, &look.pressed, &look.disabled}) {
            colors->fill = *card.fillColor;
            colors->text = text;
        }
    }
    if (card.accentColor) {
        for (auto* colors : {&look.normal, &look.hovered, &look.pressed, &look.disabled}) colors->border = *card.accentColor;
        if (!status) look.radius = kCardRadius;
    }
    look.drawnDisabled = cardPointerRules(card).press == CardPress::disabled;
    look.draftIcon = card.syncState == NodeSyncVisualState::unsavedDraft;

    // Dimming drops the outline altogether. Otherwise alert beats selection, except on a card with
    // an accent colour, where alert draws no ring and only selection does.
    if (card.dimmed) {
        look.opacity = kDimmedOpacity;
    } else if (!card.accentColor) {
        if (card.alert) {
            look.outline = theme.colors.destructive;
        } else if (card.selected) {
            look.outline = theme.colors.primary;
        }
    } else if (card.selected) {
        look.outline = theme.colors.primary;
    }
    look.outlineWidth = theme.metrics.borderWidth;
    look.outlineGap = theme.metrics.borderWidth;
    look.outlineRadius = kCardRadius;
    return look;
}

QString syncStateText(NodeSyncVisualState state) {
    switch (state) {
    case NodeSyncVisualState::synced: return QStringLiteral("已与云端同步");
    case NodeSyncVisualState::savedNotSynced: return QStringLiteral("已保存，尚未同步");
    case NodeSyncVisualState::unsavedDraft: return QStringLiteral("存在未保存的草稿");
    }
    return {};
}

// The card's own text comes first, then the sync state, then the context menu hint. With no lines
// the result is nullopt rather than an empty string.
std::optional<QString> cardTooltip(const MindmapNodeCard& card) {
    QStringList lines;
    if (given(card.tooltip)) lines << *card.tooltip;
    if (card.syncState) lines << syncStateText(*card.syncState);
    if (effectiveMode(card) == NodeInteractionMode::action && card.onContextMenu) {
        lines << QStringLiteral("右键可查看更多操作");
    }
    if (lines.isEmpty()) return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> warningText(const MindmapNodeCard& card) {
    if (card.warnings.isEmpty()) return std::nullopt;
    return card.warnings.join(QLatin1Char('\n'));
}

CardIndicators cardIndicators(const MindmapNodeCard& card) {
    CardIndicators indicators;
    indicators.localFlag = card.showLocalFlag && card.locallyFlagged;
    indicators.warnings = !card.warnings.isEmpty();
    indicators.lastTaught = card.lastTaught;
    // A count of 0 is left out like a missing one, so a finished list takes no room in the strip.
    if (card.node && card.node->todoCount() && *card.node->todoCount() >= 1) indicators.todoCount = card.node->todoCount();
    return indicators;
}

}  // namespace mindmap::cards

namespace mindmap::cards {

// Callbacks cannot be compared, so they count only through the press rule they lead to. Whatever
// painting comes to depend on must be compared here too, or a changed card would pass for the
// same; tooltip and warning wording are left out because they are not painted.
bool cardsPaintAlike(const MindmapNodeCard& a, const MindmapNodeCard& b) {
    const auto ra = cardPointerRules(a);
    const auto rb = cardPointerRules(b);
    return a.node == b.node && ra.press == rb.press && a.subtitle == b.subtitle && a.syncState == b.syncState &&
           effectiveDiffStatus(a) == effectiveDiffStatus(b) && a.dimmed == b.dimmed && a.alert == b.alert &&
           a.accentColor == b.accentColor && a.fillColor == b.fillColor && a.selected == b.selected &&
           cardIndicators(a) == cardIndicators(b) && a.fillWidth == b.fillWidth;
}

}  // namespace mindmap::cards
