#pragma once

#include "spectrum_editor/views/mindmap/layout/argb.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace mindmap::layout {

enum class MindmapBranchLineStyle : std::uint8_t { solid, dashed };

// What a line spec resolver answers for one edge; a missing value takes the
// line's default.
struct StructureEdgeStyle {
    std::optional<Argb> color;
    std::optional<MindmapBranchLineStyle> style;
    std::optional<double> width;

    friend bool operator==(const StructureEdgeStyle&, const StructureEdgeStyle&) = default;
};

// Where a line leaves the trunk: the first child's line bends out of the trunk
// below the child's level, the last child's above it, the others run straight.
enum class BranchLinePosition : std::uint8_t { first = 1, middle = 2, last = 3 };

// Everything a branch line is painted from. Two lines with equal values paint
// the same picture, so an equal rebuild repaints nothing.
struct BranchLineValues {
    BranchLinePosition position = BranchLinePosition::middle;
    Argb color;
    MindmapBranchLineStyle style = MindmapBranchLineStyle::solid;
    double width = 2;

    friend bool operator==(const BranchLineValues&, const BranchLineValues&) = default;
};

inline constexpr QSizeF kBranchLineSize{40, 20};
inline constexpr double kDefaultBranchLineWidth = 2;

// Child `index` of `count`: on a directory axis every line is straight; in a
// children column a single child's line is straight too.
[[nodiscard]] BranchLinePosition branchLinePosition(int index, int count, bool onAxis);

// The resolver's colour beats the child's diff status colour, which beats the
// connector colour; style and width fall back on their own.
[[nodiscard]] BranchLineValues resolveBranchLineValues(BranchLinePosition position,
                                                       const std::optional<StructureEdgeStyle>& spec,
                                                       std::optional<Argb> childDiffColor,
                                                       Argb connectorColor);

[[nodiscard]] QString branchLineKey(const QString& parentId, const QString& childId);
[[nodiscard]] QString directoryAxisConnectorKey(const QString& nodeId);

}  // namespace mindmap::layout
