/*
 * Turns a card's inputs and measured texts into rectangles, without painting or keeping state. The
 * indicators are first lined up in a strip of their own, then the label's width is shared between
 * title and strip, and last everything is moved into the card's coordinates. Heights follow from
 * widths, since a narrowed title column can wrap the subtitle, so the widths must be settled
 * first.
 */
#include "spectrum_editor/views/mindmap/cards/node_card_layout.h"

#include <algorithm>

namespace mindmap::cards {

namespace {

constexpr qreal kFlagGap = 12;
constexpr qreal kIndicatorGap = 8;
constexpr qreal kFlagSize = 18;
constexpr qreal kWarningSize = 14;
constexpr qreal kLastTaughtSize = 16;
constexpr qreal kTodoIconSize = 12;
constexpr qreal kTodoIconGap = 2;
constexpr qreal kBadgePaddingX = 4;
constexpr qreal kBadgePaddingY = 2;

}  // namespace

// A width of 200 gives 90, and from 400 on the cap of 180 holds. A negative width counts as 0.
qreal indicatorBudget(std::optional<qreal> available) {
    if (!available) return kIndicatorBudget;
    return std::min(0.45 * std::max<qreal>(*available, 0), kIndicatorBudget);
}

// Unbounded, title and strip keep their widths, the strip up to its budget. When filling, the
// title gives up the whole budget even if the strip is narrower: at A 300, title 250 and strip 60,
// the budget is 135, the title gets 165 and the strip follows at 165. Otherwise the title column
// takes all the strip leaves, here 240, which pushes the strip to the right end even after a short
// title.
LabelLayout labelLayout(bool indicatorsShown, bool fillWidth, std::optional<qreal> available, qreal titleBlockWidth,
                        qreal stripWidth) {
    LabelLayout layout;
    if (!indicatorsShown) {
        layout.titleWidth = available ? std::min(titleBlockWidth, std::max<qreal>(*available, 0)) : titleBlockWidth;
        layout.width = layout.titleWidth;
        return layout;
    }
    const qreal budget = indicatorBudget(available);
    layout.indicatorsWidth = std::min(stripWidth, budget);
    if (!available) {
        layout.titleWidth = titleBlockWidth;
        layout.indicatorsX = layout.titleWidth;
        layout.width = layout.titleWidth + layout.indicatorsWidth;
    } else if (fillWidth) {
        layout.titleWidth = std::min(titleBlockWidth, std::max<qreal>(*available - budget, 0));
        layout.indicatorsX = layout.titleWidth;
        layout.width = layout.titleWidth + layout.indicatorsWidth;
    } else {
        const qreal a = std::max<qreal>(*available, 0);
        layout.indicatorsWidth = std::min(layout.indicatorsWidth, a);
        layout.titleWidth = a - layout.indicatorsWidth;
        layout.indicatorsX = layout.titleWidth;
        layout.width = a;
    }
    return layout;
}

// The gap comes before each item, the first included, so it also parts the strip from the title. A
// flag and a warning give 12 + 18 + 8 + 14 = 52, with the icons at x 12 and 38.
IndicatorStrip indicatorStrip(const CardIndicators& indicators, QSizeF todoText) {
    IndicatorStrip strip;
    auto add = [&](IndicatorKind kind, qreal gap, QSizeF size) {
        strip.width += gap;
        strip.items.push_back({kind, QRectF(QPointF(strip.width, -size.height() / 2), size)});
        strip.width += size.width();
        strip.height = std::max(strip.height, size.height());
    };
    if (indicators.localFlag) add(IndicatorKind::localFlag, kFlagGap, QSizeF(kFlagSize, kFlagSize));
    if (indicators.warnings) add(IndicatorKind::warnings, kIndicatorGap, QSizeF(kWarningSize, kWarningSize));
    if (indicators.lastTaught) add(IndicatorKind::lastTaught, kIndicatorGap, QSizeF(kLastTaughtSize, kLastTaughtSize));
    if (indicators.todoCount) {
        // A count measuring 7 by 14 makes a badge 4 + 12 + 2 + 7 + 4 = 29 wide and 14 + 4 = 18
        // high.
        const QSizeF badge(kBadgePaddingX + kTodoIconSize + kTodoIconGap + todoText.width() + kBadgePaddingX,
                           std::max(kTodoIconSize, todoText.height()) + 2 * kBadgePaddingY);
        add(IndicatorKind::todo, kIndicatorGap, badge);
    }
    return strip;
}

CardGeometry cardGeometry(const MindmapNodeCard& card, const platform::ui::Theme& theme, const CardTextSizes& texts,
                          std::optional<qreal> maxWidth) {
    const auto metrics = platform::ui::buttonMetrics(theme, platform::ui::ButtonSize::regular);
    const bool draft = card.syncState == NodeSyncVisualState::unsavedDraft;
    const qreal draftWidth = draft ? kDraftIconSize + metrics.spacing : 0;
    const bool hasSubtitle = card.subtitle && !card.subtitle->isEmpty() && texts.subtitle;

    const auto indicators = cardIndicators(card);
    const auto strip = indicatorStrip(indicators, texts.todoCount);
    const qreal titleBlockNatural =
        std::max(texts.title.width(), hasSubtitle ? texts.subtitle(std::nullopt).width() : 0.0);

    // The label's width A: the card's width less its padding and the draft
    // icon, when the card is given a width.
    std::optional<qreal> available;
    if (maxWidth) available = std::max<qreal>(*maxWidth - 2 * metrics.horizontalPadding - draftWidth, 0);
    const auto label = labelLayout(indicators.any(), card.fillWidth, available, titleBlockNatural, strip.width);
    // A filling card's label spans all of A, even where title and strip together end sooner.
    const qreal labelWidth = maxWidth && card.fillWidth ? *available : label.width;

    const qreal titleHeight = texts.title.height();
    QSizeF subtitleSize;
    if (hasSubtitle) {
        // The subtitle is measured again only when its column is really narrower than the block.
        // The 0.01 absorbs rounding, which could otherwise wrap a subtitle that just fits.
        const bool capped = label.titleWidth + 0.01 < titleBlockNatural;
        subtitleSize = texts.subtitle(capped ? std::optional<qreal>(label.titleWidth) : std::nullopt);
    }
    const qreal blockHeight = titleHeight + (hasSubtitle ? kSubtitleGap + subtitleSize.height() : 0);
    const qreal labelHeight = std::max(blockHeight, indicators.any() ? strip.height : 0.0);
    const qreal contentHeight = std::max(labelHeight, draft ? kDraftIconSize : 0.0);

    CardGeometry geometry;
    const qreal width = maxWidth && card.fillWidth ? *maxWidth : 2 * metrics.horizontalPadding + draftWidth + labelWidth;
    const qreal height = std::max(metrics.height, contentHeight + 2 * metrics.verticalPadding);
    geometry.size = QSizeF(width, height);
    const qreal centreY = height / 2;
    qreal x = metrics.horizontalPadding;
    if (draft) {
        geometry.draftIcon = QRectF(x, centreY - kDraftIconSize / 2, kDraftIconSize, kDraftIconSize);
        x += draftWidth;
    }
    geometry.label = QRectF(x, centreY - labelHeight / 2, labelWidth, labelHeight);
    const qreal blockTop = centreY - blockHeight / 2;
    geometry.title = QRectF(x, blockTop, label.titleWidth, titleHeight);
    if (hasSubtitle) {
        geometry.subtitle = QRectF(x, blockTop + titleHeight + kSubtitleGap, label.titleWidth, subtitleSize.height());
    }
    if (indicators.any()) {
        const qreal stripX = x + label.indicatorsX;
        geometry.indicatorBox = QRectF(stripX, centreY - strip.height / 2, label.indicatorsWidth, strip.height);
        // Copied, because the strip is const and its slots still count from x 0 around y 0. Slots
        // past the box are kept, as the painter clips them.
        for (auto slot : strip.items) {
            slot.rect.translate(stripX, centreY);
            geometry.indicators.push_back(slot);
        }
    }
    return geometry;
}

}  // namespace mindmap::cards
