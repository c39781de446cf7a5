/*
 * Computes the floating toolbar's line, pin state and height from a node's stored geometry. Global
 * positions pass through the host's conversion first, and the pin is then decided from the
 * distance between the editor's top and that line. The caller must pass the same memory each time,
 * as the pin carries over between calls.
 */
#include "content/editor/overlay_toolbar_placement.h"

#include <cmath>

namespace content::editor {

// Heights of 1 or less count as not laid out: a rectangle of height 0 with a measured 96 gives 96.
double overlayToolbarHeight(const std::optional<QRectF>& editorRect, const OverlayToolbarHeight& height) {
    if (editorRect && editorRect->height() > 1) return editorRect->height();
    if (height.measured && height.measuredHeight > 1) return height.measuredHeight;
    return kDefaultOverlayToolbarHeight;
}

OverlayToolbarPlacement placeOverlayToolbar(const NodeEditorRegistration* registration,
                                            const OverlayPlacementContext& context, OverlayPlacementMemory& memory) {
    const auto toHostY = [&](double globalY) -> std::optional<double> {
        if (!context.toHost) return std::nullopt;
        const auto point = context.toHost(QPointF(0, globalY));
        return point ? std::optional<double>(point->y()) : std::nullopt;
    };
    // With the host's origin at global y 20, a safe top of 24 becomes 4; without a conversion the
    // line is 0.
    const double base = toHostY(context.safeTop).value_or(0.0);
    // Leaves the memory alone, so the same node coming back keeps its pin.
    if (!registration) return {base, 0.0, overlayToolbarHeight(std::nullopt, context.height)};

    // The page's own top, current or last known, goes before any editor rectangle; the safe top
    // remains when none is stored.
    double anchor = context.safeTop;
    if (registration->viewportTop)
        anchor = *registration->viewportTop;
    else if (registration->lastViewportTop)
        anchor = *registration->lastViewportTop;
    else if (registration->editorRect)
        anchor = registration->editorRect->top();
    else if (registration->lastEditorRect)
        anchor = registration->lastEditorRect->top();
    const double top = toHostY(anchor).value_or(base);

    std::optional<QRectF> rect;
    // Reads only the last rectangle, which syncRegistrationGeometry() fills from the current one.
    if (registration->lastEditorRect && context.toHost) {
        // For y 50 and height 40 the far corner is at 90, where QRect::bottom() would give 89.
        const auto topLeft = context.toHost(QPointF(registration->lastEditorRect->topLeft()));
        // The far corner of the rectangle, not the last pixel inside it.
        const auto bottomRight = context.toHost(QPointF(registration->lastEditorRect->x() + registration->lastEditorRect->width(),
                                                        registration->lastEditorRect->y() + registration->lastEditorRect->height()));
        if (topLeft && bottomRight) rect = QRectF(*topLeft, *bottomRight);
    }
    const double height = overlayToolbarHeight(rect, context.height);

    if (registration->nodeKey != memory.lastPlacementKey) {
        memory.lastPlacementKey = registration->nodeKey;
        memory.pinned = false;
        memory.autoHiding = false;
    }
    if (!rect) {
        memory.pinned = false;
    } else if (memory.autoHiding && context.panelVisible) {
        memory.pinned = false;
    } else {
        // An editor top at 90 against a line at 100 gives -10 and pins; exactly 0 pins too. A NaN
        // distance changes nothing in either state.
        const double distance = rect->top() - top;
        if (!memory.pinned)
            memory.pinned = !std::isnan(distance) && distance <= 0;
        else if (distance > 0)
            memory.pinned = false;
    }
    return {top, memory.pinned ? 1.0 : 0.0, height};
}

}  // namespace content::editor
