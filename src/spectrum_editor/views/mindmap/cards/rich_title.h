#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace mindmap::cards {

// A stored rich text (Delta JSON, or plain text with formula markers)
// prepared for one font: measured once, painted as often as needed.
class RichTitle {
public:
    virtual ~RichTitle() = default;

    // The size at `maxWidth` (none: unbounded) with at most `maxLines` lines,
    // the last cut with an ellipsis.
    [[nodiscard]] virtual QSizeF size(std::optional<qreal> maxWidth, int maxLines) const = 0;
    // Paints into `rect`, whose width is the line width.
    virtual void paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const = 0;
};

// Prepares stored rich texts for display. Until installRichInlineTitles()
// registers the rich content's inline text (rich_inline_titles.h), titles
// show as plain text, exactly as stored.
class RichTitleRenderer {
public:
    virtual ~RichTitleRenderer() = default;
    [[nodiscard]] virtual std::shared_ptr<const RichTitle> prepare(const QString& stored, const QFont& font) = 0;
};

[[nodiscard]] RichTitleRenderer& richTitleRenderer();
// Null puts the plain-text fallback back.
void registerRichTitleRenderer(std::shared_ptr<RichTitleRenderer> renderer);
[[nodiscard]] bool hasRichTitleRenderer();

// A plain text in one font, nothing read as markup: the fallback titles and
// the cards' subtitles.
[[nodiscard]] std::shared_ptr<const RichTitle> plainTitle(const QString& text, const QFont& font);

}  // namespace mindmap::cards
