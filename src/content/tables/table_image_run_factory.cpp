/*
 * Finds or makes the paintable that stands for an image inside a table cell. A host's store first
 * looks for an equal earlier request and only on a miss asks the current factory. That factory is
 * one process-wide slot, with a muted text placeholder used while the slot is empty.
 */
#include "content/tables/table_image_run_factory.h"

#include <QFontMetricsF>
#include <QPainter>

namespace content::tables {

namespace {

const QString kImagePlaceholder = QStringLiteral("[图片]");

class PlaceholderImageRun : public TableImageRunPaintable {
public:
    PlaceholderImageRun(QFont font, QColor color) : font_(std::move(font)), color_(std::move(color)) {
        // Measured once with the same font and text that paint() uses, so the reserved size fits
        // what is drawn.
        const QFontMetricsF metrics(font_);
        size_ = {metrics.horizontalAdvance(kImagePlaceholder), metrics.height()};
    }
    [[nodiscard]] QSizeF size() const override { return size_; }
    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.save();
        painter.setFont(font_);
        painter.setPen(color_);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, kImagePlaceholder);
        painter.restore();
    }

private:
    QFont font_;
    QColor color_;
    QSizeF size_;
};

class PlaceholderFactory : public TableImageRunFactory {
public:
    std::shared_ptr<TableImageRunPaintable> create(const TableImageRunRequest& request) override {
        return std::make_shared<PlaceholderImageRun>(request.font, request.mutedColor);
    }
};

std::shared_ptr<TableImageRunFactory>& registered() {
    static std::shared_ptr<TableImageRunFactory> factory;
    return factory;
}

}  // namespace

std::shared_ptr<TableImageRunPaintable> TableImageRunPaintables::get(const TableImageRunRequest& request) {
    // Everything the paintable was made from but the callback, which is the
    // host's own each time.
    const auto same = [&request](const TableImageRunRequest& made) {
        return made.run == request.run && made.previewUrls == request.previewUrls && made.maxWidth == request.maxWidth &&
               made.maxHeight == request.maxHeight && made.font == request.font && made.mutedColor == request.mutedColor;
    };
    // On a match the new request's callback is dropped. The paintable has only what its first
    // request gave it, so that callback must outlast a single layout.
    for (const auto& [made, paintable] : made_)
        if (same(made)) return paintable;
    // A factory registered later serves new requests only; paintables already stored stay in use.
    auto paintable = tableImageRunFactory().create(request);
    made_.emplace_back(request, paintable);
    return paintable;
}

// Registering null brings the placeholder back.
void registerTableImageRunFactory(std::shared_ptr<TableImageRunFactory> factory) { registered() = std::move(factory); }

TableImageRunFactory& tableImageRunFactory() {
    static PlaceholderFactory placeholder;
    // The reference does not own the factory, so don't keep it across a later registration.
    return registered() ? *registered() : placeholder;
}

}  // namespace content::tables
