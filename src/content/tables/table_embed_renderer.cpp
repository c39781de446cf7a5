/*
 * Holds the inputs of one table (data, width mode, border colour, preview URLs, cell cache) and
 * turns them into a measured layout that the widget paints. Each setter stores its value and lays
 * out again at once, so no order of calls is needed. Until a table is set there is no layout, the
 * size hint is empty and nothing is painted.
 */
#include "content/tables/table_embed_renderer.h"

#include "platform/ui/theme_lookup.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

namespace content::tables {

TableRenderStyle tableRenderStyleFor(const QWidget& widget, std::optional<QColor> borderColor) {
    const auto theme = platform::ui::themeForPalette(widget.palette());
    TableRenderStyle style;
    style.text.font = widget.font();
    style.text.font.setPixelSize(14);
    // The font's pixel size and the separate pixelSize field are set to the same 14 and must
    // change together.
    style.text.pixelSize = 14;
    style.text.color = theme->colors.foreground;
    style.borderColor = borderColor.value_or(theme->colors.border);
    style.linkColor = theme->colors.primary;
    style.mutedColor = theme->colors.mutedForeground;
    return style;
}

TableEmbedRenderer::TableEmbedRenderer(QWidget* parent) : QWidget(parent) {}

void TableEmbedRenderer::setTable(content::format::TableEmbedData table) {
    table_ = std::move(table);
    relayout();
}

void TableEmbedRenderer::setWidthMode(TableWidthMode mode) {
    mode_ = mode;
    relayout();
}

void TableEmbedRenderer::setBorderColor(QColor color) {
    borderColor_ = std::move(color);
    relayout();
}

void TableEmbedRenderer::setPreviewUrls(QMap<QString, QString> previewUrls) {
    previewUrls_ = std::move(previewUrls);
    relayout();
}

void TableEmbedRenderer::setCache(std::shared_ptr<TableCellContentCache> cache) {
    // Null keeps the present cache, so the layout is always given one.
    if (cache) cache_ = std::move(cache);
    relayout();
}

void TableEmbedRenderer::relayout() {
    if (!table_) {
        layout_.reset();
        updateGeometry();
        return;
    }
    auto style = tableRenderStyleFor(*this, borderColor_);
    style.previewUrls = previewUrls_;
    // An image may arrive after the widget is gone; the QPointer is then null and the call does
    // nothing.
    style.relayout = [self = QPointer<TableEmbedRenderer>(this)] {
        if (self) self->relayout();
    };
    style.imagePaintables = imagePaintables_;
    // Replaces the old layout, so a pointer obtained from layout() earlier dangles after this
    // line.
    layout_ = std::make_unique<TableEmbedLayout>(*table_, std::move(style), mode_, cache_);
    updateGeometry();
    update();
}

QSize TableEmbedRenderer::sizeHint() const {
    if (!layout_) return {0, 0};
    // The extra pixel makes room for the half-pixel origin used in painting: a 200 × 90 layout
    // asks for 201 × 91.
    return layout_->size().toSize() + QSize(1, 1);
}

void TableEmbedRenderer::paintEvent(QPaintEvent* event) {
    if (!layout_) return;
    QPainter painter(this);
    layout_->paint(painter, {0.5, 0.5}, QRectF(event->rect()));
}

void TableEmbedRenderer::changeEvent(QEvent* event) {
    // The style copies the font and the theme's colours, so the old layout would keep painting
    // with the former ones.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) relayout();
    QWidget::changeEvent(event);
}

}  // namespace content::tables
