/*
 * Keeps an optional width and height beside an image with a load state, and derives the box, the
 * image's place in it and the painting from them on each call. Nothing derived is cached, so a
 * changed size or image takes effect at the next size() or paint().
 */
#include "content/toolbar/sized_image_embed_view.h"

#include "platform/ui/theme.h"

#include <QPainter>

namespace content::toolbar {

namespace {
constexpr qreal kSkeletonRadius = 4;
}

SizedImageEmbedView::SizedImageEmbedView(std::optional<double> width, std::optional<double> height)
    : width_(width), height_(height) {}

void SizedImageEmbedView::setSize(std::optional<double> width, std::optional<double> height) {
    width_ = width;
    height_ = height;
}

void SizedImageEmbedView::setImage(QImage image) {
    // A null image counts as a failed load, so the loaded state is entered only with an image that
    // can be measured.
    if (image.isNull()) {
        setFailed();
        return;
    }
    image_ = std::move(image);
    state_ = State::loaded;
}

void SizedImageEmbedView::setFailed() {
    // Dropping the image here also discards one that was loaded earlier.
    image_ = {};
    state_ = State::failed;
}

QSizeF SizedImageEmbedView::size() const {
    if (state_ != State::loaded) return {width_.value_or(kFallbackExtent), height_.value_or(kFallbackExtent)};
    const QSizeF natural = image_.deviceIndependentSize();
    if (width_ && height_) return {*width_, *height_};
    // The absent side follows the proportions: a 400 × 200 image with a held width of 100 gives
    // 100 × 50. The test for zero guards the division.
    if (width_) return {*width_, natural.width() > 0 ? natural.height() * *width_ / natural.width() : 0};
    if (height_) return {natural.height() > 0 ? natural.width() * *height_ / natural.height() : 0, *height_};
    return natural;
}

QRectF SizedImageEmbedView::imageRect() const {
    const QSizeF box = size();
    if (state_ != State::loaded) return {};
    // The image is fitted whole into the box and the space left over is split evenly: 400 × 200 in
    // a 100 × 100 box becomes 100 × 50 at (0, 25).
    const QSizeF fitted = image_.deviceIndependentSize().scaled(box, Qt::KeepAspectRatio);
    return {QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted};
}

void SizedImageEmbedView::paint(QPainter& painter, QPointF topLeft, const platform::ui::Theme& theme) const {
    const QRectF box(topLeft, size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (state_) {
    case State::loading:
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.muted);
        painter.drawRoundedRect(box, kSkeletonRadius, kSkeletonRadius);
        break;
    case State::failed:
        painter.fillRect(box, theme.colors.destructive);
        painter.setPen(theme.colors.destructiveForeground);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, failureText());
        break;
    case State::loaded: painter.drawImage(imageRect().translated(topLeft), image_); break;
    }
    painter.restore();
}

}  // namespace content::toolbar
