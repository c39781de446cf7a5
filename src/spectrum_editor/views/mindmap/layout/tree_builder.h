#pragma once

#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <QSet>

namespace mindmap::layout {

// Turns a tree source into the map's boxes, with the views' rules: which box
// stands where, the order numbers, the line values and keys. It walks the tree
// with an explicit stack and keeps the path from the current root in a set, so
// a node met again on its own path is drawn as a leaf instead of recursing.
class TreeBuilder {
public:
    TreeBuilder(const LayoutInputs& inputs, MindmapLayout& layout);
    void build();

private:
    struct Child {
        QString id;
        TreeNode node;
    };
    struct Work {
        int place;
        bool leave;  // the node's subtree is done: it leaves the path
    };

    [[nodiscard]] std::vector<Child> drawnChildren(const QStringList& ids) const;
    int newPlace(const QString& id, const QString& parentId, TreeNode node, PlaceContext context, int position,
                 int siblingCount, int parentPlace);
    int allocateChildren(int parent, int count);
    Box& boxAt(int index) { return layout_.boxes_[std::size_t(index)]; }
    NodePlace& placeAt(int index) { return layout_.places_[std::size_t(index)]; }

    void expand(int place);
    void buildBody(int place, int holder, bool expanding, const std::vector<Child>& children);
    void buildAxis(int box, int place, const std::vector<Child>& children);
    void buildStack(int box, int place, bool onAxis, const std::vector<Child>& children);
    void buildLabelRow(int box, int place);
    void buildLine(int box, int place);

    const LayoutInputs& inputs_;
    MindmapLayout& layout_;
    std::vector<Work> work_;
    // The child ids of each place, read with the node and kept until it expands.
    std::vector<QStringList> childIdsOfPlace_;
    QSet<QString> path_;
};

}  // namespace mindmap::layout
