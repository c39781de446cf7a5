/*
 * Chooses the colours of clue cards and supplies the painter that draws them. A process-wide slot
 * holds the registered painter; while it is empty, clueCardPainter answers a plain built-in frame.
 * A tone comes from comparing two ids, and tone, surface and selection together make a palette.
 */
#include "content/embeds/clue_card_painter.h"

#include "content/format/plain_text.h"
#include "platform/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace content::embeds {

namespace {

// Until the clue views register their card: the frame of radius 6 around
// the text, the empty label in italics.
class FramePainter final : public ClueCardPainter {
public:
    [[nodiscard]] QSizeF measure(const ClueCardInputs& in, double maxWidth) const override {
        const QFontMetricsF metrics(fontOf(in));
        // The 20 is the padding of 10 on each side. A text 100 wide with maxWidth 80 gives
        // min(120, 80) = 80 and is elided to 60 by paint; for a maxWidth below 24 the limit stays
        // 24, so some room for text remains.
        const double width = std::min(metrics.horizontalAdvance(textOf(in)) + 20, std::max(maxWidth, 24.0));
        return {width, metrics.height() + 12};
    }
    void paint(QPainter& painter, const QRectF& rect, const ClueCardInputs& in) const override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Width 0 must become NoPen, since Qt draws a pen of width 0 as a one-pixel line.
        painter.setPen(in.palette.borderWidth > 0 ? QPen(in.palette.border, in.palette.borderWidth) : Qt::NoPen);
        painter.setBrush(in.palette.background);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setFont(fontOf(in));
        painter.setPen(in.palette.text);
        const QFontMetricsF metrics(painter.font());
        painter.drawText(rect.adjusted(10, 6, -10, -6), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(textOf(in), Qt::ElideRight, rect.width() - 20));
        painter.restore();
    }

private:
    // A font given in the inputs wins outright, without emphasis or italics added. measure and
    // paint both use this, so the size fits the text drawn.
    static QFont fontOf(const ClueCardInputs& in) {
        if (in.font) return *in.font;
        QFont font;
        font.setPixelSize(13);
        font.setWeight(in.emphasised ? QFont::DemiBold : QFont::Normal);
        font.setItalic(!in.displayText || in.displayText->isEmpty());
        return font;
    }
    static QString textOf(const ClueCardInputs& in) {
        if (!in.displayText || in.displayText->isEmpty()) return in.emptyLabel;
        return format::deltaJsonToPlainText(*in.displayText);
    }
};

std::shared_ptr<const ClueCardPainter>& registered() {
    static std::shared_ptr<const ClueCardPainter> painter;
    return painter;
}

}  // namespace

PropositionCardPalette propositionCardPalette(const platform::ui::Theme& theme, bool selected, PropositionCardTone tone,
                                              PropositionCardSurface surface) {
    using platform::ui::withOpacity;
    const auto& c = theme.colors;
    // The choice rests on the enumerator's number: 0 is bare, 2 is muted and the rest are tinted,
    // so reordering PropositionCardSurface changes how cards look.
    const int position = static_cast<int>(surface);
    PropositionCardPalette palette;
    palette.text = c.foreground;
    palette.icon = tone == PropositionCardTone::reuse ? c.mutedForeground : c.primary;
    if (position == 0) {
        palette.background = Qt::transparent;
        palette.border = Qt::transparent;
        palette.borderWidth = 0;
    } else if (position == 2) {
        palette.background = c.muted;
        palette.border = c.border;
    } else {
        const QColor tint = tone == PropositionCardTone::origin  ? c.primary
                            : tone == PropositionCardTone::reuse ? c.mutedForeground
                                                                 : c.border;
        palette.background = withOpacity(tint, theme.isDark() ? 0.18 : 0.08);
        palette.border = withOpacity(tint, 0.35);
    }
    // Comes last so that selection overrides every surface, even the bare one, which gets a border
    // here.
    if (selected) {
        palette.background = withOpacity(c.primary, theme.isDark() ? 0.3 : 0.16);
        palette.border = c.primary;
        palette.borderWidth = 1.5;
        palette.icon = c.primary;
        palette.text = c.primary;
    }
    return palette;
}

PropositionCardTone propositionCardToneFor(const std::optional<QString>& origin, const std::optional<QString>& current) {
    if (!origin || !current || origin->isEmpty() || current->isEmpty()) return PropositionCardTone::fallback;
    return origin->compare(*current, Qt::CaseInsensitive) == 0 ? PropositionCardTone::origin
                                                               : PropositionCardTone::reuse;
}

void registerClueCardPainter(std::shared_ptr<const ClueCardPainter> painter) { registered() = std::move(painter); }

// The reference belongs to the slot or to the built-in frame, so do not keep it across a call to
// registerClueCardPainter. Registering null brings the built-in frame back.
const ClueCardPainter& clueCardPainter() {
    static const FramePainter fallback;
    const auto& painter = registered();
    return painter ? *painter : static_cast<const ClueCardPainter&>(fallback);
}

}  // namespace content::embeds
