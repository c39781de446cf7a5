/*
 * Decides the shape and look of each branch line and builds the string keys for lines and axis
 * connectors. The position comes from the child's place among its siblings, and is then carried
 * unchanged into the resolved values.
 */
#include "spectrum_editor/views/mindmap/layout/branch_line.h"

namespace mindmap::layout {

BranchLinePosition branchLinePosition(int index, int count, bool onAxis) {
    // Tested before index 0, since a lone child would otherwise count as first and bend towards a
    // trunk its column does not draw.
    if (onAxis || count == 1) return BranchLinePosition::middle;
    if (index == 0) return BranchLinePosition::first;
    if (index == count - 1) return BranchLinePosition::last;
    return BranchLinePosition::middle;
}

BranchLineValues resolveBranchLineValues(BranchLinePosition position,
                                         const std::optional<StructureEdgeStyle>& spec,
                                         std::optional<Argb> childDiffColor, Argb connectorColor) {
    BranchLineValues values;
    values.position = position;
    values.color = connectorColor;
    if (childDiffColor) values.color = *childDiffColor;
    // A spec without a colour keeps the one chosen above, so an edge can be dashed and still show
    // its child's diff colour.
    if (spec) {
        if (spec->color) values.color = *spec->color;
        values.style = spec->style.value_or(MindmapBranchLineStyle::solid);
        values.width = spec->width.value_or(kDefaultBranchLineWidth);
    }
    return values;
}

QString branchLineKey(const QString& parentId, const QString& childId) {
    return QStringLiteral("mindmap_branch_line:") + parentId + QStringLiteral("->") + childId;
}

QString directoryAxisConnectorKey(const QString& nodeId) {
    return QStringLiteral("mindmap_directory_axis_connector:") + nodeId;
}

}  // namespace mindmap::layout
