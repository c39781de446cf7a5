#pragma once

#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <QList>
#include <QRectF>

namespace mindmap::layout {

// The map rectangles to repaint when `after` replaces `before`: the old and
// new bounds of every painted item that moved, changed its values, appeared or
// went. Items are matched by what they draw (a card, chip, order number or
// line of one place of a node, or the connectors below it), so a rebuild with
// equal values repaints nothing and a changed line repaints that line's box.
// What a card shows beyond its rectangle is the card painter's to compare.
[[nodiscard]] QList<QRectF> changedRegions(const MindmapLayout& before, const MindmapLayout& after);

}  // namespace mindmap::layout
