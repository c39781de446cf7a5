/*
 * Backs card titles with content::toolbar::RichInlineText: prepare() builds one text per stored
 * string and font, and the title hands both measuring and painting to that object, so the two work
 * from the same text.
 */
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"

#include "content/toolbar/rich_inline_text.h"

namespace mindmap::cards {

namespace {

class RichInlineTitle final : public RichTitle {
public:
    RichInlineTitle(const QString& stored, const QFont& font) : text_(stored, font) {}

    QSizeF size(std::optional<qreal> maxWidth, int maxLines) const override { return text_.size(maxWidth, maxLines); }
    void paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const override {
        text_.paint(painter, rect, maxLines, color);
    }

private:
    content::toolbar::RichInlineText text_;
};

}  // namespace

std::shared_ptr<const RichTitle> RichInlineTitleRenderer::prepare(const QString& stored, const QFont& font) {
    return std::make_shared<RichInlineTitle>(stored, font);
}

// Titles prepared earlier keep the object they were made with; only later prepare() calls go
// through this renderer.
void installRichInlineTitles() { registerRichTitleRenderer(std::make_shared<RichInlineTitleRenderer>()); }

}  // namespace mindmap::cards
