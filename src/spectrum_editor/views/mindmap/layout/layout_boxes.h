#pragma once

#include "spectrum_editor/views/mindmap/layout/argb.h"
#include "spectrum_editor/views/mindmap/layout/branch_line.h"
#include "spectrum_editor/views/mindmap/layout/tree_source.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace mindmap::layout {

// One kind per box of the map, the leaves included.
enum class BoxKind : std::uint8_t {
    mapPadding,          // 16 on every side of the roots' column
    rootColumn,          // the roots, top to bottom
    subtreePadding,      // 4 above and below one node with everything under it
    nodeWithChildren,    // a label with its children column on its right
    directoryAxis,       // a directory's label with its axis below it
    branchRow,           // a branch line followed by a subtree
    directoryBranchRow,  // a directory child in a children column
    axisBranchRow,       // a directory child on a directory axis
    childStack,          // the rows of a children column or of a directory axis
    axisPadding,         // 16 left of an axis' stack
    labelRow,            // chip, gap, order number (optional), card
    chip,
    gap,
    orderNumber,
    card,
    branchLine,
};

// A box in the layout's flat array. A box's children are the contiguous range
// [firstChild, firstChild + childCount) and always stand after the box, so a
// reverse sweep lays children out before their parents and a forward sweep
// reaches parents first; no pass recurses.
struct Box {
    BoxKind kind = BoxKind::gap;
    std::int32_t firstChild = 0;
    std::int32_t childCount = 0;
    // By kind: the node place for node boxes, label rows and their leaves (for
    // rows, the child's place); the branch line for a line box; the stack
    // record for a child stack and the root column; none for the map padding.
    std::int32_t ref = -1;
    // Top-left in map coordinates.
    QPointF pos;
    QSizeF size;
    // The y, from the box's top, where a connector from the left meets it.
    double anchor = 0;

    [[nodiscard]] QRectF rect() const { return QRectF(pos, size); }
};

// Where a node stands: under the map's roots, in a children column or on a
// directory axis.
enum class PlaceContext : std::uint8_t { root, column, axis };

// One place where a node is drawn. A node with several parents, or listed twice
// under one parent, has several places.
struct NodePlace {
    // The node's id, and the parent's (the node's own for a root). The texts
    // are the tree graph's, which the layout keeps: a place copies no string,
    // and a copy of a place is good only while a layout of that graph lives.
    [[nodiscard]] const QString& nodeId() const { return nodeIdText_ ? *nodeIdText_ : noId(); }
    [[nodiscard]] const QString& parentId() const { return parentIdText_ ? *parentIdText_ : noId(); }

    // The node's and the parent's numbers in the layout's tree graph.
    int node = -1;
    int parentNode = -1;
    NodeKind kind = NodeKind::problem;
    PlaceContext context = PlaceContext::root;
    int position = 0;   // among its drawn siblings, from 0
    int siblingCount = 1;
    int parentPlace = -1;
    int row = -1;         // the row holding it in its parent's stack; none for a root
    int holder = -1;      // the box of the node with everything drawn under it
    int labelRow = -1;
    int card = -1;
    int orderNumber = -1;  // the order number's box, while order numbers show
    int line = -1;         // the line from the parent; none for a root
    int childStack = -1;   // the stack of its children; none when drawn as a leaf
    // It has children but is drawn as a leaf: it stands on its own path (a
    // cycle) or the map reached its card limit.
    bool cut = false;
    std::optional<Argb> chipColor;  // the diff status colour; none: the kind's own

private:
    friend class TreeBuilder;
    static const QString& noId() {
        static const QString none;
        return none;
    }
    const QString* nodeIdText_ = nullptr;
    const QString* parentIdText_ = nullptr;
};

struct BranchLine {
    BranchLineValues values;
    int box = -1;
    int place = -1;  // the child's place
};

// The settings and extra facts of a child stack (or of the root column).
struct StackRecord {
    bool onAxis = false;
    bool rootColumn = false;
    int place = -1;  // the parent's place; none for the root column
    // How far the rows' painting reaches beyond their own top and bottom edges
    // (lines of small subtrees, strokes); lets a region search rows by y.
    double overhangAbove = 0;
    double overhangBelow = 0;
};

enum class ConnectorKind : std::uint8_t { trunk, stub, directoryConnector };

// A straight stroke that a stack or a directory box paints itself.
struct ConnectorLine {
    ConnectorKind kind = ConnectorKind::trunk;
    QLineF line;
    Argb color;
    double width = 0;

    // What the stroke covers, flat caps included.
    [[nodiscard]] QRectF bounds() const;

    friend bool operator==(const ConnectorLine&, const ConnectorLine&) = default;
};

enum class PaintItemKind : std::uint8_t { connector, branchLine, chip, orderNumber, card };

// One thing to paint, in paint order: a box's connectors come before its
// children, so cards cover lines.
struct PaintItem {
    PaintItemKind kind = PaintItemKind::card;
    int box = -1;
    int index = -1;  // the place for chips, order numbers and cards; the line for branch lines
    ConnectorLine connector;  // for connectors
    QRectF bounds;            // what the item may paint, in map coordinates
};

}  // namespace mindmap::layout
