/*
 * Computes the size and connector anchor of each box from its children's metrics, and writes the
 * children's offsets in the box's own coordinates. An anchor is relative to its box's top, so a
 * rule that moves a child down adds that offset before passing the anchor on. The functions share
 * no state, but they depend on each other's constants: trunks, elbows and card centres line up
 * only while paddings and insets agree. Spans of offsets are filled by index and need room for
 * every child given.
 */
#include "spectrum_editor/views/mindmap/layout/box_rules.h"

#include <algorithm>

namespace mindmap::layout {

// The insets of 10 equal the elbow radius in branchLinePath(): the first line's elbow meets the
// trunk 10 below its child's anchor, the last one's 10 above. Other values would leave a gap or an
// overhang.
ChildStackSettings columnStackSettings() {
    ChildStackSettings s;
    s.gap = 50;
    s.strokeWidth = 2;
    s.parentStub = true;
    s.firstInset = 10;
    s.lastInset = 10;
    return s;
}

// Lines on an axis run straight, so lastInset stays 0 and the trunk ends exactly at the last row's
// anchor. firstInset plays no part once trunkTop is set.
ChildStackSettings axisStackSettings() {
    ChildStackSettings s;
    s.gap = 32;
    s.strokeWidth = kDirectoryConnectorWidth;
    s.trunkTop = 0;
    s.connectSingle = true;
    return s;
}

// Needs two passes, since centring requires the final height. A 10 × 10 chip, a 4 × 0 gap and a
// 100 × 40 card give 114 × 40, with the chip at y 15, the card at x 14 and its bottom centre at
// (64, 40).
LabelRowMetrics layOutLabelRow(std::span<const QSizeF> children, std::span<QPointF> offsets) {
    double width = 0;
    double height = 0;
    for (const auto& child : children) {
        width += child.width();
        height = std::max(height, child.height());
    }
    double x = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        offsets[i] = QPointF(x, (height - children[i].height()) / 2);
        x += children[i].width();
    }
    LabelRowMetrics metrics{QSizeF(width, height), {}, 0};
    if (!children.empty()) {
        const auto& card = children.back();
        const auto at = offsets[children.size() - 1];
        metrics.cardBottomCentre = QPointF(at.x() + card.width() / 2, at.y() + card.height());
        metrics.cardCentreY = at.y() + card.height() / 2;
    }
    return metrics;
}

BoxMetrics layOutSubtreePadding(const ChildMetrics* body, QPointF* bodyOffset) {
    // Returns before touching bodyOffset, which may therefore be null here; with a body it must
    // point to a value.
    if (!body) return {QSizeF(0, 2 * kSubtreePaddingY), kSubtreePaddingY};
    *bodyOffset = QPointF(0, kSubtreePaddingY);
    return {QSizeF(body->size.width(), body->size.height() + 2 * kSubtreePaddingY), kSubtreePaddingY + body->anchor};
}

BoxMetrics layOutNodeWithChildren(const ChildMetrics& label, const ChildMetrics& column, QPointF& labelOffset,
                                  QPointF& columnOffset) {
    // With a label anchor of 20 and a column anchor of 50, d is 30: the label moves down 30, the
    // column stays at 0 and the common anchor is 50. A negative d moves the column instead.
    const double d = column.anchor - label.anchor;
    // Whichever of the two has its anchor higher moves down, so that the card
    // centre and the column's anchor share one y.
    labelOffset = QPointF(0, std::max(d, 0.0));
    columnOffset = QPointF(label.size.width(), std::max(-d, 0.0));
    const double height =
        std::max(labelOffset.y() + label.size.height(), columnOffset.y() + column.size.height());
    return {QSizeF(label.size.width() + column.size.width(), height), label.anchor + std::max(d, 0.0)};
}

BoxMetrics layOutDirectoryAxis(const ChildMetrics& label, const ChildMetrics& axis, QPointF& labelOffset,
                               QPointF& axisOffset) {
    labelOffset = QPointF(0, 0);
    // A card centre at x 64 puts the axis at x 33; its padding of 16 and the stack's of 15 bring
    // the trunk back to 64. A centre left of 31 gives the axis a negative x.
    const double x = label.cardPoint.x();
    axisOffset = QPointF(x - kAxisToTrunk, label.size.height());
    const double width = std::max(x - kAxisToTrunk + axis.size.width(), label.size.width());
    return {QSizeF(width, label.size.height() + axis.size.height()), label.anchor};
}

BoxMetrics layOutBranchRow(const ChildMetrics& line, const ChildMetrics& subtree, QPointF& lineOffset,
                           QPointF& subtreeOffset) {
    const double a = subtree.anchor;
    lineOffset = QPointF(0, a - line.size.height() / 2);
    subtreeOffset = QPointF(line.size.width(), 0);
    const double height = std::max(lineOffset.y() + line.size.height(), subtree.size.height());
    return {QSizeF(line.size.width() + subtree.size.width(), height), a};
}

