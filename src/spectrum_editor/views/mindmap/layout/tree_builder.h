#pragma once

#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include "spectrum_editor/views/mindmap/layout/tree_graph.h"

#include <span>

namespace mindmap::layout {

// Turns a tree source into the map's boxes, with the views' rules: which box
// stands where, the order numbers, the line values and keys. It walks the
// source's numbered graph with an explicit stack and marks the nodes on the
// path from the current root, so a node met again on its own path is drawn as
// a leaf instead of recursing.
class TreeBuilder {
public:
    TreeBuilder(const LayoutInputs& inputs, MindmapLayout& layout);
    void build();

private:
    struct Work {
        int place;
        bool leave;  // the node's subtree is done: it leaves the path
    };
    using Children = std::span<const int>;

    int newPlace(int node, int parentNode, PlaceContext context, int position, int siblingCount, int parentPlace);
    int allocateChildren(int parent, int count);
    Box& boxAt(int index) { return layout_.boxes_[std::size_t(index)]; }
    NodePlace& placeAt(int index) { return layout_.places_[std::size_t(index)]; }

    void expand(int place);
    void buildBody(int place, int holder, bool expanding, Children children);
    void buildAxis(int box, int place, Children children);
    void buildStack(int box, int place, bool onAxis, Children children);
    void buildLabelRow(int box, int place);
    void buildLine(int box, int place);

    const LayoutInputs& inputs_;
    MindmapLayout& layout_;
    const TreeGraph* graph_ = nullptr;
    std::vector<Work> work_;
    // By node number: the node stands on the path from the current root.
    std::vector<std::uint8_t> onPath_;
};

}  // namespace mindmap::layout
