#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace platform::ui {
struct Theme;
}

// How a clue (线索) card looks wherever one is drawn, and the one painter
// that draws it. The solution-flow clue views register the real card; until
// they do, the card is the palette's frame around its text.
namespace content::embeds {

// Where the card sits; the order matters (layouts and palettes group the
// surfaces by position: 0 plain, 2 row, 5 compact, the others compact and
// left-aligned). The last two are kept for their places only.
enum class PropositionCardSurface { dialogRow, editableEmbed, segmentList, toolbar, inlineChip, compactChip };
// The clue starts in the segment shown, is reused from elsewhere, or there
// is no flow to tell.
enum class PropositionCardTone { origin, reuse, fallback };

struct PropositionCardPalette {
    QColor background;
    QColor border;
    double borderWidth = 1;
    QColor icon;
    QColor text;
};

// Position 0: no background and no border; position 2: the theme's muted
// background; the others a light tint.
[[nodiscard]] PropositionCardPalette propositionCardPalette(const platform::ui::Theme& theme, bool selected,
                                                            PropositionCardTone tone,
                                                            PropositionCardSurface surface =
                                                                PropositionCardSurface::editableEmbed);
// fallback when either id is missing, origin when equal, reuse otherwise.
[[nodiscard]] PropositionCardTone propositionCardToneFor(const std::optional<QString>& originSegmentId,
                                                         const std::optional<QString>& currentSegmentId);

// What a card shows: the clue's display text (Delta JSON or plain), or the
// empty label in italics when it has none.
struct ClueCardInputs {
    std::optional<QString> displayText;
    QString emptyLabel;
    PropositionCardPalette palette;
    PropositionCardSurface surface = PropositionCardSurface::editableEmbed;
    bool emphasised = false;
    int maxLines = 0;  // 0: no limit
    std::optional<QFont> font;  // overrides the default 13 px text
};

class ClueCardPainter {
public:
    virtual ~ClueCardPainter() = default;
    [[nodiscard]] virtual QSizeF measure(const ClueCardInputs& inputs, double maxWidth) const = 0;
    virtual void paint(QPainter& painter, const QRectF& rect, const ClueCardInputs& inputs) const = 0;
};

void registerClueCardPainter(std::shared_ptr<const ClueCardPainter> painter);
// The registered painter, else the palette's frame around the plain text.
[[nodiscard]] const ClueCardPainter& clueCardPainter();

}  // namespace content::embeds
