#pragma once

#include "platform/ui/inline_span_text.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace content::toolbar {

// A stored rich text (Delta JSON, or plain text with formula markers) shown
// as one paragraph of inline spans in a style: text as text, formulas laid
// out by the LaTeX renderer in the middle of the line. Start-aligned; with
// one line at most there is no soft wrapping, and what does not fit ends
// with an ellipsis. Measured once, painted as often as needed; any screen
// can show one (the mind-map cards adapt it to their title interface).
class RichInlineText {
public:
    RichInlineText(const QString& stored, const QFont& style);

    // The size at `maxWidth` (none: unbounded) with at most `maxLines` lines.
    [[nodiscard]] QSizeF size(std::optional<qreal> maxWidth, int maxLines) const {
        return text_.size(maxWidth, maxLines);
    }
    // Paints into `rect`, whose width is the line width.
    void paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const {
        text_.paint(painter, rect, maxLines, color);
    }
    // What shows at that width, formulas as U+FFFC (tests).
    [[nodiscard]] QString shownText(std::optional<qreal> maxWidth, int maxLines) const {
        return text_.shownText(maxWidth, maxLines);
    }

private:
    platform::ui::InlineSpanText text_;
};

}  // namespace content::toolbar
