#pragma once

#include "platform/ui/theme.h"
#include "spectrum_editor/views/mindmap/cards/node_card_rules.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace mindmap::cards {

// Where the parts of a card go, as a pure function of its inputs, the theme
// and the sizes its texts measure.

// The indicators never take more than this, and in an unbounded width
// exactly this much at most.
inline constexpr qreal kIndicatorBudget = 180;
inline constexpr qreal kDraftIconSize = 16;
inline constexpr qreal kSubtitleGap = 2;
inline constexpr int kSubtitleMaxLines = 2;

// The label's parts across its width A (none: unbounded).
struct LabelLayout {
    qreal titleWidth = 0;
    qreal indicatorsX = 0;
    qreal indicatorsWidth = 0;  // the strip's box, clipped at the budget
    qreal width = 0;

    friend bool operator==(const LabelLayout&, const LabelLayout&) = default;
};

// The budget D of the indicators at a width A: min(0.45 × A, 180), or 180
// when A is unbounded.
[[nodiscard]] qreal indicatorBudget(std::optional<qreal> available);

[[nodiscard]] LabelLayout labelLayout(bool indicatorsShown, bool fillWidth, std::optional<qreal> available,
                                      qreal titleBlockWidth, qreal stripWidth);

// What the card's texts measure.
struct CardTextSizes {
    QSizeF title;  // one line, unbounded
    // The subtitle at a width (none: unbounded), at most two lines; empty
    // when the card has no subtitle.
    std::function<QSizeF(std::optional<qreal> width)> subtitle;
    QSizeF todoCount;  // the to-do count's text
};

enum class IndicatorKind : std::uint8_t { localFlag, warnings, lastTaught, todo };

struct IndicatorSlot {
    IndicatorKind kind = IndicatorKind::localFlag;
    QRectF rect;  // in the card; may lie beyond the indicator box, which clips it
};

struct IndicatorStrip {
    std::vector<IndicatorSlot> items;  // at x from 0, centred on y 0
    qreal width = 0;
    qreal height = 0;
};

[[nodiscard]] IndicatorStrip indicatorStrip(const CardIndicators& indicators, QSizeF todoText);

struct CardGeometry {
    QSizeF size;
    std::optional<QRectF> draftIcon;
    QRectF label;
    QRectF title;
    std::optional<QRectF> subtitle;
    QRectF indicatorBox;  // empty without indicators
    std::vector<IndicatorSlot> indicators;
};

// The card's size and its parts in its own coordinates, laid out in the
// width `maxWidth` gives (none: unbounded, as in the map).
[[nodiscard]] CardGeometry cardGeometry(const MindmapNodeCard& card, const platform::ui::Theme& theme,
                                        const CardTextSizes& texts, std::optional<qreal> maxWidth);

}  // namespace mindmap::cards
