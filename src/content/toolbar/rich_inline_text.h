#pragma once

#include "platform/ui/inline_span_text.h"
#include "spectrum_editor/views/mindmap/cards/rich_title.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <optional>

namespace content::toolbar {

// A stored rich text (Delta JSON, or plain text with formula markers) shown
// as one paragraph of inline spans in a style: text as text, formulas laid
// out by the LaTeX renderer in the middle of the line. Start-aligned; with
// one line at most there is no soft wrapping, and what does not fit ends
// with an ellipsis. Measured once, painted as often as needed.
class RichInlineText final : public mindmap::cards::RichTitle {
public:
    RichInlineText(const QString& stored, const QFont& style);

    QSizeF size(std::optional<qreal> maxWidth, int maxLines) const override { return text_.size(maxWidth, maxLines); }
    void paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const override {
        text_.paint(painter, rect, maxLines, color);
    }
    // What shows at that width, formulas as U+FFFC (tests).
    [[nodiscard]] QString shownText(std::optional<qreal> maxWidth, int maxLines) const {
        return text_.shownText(maxWidth, maxLines);
    }

private:
    platform::ui::InlineSpanText text_;
};

// The cards' titles through RichInlineText.
class RichInlineTitleRenderer final : public mindmap::cards::RichTitleRenderer {
public:
    std::shared_ptr<const mindmap::cards::RichTitle> prepare(const QString& stored, const QFont& font) override;
};

// Registers RichInlineTitleRenderer as the cards' title renderer; the
// program calls it at start-up beside the other registrations.
void registerRichInlineTitles();

}  // namespace content::toolbar
