/*
 * Shows one image over the window while its bytes are still loading. The opener starts the dialog
 * first, then awaits the loader and hands the result to the widget through a small shared state.
 * The widget repaints from its failure text, loading flag, image and zoom, in that order of
 * precedence. Wheel and pinch input change only the zoom.
 */
#include "content/media/image_viewer.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace content::media {

ImageViewerContent::ImageViewerContent(QWidget* parent) : Themed<QWidget>(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

// The old image and zoom are kept; the loading flag alone hides the image. The failure text has to
// be cleared because painting tests it first.
void ImageViewerContent::showLoading() {
    loading_ = true;
    failure_.clear();
    update();
}

void ImageViewerContent::showImage(QImage image) {
    image_ = std::move(image);
    loading_ = false;
    failure_.clear();
    // A new image starts fitted, whatever zoom the last one had.
    zoom_ = 1;
    update();
}

void ImageViewerContent::showFailure(const QString& reason) {
    loading_ = false;
    failure_ = QStringLiteral("图片加载失败: ") + reason;
    update();
}

void ImageViewerContent::zoomBy(double factor) {
    // The factor multiplies the present zoom, and the clamp holds the result between a quarter and
    // eight times the fitted size.
    zoom_ = std::clamp(zoom_ * factor, 0.25, 8.0);
    update();
}

void ImageViewerContent::wheelEvent(QWheelEvent* event) {
    // The exponent makes equal and opposite turns cancel out within the zoom bounds. A common
    // wheel notch of 120 gives 1.0015^120, about 1.2.
    zoomBy(std::pow(1.0015, event->angleDelta().y()));
    event->accept();
}

bool ImageViewerContent::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports a change relative to the last event, so 0.1 means ten percent
            // larger.
            zoomBy(1 + gesture->value());
            return true;
        }
    }
    return Themed<QWidget>::event(event);
}

void ImageViewerContent::paintEvent(QPaintEvent*) {
    const auto& colors = theme().colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), colors.background);
    if (!failure_.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(int(theme().text.bodySmall.size));
        painter.setFont(font);
        painter.setPen(colors.mutedForeground);
        painter.drawText(rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap, failure_);
        return;
    }
    if (loading_ || image_.isNull()) {
        const QRectF box(width() / 2.0 - 40, height() / 2.0 - 40, 80, 80);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.muted);
        painter.drawRoundedRect(box, theme().metrics.radius, theme().metrics.radius);
        return;
    }
    // A 2000 × 1000 image in a 1000 × 800 widget fits 920 × 736 as 920 × 460. At zoom 2 it is 1840
    // × 920 and starts at x = -420, so it stays centred and the widget cuts off the rest. Small
    // images are enlarged to fit too.
    const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()) * 0.92, Qt::KeepAspectRatio) * zoom_;
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, image_);
}

QCoro::Task<> openImageViewer(QWidget* view, std::function<QCoro::Task<std::optional<QByteArray>>()> loader,
                              QString source) {
    if (!view) co_return;
    auto* host = platform::ui::OverlayHost::of(view);
    const QSize area = host ? host->size() : view->window()->size();
    // What the page shows, kept for a builder that runs after the load.
    struct Shown {
        QPointer<ImageViewerContent> viewer;
        std::optional<QImage> image;
        std::optional<QString> failure;
        // Runs both when the viewer is built and when the load ends. Whichever comes second finds
        // the viewer and the result together; a closed viewer makes it do nothing.
        void apply() const {
            if (!viewer) return;
            if (image) viewer->showImage(*image);
            if (failure) viewer->showFailure(*failure);
        }
    };
    auto shown = std::make_shared<Shown>();
    // The task is kept and awaited only at the end, so the placeholder can show during the load.
    auto opened = app::dialogs::showAppDialog(
        [shown, area] {
            auto* viewer = new ImageViewerContent();
            viewer->setFixedSize(area);
            shown->viewer = viewer;
            shown->apply();
            return viewer;
        },
        view);
    if (!loader) {
        shown->failure = source;
    } else {
        // The page may close (and its view go) while the bytes load.
        std::optional<QByteArray> bytes;
        // A loader that throws is treated like one that returns nothing: the failure text then
        // shows the source.
        try {
            bytes = co_await loader();
        } catch (...) {
        }
        QImage image;
        if (bytes && image.loadFromData(*bytes))
            shown->image = std::move(image);
        else
            shown->failure = bytes ? QStringLiteral("无法解码图片") : source;
    }
    shown->apply();
    (void)co_await std::move(opened);
}

}  // namespace content::media
