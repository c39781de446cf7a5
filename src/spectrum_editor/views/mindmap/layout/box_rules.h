#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <span>

namespace mindmap::layout {

// The layout rule of each box of the map, as a pure function of what the box
// reads of its children. The engine runs them bottom-up over its flat box
// array; tests call them directly for the cases a built tree never produces.
//
// The map's canvas is laid out without limits, so every rule's computed size
// stands as it is: nothing is clamped.

// What a box reads of one child: its size, the y where a connector from the
// left meets it (anchorOf), and the bottom centre of its card (cardPoint).
struct ChildMetrics {
    QSizeF size;
    double anchor = 0;
    QPointF cardPoint;
};

struct BoxMetrics {
    QSizeF size;
    double anchor = 0;
};

inline constexpr double kMapPadding = 16;
inline constexpr double kSubtreePaddingY = 4;
inline constexpr double kAxisPaddingLeft = 16;
inline constexpr double kStackPaddingLeft = 15;
// An axis stands this far left of its trunk, and is placed this far left of
// its directory's card centre, so that the card, the connector below it and
// the trunk line up.
inline constexpr double kAxisToTrunk = kAxisPaddingLeft + kStackPaddingLeft;
inline constexpr double kDirectoryRowBottomSpace = 8;
inline constexpr double kDirectoryConnectorWidth = 2.4;
inline constexpr QSizeF kChipSize{10, 10};
inline constexpr QSizeF kGapSize{4, 0};
inline constexpr double kOrderNumberRightPadding = 8;

struct ChildStackSettings {
    double paddingLeft = kStackPaddingLeft;
    double gap = 0;
    double strokeWidth = 0;
    bool parentStub = false;
    double firstInset = 0;
    double lastInset = 0;
    std::optional<double> trunkTop;
    bool connectSingle = false;

    friend bool operator==(const ChildStackSettings&, const ChildStackSettings&) = default;
};

// A node's children column: a stub from the parent, the trunk between the
// first and last elbows, nothing for a single child.
[[nodiscard]] ChildStackSettings columnStackSettings();
// A directory's axis: the trunk from the top of the stack, also for one child.
[[nodiscard]] ChildStackSettings axisStackSettings();

struct LabelRowMetrics {
    QSizeF size;
    QPointF cardBottomCentre;
    double cardCentreY = 0;
};

// Chip, gap, optional order number and the card (always last), left to right,
// each centred on the row's height.
[[nodiscard]] LabelRowMetrics layOutLabelRow(std::span<const QSizeF> children, std::span<QPointF> offsets);

// Without a body it is 0 × 8 with its anchor at 4.
[[nodiscard]] BoxMetrics layOutSubtreePadding(const ChildMetrics* body, QPointF* bodyOffset);

[[nodiscard]] BoxMetrics layOutNodeWithChildren(const ChildMetrics& label, const ChildMetrics& column,
                                                QPointF& labelOffset, QPointF& columnOffset);

[[nodiscard]] BoxMetrics layOutDirectoryAxis(const ChildMetrics& label, const ChildMetrics& axis,
                                             QPointF& labelOffset, QPointF& axisOffset);

[[nodiscard]] BoxMetrics layOutBranchRow(const ChildMetrics& line, const ChildMetrics& subtree,
                                         QPointF& lineOffset, QPointF& subtreeOffset);

// Offsets: line, label row, axis (when given).
[[nodiscard]] BoxMetrics layOutDirectoryBranchRow(const ChildMetrics& line, const ChildMetrics& label,
                                                  const ChildMetrics* axis, std::span<QPointF> offsets);
[[nodiscard]] BoxMetrics layOutAxisBranchRow(const ChildMetrics& line, const ChildMetrics& label,
                                             const ChildMetrics* axis, std::span<QPointF> offsets);

[[nodiscard]] BoxMetrics layOutChildStack(const ChildStackSettings& settings, std::span<const ChildMetrics> rows,
                                          std::span<QPointF> offsets);

// A row of a stack as its trunk sees it: the row's y in the stack and its anchor.
struct RowAnchor {
    double y = 0;
    double anchor = 0;
};

struct TrunkSpan {
    double top = 0;
    double bottom = 0;
};

// The trunk of a stack of `rowCount` rows, in the stack's coordinates, or none
// when the stack draws no connectors.
[[nodiscard]] std::optional<TrunkSpan> childStackTrunk(const ChildStackSettings& settings, int rowCount,
                                                       RowAnchor first, RowAnchor last);

// The roots, top to bottom at x 0.
[[nodiscard]] BoxMetrics layOutRootColumn(std::span<const ChildMetrics> roots, std::span<QPointF> offsets);
// 16 on every side of the roots' column.
[[nodiscard]] BoxMetrics layOutMapPadding(const ChildMetrics& column, QPointF& offset);
// 16 to the left of an axis' stack.
[[nodiscard]] BoxMetrics layOutAxisPadding(const ChildMetrics& stack, QPointF& offset);

}  // namespace mindmap::layout
