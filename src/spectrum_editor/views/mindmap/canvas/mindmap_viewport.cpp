/*
 * Keeps a canvas filling the widget and lays one overlay over it once the first frame has passed
 * and the map has a size. Both rebuild paths end in the one without arguments, which creates the
 * layer, resizes it or removes it according to canvasSize and the builder.
 */
#include "spectrum_editor/views/mindmap/canvas/mindmap_viewport.h"

#include "platform/async/frame_scheduler.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"

#include <QPointer>

namespace mindmap::canvas {

MindmapViewport::MindmapViewport(OverlayBuilder overlayBuilder, double margin, bool overlayPenGate,
                                 bool overlayTrackpadDraws, QWidget* parent)
    : QWidget(parent),
      builder_(std::move(overlayBuilder)),
      margin_(margin),
      penGate_(overlayPenGate),
      trackpadDraws_(overlayTrackpadDraws),
      canvas_(new MindmapCanvas(this)) {
    canvas_->setBoundaryMargin(margin_);
    // The canvas has its measured size on the build after the first frame.
    platform::async::addPostFrameCallback([self = QPointer<MindmapViewport>(this)] {
        // The view may delete the viewport before this runs, for instance when a new config has no
        // overlay.
        if (!self) return;
        self->framed_ = true;
        self->rebuild();
    });
}

QSizeF MindmapViewport::canvasSize() const {
    if (!framed_ || canvas_->mapLayout().isEmpty()) return QSizeF(0, 0);
    const QSizeF map = canvas_->mapLayout().size();
    // A map of 300 by 200 with a margin of 50 gives a box of 400 by 300.
    return QSizeF(map.width() + 2 * margin_, map.height() + 2 * margin_);
}

bool MindmapViewport::overlayShown() const { return canvas_->overlay() != nullptr; }

void MindmapViewport::rebuild(OverlayBuilder overlayBuilder, double margin, bool overlayPenGate,
                              bool overlayTrackpadDraws) {
    // Compared before the fields are overwritten, so a gate already in place is replaced only when
    // a setting differs.
    const bool gateChanged = overlayPenGate != penGate_ || overlayTrackpadDraws != trackpadDraws_;
    builder_ = std::move(overlayBuilder);
    margin_ = margin;
    penGate_ = overlayPenGate;
    trackpadDraws_ = overlayTrackpadDraws;
    canvas_->setBoundaryMargin(margin_);
    if (gateChanged) canvas_->setOverlayGate(OverlayPointerGate(penGate_, trackpadDraws_));
    rebuild();
}

void MindmapViewport::rebuild() {
    const QSizeF size = canvasSize();
    if (!(size.width() > 0 && size.height() > 0) || !builder_) {
        // Removing the layer also drops what it holds; a later rebuild with a size starts with a
        // new one.
        if (canvas_->overlay()) canvas_->setOverlay(nullptr, QSizeF(), OverlayPointerGate());
        return;
    }
    // The layer is built once and keeps what it holds (the strokes of a
    // whiteboard) across rebuilds; a rebuild only gives it the new box.
    auto overlay = canvas_->overlay() ? nullptr : builder_(this);
    // A builder that returns null ends in the else branch and is asked again on the next rebuild.
    if (overlay) {
        canvas_->setOverlay(std::move(overlay), size, OverlayPointerGate(penGate_, trackpadDraws_));
    } else {
        canvas_->setOverlaySize(size);
    }
}

void MindmapViewport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
}

}  // namespace mindmap::canvas