BoxMetrics layOutDirectoryBranchRow(const ChildMetrics& line, const ChildMetrics& label, const ChildMetrics* axis,
                                    std::span<QPointF> offsets) {
    const double band = std::max(line.size.height(), label.size.height());
    // The label is centred in the band, but the line follows the label's anchor rather than the
    // band's middle, so it meets the card even when the two differ. offsets[2] is written only
    // with an axis.
    offsets[1] = QPointF(line.size.width(), (band - label.size.height()) / 2);
    const double anchor = offsets[1].y() + label.anchor;
    offsets[0] = QPointF(0, anchor - line.size.height() / 2);
    double width = line.size.width() + label.size.width();
    double height = band;
    if (axis) {
        offsets[2] = QPointF(offsets[1].x() + label.cardPoint.x() - kAxisToTrunk, band);
        width = std::max(width, offsets[2].x() + axis->size.width());
        height = band + axis->size.height();
    }
    // A directory row of a column ends 8 below its content.
    return {QSizeF(width, height + kDirectoryRowBottomSpace), anchor};
}

BoxMetrics layOutAxisBranchRow(const ChildMetrics& line, const ChildMetrics& label, const ChildMetrics* axis,
                               std::span<QPointF> offsets) {
    // Unlike in a directory row of a column, the label stays at the top and the axis starts right
    // below it, however tall the line is; the line can only extend the height at the end.
    offsets[1] = QPointF(line.size.width(), 0);
    const double anchor = label.anchor;
    offsets[0] = QPointF(0, anchor - line.size.height() / 2);
    double width = line.size.width() + label.size.width();
    double h = label.size.height();
    if (axis) {
        offsets[2] = QPointF(offsets[1].x() + label.cardPoint.x() - kAxisToTrunk, label.size.height());
        width = std::max(width, offsets[2].x() + axis->size.width());
        h += axis->size.height();
    }
    return {QSizeF(width, std::max(h, offsets[0].y() + line.size.height())), anchor};
}

std::optional<TrunkSpan> childStackTrunk(const ChildStackSettings& settings, int rowCount, RowAnchor first,
                                         RowAnchor last) {
    if (rowCount == 0 || (rowCount < 2 && !settings.connectSingle)) return std::nullopt;
    // With first row y 0, anchor 20 and last row y 60, anchor 24, a column's trunk runs from 30 to
    // 74, an axis' from 0 to 84.
    const double top = settings.trunkTop.value_or(first.y + first.anchor + settings.firstInset);
    return TrunkSpan{top, last.y + last.anchor - settings.lastInset};
}

BoxMetrics layOutChildStack(const ChildStackSettings& settings, std::span<const ChildMetrics> rows,
                            std::span<QPointF> offsets) {
    const auto count = int(rows.size());
    // Must agree with the condition in childStackTrunk(), or rows would be indented without a
    // trunk, or the reverse.
    const bool connectors = count >= 2 || settings.connectSingle;
    const double x = connectors ? settings.paddingLeft : 0;
    double y = 0;
    double widest = 0;
    for (int i = 0; i < count; ++i) {
        offsets[i] = QPointF(x, y);
        y += rows[i].size.height();
        widest = std::max(widest, rows[i].size.width());
    }
    double anchor = 0;
    if (count == 1) {
        anchor = offsets[0].y() + rows[0].anchor;
    } else if (count >= 2) {
        const auto trunk = childStackTrunk(settings, count, {offsets[0].y(), rows[0].anchor},
                                           {offsets[count - 1].y(), rows[count - 1].anchor});
        // The trunk is present here, as two rows are enough with any settings. The anchor is its
        // middle, not the stack's: a trunk from 30 to 74 gives 52. An empty stack keeps anchor 0.
        anchor = (trunk->top + trunk->bottom) / 2;
    }
    // The rows start at the left padding but the width adds the gap; the
    // difference stays as empty room on the right.
    return {QSizeF((connectors ? settings.gap : 0) + widest, y), anchor};
}

BoxMetrics layOutRootColumn(std::span<const ChildMetrics> roots, std::span<QPointF> offsets) {
    double y = 0;
    double widest = 0;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        offsets[i] = QPointF(0, y);
        y += roots[i].size.height();
        widest = std::max(widest, roots[i].size.width());
    }
    return {QSizeF(widest, y), y / 2};
}

BoxMetrics layOutMapPadding(const ChildMetrics& column, QPointF& offset) {
    offset = QPointF(kMapPadding, kMapPadding);
    const QSizeF size(column.size.width() + 2 * kMapPadding, column.size.height() + 2 * kMapPadding);
    return {size, size.height() / 2};
}

// The anchor is half the height, replacing the one the stack computed from its trunk.
BoxMetrics layOutAxisPadding(const ChildMetrics& stack, QPointF& offset) {
    offset = QPointF(kAxisPaddingLeft, 0);
    const QSizeF size(stack.size.width() + kAxisPaddingLeft, stack.size.height());
    return {size, size.height() / 2};
}

}  // namespace mindmap::layout
