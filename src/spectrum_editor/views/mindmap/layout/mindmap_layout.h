#pragma once

#include "spectrum_editor/views/mindmap/layout/box_rules.h"
#include "spectrum_editor/views/mindmap/layout/branch_line_geometry.h"
#include "spectrum_editor/views/mindmap/layout/layout_boxes.h"
#include "spectrum_editor/views/mindmap/layout/layout_inputs.h"
#include "spectrum_editor/views/mindmap/layout/tree_graph.h"

#include <QList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace mindmap::layout {

// A laid-out mind map: every box with its place and size in map coordinates
// (the padded map's top-left is (0, 0)), every place a node is drawn, every
// branch line and the connectors the stacks and directories paint.
//
// The whole tree is built and laid out again on every change, which is cheap:
// the boxes sit in one array and every pass is a loop over it or an explicit
// stack, so a chain 100,000 deep needs no more stack than a flat list.
class MindmapLayout {
public:
    // Builds and lays out the map of `inputs.tree`. Any tree lays out: missing
    // nodes are skipped, a node that already stands on its own path is drawn
    // as a leaf, and past `inputs.maxDrawnCards` cards the rest are leaves.
    // Throws platform::ArgumentError when the tree or a required measure is
    // missing.
    //
    // `spare`, a layout that is no longer needed, lends its storage: a view
    // that keeps the previous layout passes the one before it, so that a
    // rebuild reuses memory instead of allocating the map afresh.
    [[nodiscard]] static MindmapLayout build(const LayoutInputs& inputs, MindmapLayout&& spare = MindmapLayout());

    MindmapLayout();
    ~MindmapLayout();
    MindmapLayout(const MindmapLayout&);
    MindmapLayout(MindmapLayout&&) noexcept;
    MindmapLayout& operator=(const MindmapLayout&);
    MindmapLayout& operator=(MindmapLayout&&) noexcept;

    // No root entry names a node: the view shows its empty state instead.
    [[nodiscard]] bool isEmpty() const { return boxes_.empty(); }
    // The padded map's size; 0 × 0 when empty.
    [[nodiscard]] QSizeF size() const;
    [[nodiscard]] Argb connectorColor() const { return connectorColor_; }
    [[nodiscard]] int drawnCardCount() const { return drawnCards_; }
    [[nodiscard]] bool reachedCardLimit() const { return reachedCardLimit_; }

    [[nodiscard]] std::span<const Box> boxes() const { return boxes_; }
    [[nodiscard]] const Box& box(int index) const { return boxes_[std::size_t(index)]; }
    [[nodiscard]] std::span<const Box> childrenOf(int box) const;
    // In map coordinates: everything the box and the boxes below it paint.
    // Kept beside the boxes, not in them: the layout passes never read it.
    [[nodiscard]] const QRectF& boundsOf(int box) const { return bounds_[std::size_t(box)]; }
    [[nodiscard]] double anchorYOf(int box) const;

    // The numbered tree the places' node numbers refer to.
    [[nodiscard]] const std::shared_ptr<const TreeGraph>& graph() const { return graph_; }

    [[nodiscard]] std::span<const NodePlace> places() const { return places_; }
    [[nodiscard]] const NodePlace& place(int index) const { return places_[std::size_t(index)]; }
    // Every place where the node is drawn, in paint order.
    [[nodiscard]] QList<int> placesOf(const QString& nodeId) const;
    [[nodiscard]] QRectF cardRectOf(int place) const;
    [[nodiscard]] QRectF labelRowRectOf(int place) const;
    [[nodiscard]] double cardCentreYOf(int place) const;

    [[nodiscard]] std::span<const BranchLine> lines() const { return lines_; }
    [[nodiscard]] QString keyOf(const BranchLine& line) const;
    [[nodiscard]] BranchLinePath pathOf(const BranchLine& line) const;
    // The boxes that carry a key: branch lines ("mindmap_branch_line:" + parent
    // id + "->" + child id) and directories with their axis
    // ("mindmap_directory_axis_connector:" + id). A child listed twice gives
    // two lines with one key.
    [[nodiscard]] QList<int> boxesWithKey(const QString& key) const;

    [[nodiscard]] std::optional<ConnectorLine> trunkOf(int stackBox) const;
    [[nodiscard]] std::optional<ConnectorLine> stubOf(int stackBox) const;
    // The line from a directory's card down to its axis, drawn only when the
    // axis starts strictly below the card.
    [[nodiscard]] std::optional<ConnectorLine> directoryConnectorOf(int box) const;
    // The trunk, stub and directory connector that join the place's node to
    // its children.
    [[nodiscard]] std::vector<ConnectorLine> connectorsBelow(int place) const;

    // The place whose card is under `point`. A box is searched only inside its
    // own size, its children last to first, so a point on a line hits nothing.
    [[nodiscard]] std::optional<int> hitTest(QPointF point) const;

    // What to paint of `region`, in paint order. A stack's rows are found by
    // binary search on y, so a viewport over a huge map costs what it shows.
    // Callers that paint outside card rects (the outline ring) grow the region
    // by as much. `boxesVisited`, when given, counts the boxes examined.
    [[nodiscard]] std::vector<PaintItem> itemsIn(const QRectF& region, int* boxesVisited = nullptr) const;

private:
    friend class TreeBuilder;
    struct KeyIndex;

    [[nodiscard]] QPointF cardPointDuringLayout(int box) const;
    [[nodiscard]] ChildMetrics metricsOf(int box) const;
    [[nodiscard]] const ChildStackSettings& settingsOf(const StackRecord& stack) const;
    [[nodiscard]] const KeyIndex& keyIndex() const;
    void layOutBoxes();
    void placeBoxes();
    void computeBounds();
    void emitOwnItems(int box, const QRectF& region, std::vector<PaintItem>& items) const;

    std::vector<Box> boxes_;
    std::vector<QRectF> bounds_;  // by box
    std::vector<NodePlace> places_;
    std::vector<BranchLine> lines_;
    std::vector<StackRecord> stacks_;
    std::shared_ptr<const TreeGraph> graph_;
    Argb connectorColor_;
    int drawnCards_ = 0;
    bool reachedCardLimit_ = false;
    mutable std::shared_ptr<const KeyIndex> keyIndex_;
};

}  // namespace mindmap::layout
