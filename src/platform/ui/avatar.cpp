/*
 * Paints a circle in the middle of the widget, filled with the image or, without one, with an icon
 * on a flat colour. Setters store a value and ask for a repaint; the size setter also tells the
 * layout, because sizeHint is derived from it.
 */
#include "platform/ui/avatar.h"

#include "platform/ui/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace platform::ui {

Avatar::Avatar(qreal size, QWidget* parent) : Themed<QWidget>(parent), size_(size), placeholder_(icons::person) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Avatar::setImage(const QPixmap& image) {
    image_ = image;
    update();
}

void Avatar::clearImage() {
    image_ = QPixmap();
    update();
}

void Avatar::setPlaceholderIcon(const QString& icon) {
    placeholder_ = icon;
    update();
}

void Avatar::setPlaceholderScale(qreal scale) {
    placeholderScale_ = scale;
    update();
}

void Avatar::setAvatarSize(qreal size) {
    size_ = size;
    updateGeometry();
    update();
}

QSize Avatar::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void Avatar::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The layout may give less room than asked for: at 30 by 50 with a size of 40, the circle is
    // 30 across.
    const qreal side = std::min<qreal>(std::min(width(), height()), size_);
    QRectF circle(0, 0, side, side);
    circle.moveCenter(QRectF(rect()).center());
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    if (!image_.isNull()) {
        // Cover the circle, cropping the longer side.
        const QSizeF imageSize = image_.deviceIndependentSize();
        // The larger scale wins. With a side of 40, a 200 by 100 image has scales 0.2 and 0.4, is
        // drawn 80 by 40, and loses 20 at each end to the clip.
        const qreal scale = std::max(side / imageSize.width(), side / imageSize.height());
        QRectF target(0, 0, imageSize.width() * scale, imageSize.height() * scale);
        target.moveCenter(circle.center());
        painter.drawPixmap(target, image_, QRectF(QPointF(0, 0), image_.size()));
        return;
    }
    painter.fillRect(circle, theme.colors.muted);
    paintIcon(painter, circle, placeholder_, theme.colors.mutedForeground, side * placeholderScale_);
}

}  // namespace platform::ui
