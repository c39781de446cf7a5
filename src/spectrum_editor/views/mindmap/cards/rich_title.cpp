/*
 * Keeps one process-wide title renderer and a plain-text fallback behind it. A caller asks
 * richTitleRenderer() for the current renderer and lets it prepare a title, which then measures
 * and paints itself from one InlineSpanText.
 */
#include "spectrum_editor/views/mindmap/cards/rich_title.h"

#include "platform/ui/inline_span_text.h"

namespace mindmap::cards {

namespace {

class PlainTitle final : public RichTitle {
public:
    PlainTitle(const QString& text, const QFont& font) : text_({platform::ui::InlineSpan::textRun(text, font)}) {}

    QSizeF size(std::optional<qreal> maxWidth, int maxLines) const override { return text_.size(maxWidth, maxLines); }
    void paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const override {
        text_.paint(painter, rect, maxLines, color);
    }

private:
    platform::ui::InlineSpanText text_;
};

class PlainTitleRenderer final : public RichTitleRenderer {
public:
    std::shared_ptr<const RichTitle> prepare(const QString& stored, const QFont& font) override {
        return plainTitle(stored, font);
    }
};

// A function-local static is built on first use, so a registration made during static
// initialisation still finds it constructed.
std::shared_ptr<RichTitleRenderer>& registered() {
    static std::shared_ptr<RichTitleRenderer> renderer;
    return renderer;
}

}  // namespace

std::shared_ptr<const RichTitle> plainTitle(const QString& text, const QFont& font) {
    return std::make_shared<PlainTitle>(text, font);
}

// The reference is good only until the next registration, which may destroy the renderer behind
// it, so fetch it anew for each use.
RichTitleRenderer& richTitleRenderer() {
    static PlainTitleRenderer fallback;
    auto& renderer = registered();
    return renderer ? *renderer : fallback;
}

void registerRichTitleRenderer(std::shared_ptr<RichTitleRenderer> renderer) { registered() = std::move(renderer); }

bool hasRichTitleRenderer() { return registered() != nullptr; }

}  // namespace mindmap::cards
