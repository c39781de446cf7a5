#pragma once

#include "spectrum_editor/views/mindmap/canvas/mindmap_overlay_layer.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mindmap::canvas {

class MindmapCanvas;

using OverlayBuilder = std::function<std::unique_ptr<MindmapOverlayLayer>(QWidget* context)>;

// The map with content laid over its whole canvas (the presentation
// whiteboard): the canvas with a boundary margin of `margin`, and the
// overlay, transformed with the map, over a box of the map's size grown by
// twice the margin. The overlay is laid once the canvas has a size in both
// dimensions, which it first has after the first frame; its pan and zoom are
// the canvas's, kept across rebuilds.
class MindmapViewport : public QWidget {
    Q_OBJECT

public:
    MindmapViewport(OverlayBuilder overlayBuilder, double margin, bool overlayPenGate, bool overlayTrackpadDraws,
                    QWidget* parent = nullptr);

    [[nodiscard]] MindmapCanvas* canvas() const { return canvas_; }
    [[nodiscard]] double margin() const { return margin_; }
    // The box the overlay covers; 0 × 0 until the map has been laid out
    // after the first frame.
    [[nodiscard]] QSizeF canvasSize() const;
    [[nodiscard]] bool overlayShown() const;

    // Takes new settings and lays the overlay again (the view calls it after
    // each new layout).
    void rebuild(OverlayBuilder overlayBuilder, double margin, bool overlayPenGate, bool overlayTrackpadDraws);
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OverlayBuilder builder_;
    double margin_;
    bool penGate_;
    bool trackpadDraws_;
    bool framed_ = false;
    MindmapCanvas* canvas_;
};

}  // namespace mindmap::canvas
