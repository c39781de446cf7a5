/*
 * Turns the graph into flat arrays of boxes, places, lines and stacks that refer to each other by
 * index. build() lays down the padding and the root column, then pops places from a work stack.
 * Expanding a place builds its line, label row and child stack, and the stack queues the children
 * as new places, so the walk goes depth first in sibling order. Sizes are filled in only for the
 * leaf boxes and lines; no positions are set here. Indices are passed around rather than
 * references, because the arrays grow during the walk.
 */
#include "spectrum_editor/views/mindmap/layout/tree_builder.h"

#include "platform/core/failure.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mindmap::layout {

namespace {

// A measure that answers a negative or non-finite size would poison every
// box above it; such a card is drawn as 0 wide or high instead.
double usableLength(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

// Each side is judged alone: -5 × 20 becomes 0 × 20, so a bad width does not cost the card its
// height.
QSizeF usableSize(QSizeF size) { return QSizeF(usableLength(size.width()), usableLength(size.height())); }

}  // namespace

// Both arguments are kept by reference and must outlive the builder.
TreeBuilder::TreeBuilder(const LayoutInputs& inputs, MindmapLayout& layout) : inputs_(inputs), layout_(layout) {}

int TreeBuilder::newPlace(int node, int parentNode, PlaceContext context, int position, int siblingCount,
                          int parentPlace) {
    const auto& drawn = graph_->node(node);
    NodePlace place;
    // The ids are pointers into the graph's own strings, not copies. They stay valid because the
    // layout holds the graph by shared pointer beside its places.
    place.nodeIdText_ = &drawn.id;
    place.parentIdText_ = &graph_->node(parentNode).id;
    place.node = node;
    place.parentNode = parentNode;
    place.kind = drawn.kind;
    place.context = context;
    place.position = position;
    place.siblingCount = siblingCount;
    place.parentPlace = parentPlace;
    if (inputs_.diffStatusColor) place.chipColor = inputs_.diffStatusColor(drawn.id);
    layout_.places_.push_back(std::move(place));
    return int(layout_.places_.size()) - 1;
}

// Appends `count` adjacent boxes and makes them the parent's children, so a child's index is above
// its parent's. It may be called once per parent, since a second call would overwrite the first
// range. The resize can move the array: any Box reference taken earlier is dead afterwards, which
// is why the owner is looked up after it.
int TreeBuilder::allocateChildren(int parent, int count) {
    const int first = int(layout_.boxes_.size());
    layout_.boxes_.resize(std::size_t(first + count));
    auto& owner = boxAt(parent);
    owner.firstChild = first;
    owner.childCount = count;
    return first;
}

void TreeBuilder::build() {
    if (!inputs_.tree) throw platform::ArgumentError(QStringLiteral("A mind map layout needs a tree source."));
    if (!inputs_.cardSize) throw platform::ArgumentError(QStringLiteral("A mind map layout needs a card measure."));
    if (inputs_.showOrderNumbers && !inputs_.orderNumberSize) {
        throw platform::ArgumentError(QStringLiteral("Order numbers are shown but cannot be measured."));
    }
    layout_.connectorColor_ = inputs_.connectorColor;

    layout_.graph_ = inputs_.tree->graph();
    graph_ = layout_.graph_.get();
    if (!graph_) throw platform::ArgumentError(QStringLiteral("A mind map's tree source gave no graph."));
    const auto roots = graph_->roots();
    // Leaving before the first box is added is what makes the layout count as empty.
    if (roots.empty()) return;
    onPath_.assign(std::size_t(graph_->size()), 0);
    // Only a hint: a node listed under several parents is drawn several times, so the arrays can
    // still outgrow it.
    if (const auto hint = std::size_t(std::clamp(graph_->size(), 0, inputs_.maxDrawnCards)); hint > 0) {
        // About ten boxes per node: the node's own, its label's and its line's.
        layout_.boxes_.reserve(hint * 10);
        layout_.places_.reserve(hint);
        layout_.lines_.reserve(hint);
    }

    layout_.boxes_.emplace_back().kind = BoxKind::mapPadding;
    const int column = allocateChildren(0, 1);
    boxAt(column).kind = BoxKind::rootColumn;
    // What `ref` indexes depends on the kind: stacks for the root column and child stacks, lines
    // for branch lines, places for the other boxes that set it.
    boxAt(column).ref = int(layout_.stacks_.size());
    layout_.stacks_.push_back(StackRecord{false, true, -1});

    const int count = int(roots.size());
    const int first = allocateChildren(column, count);
    const int firstPlace = int(layout_.places_.size());
    for (int i = 0; i < count; ++i) {
        // A root is its own parent, for its card and its order number.
        const int root = roots[std::size_t(i)];
        const int place = newPlace(root, root, PlaceContext::root, i, count, -1);
        boxAt(first + i).kind = BoxKind::subtreePadding;
        boxAt(first + i).ref = place;
        placeAt(place).holder = first + i;
    }
    // Pushed last to first, so the first root is popped first and its whole subtree is built
    // before the second root. The card limit therefore cuts the later parts of the map.
    for (int i = count - 1; i >= 0; --i) work_.push_back({firstPlace + i, false});

    while (!work_.empty()) {
        const auto work = work_.back();
        work_.pop_back();
        if (work.leave) {
            // The mark goes once the subtree is done, so the same node can expand again in another
            // branch. Only a repeat below itself is cut: in A, B, A the second A is a leaf.
            onPath_[std::size_t(placeAt(work.place).node)] = 0;
        } else {
            expand(work.place);
        }
    }
}

void TreeBuilder::expand(int place) {
    // Copied out, because building the children grows the places array and would leave a reference
    // to this place dangling.
    const int node = placeAt(place).node;
    const NodeKind kind = placeAt(place).kind;
    const PlaceContext context = placeAt(place).context;
    const auto children = graph_->childrenOf(node);

    const bool onPath = onPath_[std::size_t(node)] != 0;
    // The limit stops expansion, not drawing. With a limit of 2, a root with five children still
    // draws all five: the first may expand at one card drawn, while the others become leaves.
    const bool underLimit = layout_.drawnCards_ < inputs_.maxDrawnCards;
    const bool expanding = !children.empty() && !onPath && underLimit;
    if (!children.empty() && !expanding) {
        placeAt(place).cut = true;
        if (!underLimit && !layout_.reachedCardLimit_) {
            layout_.reachedCardLimit_ = true;
            qDebug().noquote() << QStringLiteral("Mind map: stopped expanding after %1 cards; the remaining nodes are drawn as leaves")
                                      .arg(inputs_.maxDrawnCards);
        }
    }
    if (expanding) {
        // Pushed before the children, so it pops once all of them are done.
        onPath_[std::size_t(node)] = 1;
        work_.push_back({place, true});
    }

    if (context == PlaceContext::root) {
        buildBody(place, placeAt(place).holder, expanding, children);
        return;
    }
    const int row = placeAt(place).row;
    if (kind == NodeKind::directory) {
        // A directory below the root puts its line, label row and axis straight into its row.
        // Other nodes get a padding box beside the line, which holds their body.
        const int first = allocateChildren(row, expanding ? 3 : 2);
        buildLine(first, place);
        buildLabelRow(first + 1, place);
        if (expanding) buildAxis(first + 2, place, children);
        placeAt(place).holder = row;
        return;
    }
    const int first = allocateChildren(row, 2);
    buildLine(first, place);
    boxAt(first + 1).kind = BoxKind::subtreePadding;
    boxAt(first + 1).ref = place;
    placeAt(place).holder = first + 1;
    buildBody(place, first + 1, expanding, children);
}

void TreeBuilder::buildBody(int place, int holder, bool expanding, Children children) {
    const int body = allocateChildren(holder, 1);
    if (!expanding) {
        buildLabelRow(body, place);
        return;
    }
    // True only for a root, since expand() handles directories further down itself.
    const bool directory = placeAt(place).kind == NodeKind::directory;
    boxAt(body).kind = directory ? BoxKind::directoryAxis : BoxKind::nodeWithChildren;
    boxAt(body).ref = place;
    const int first = allocateChildren(body, 2);
    buildLabelRow(first, place);
    if (directory) {
        buildAxis(first + 1, place, children);
    } else {
        buildStack(first + 1, place, false, children);
    }
}

void TreeBuilder::buildAxis(int box, int place, Children children) {
    boxAt(box).kind = BoxKind::axisPadding;
    boxAt(box).ref = place;
    buildStack(allocateChildren(box, 1), place, true, children);
}

void TreeBuilder::buildStack(int box, int place, bool onAxis, Children children) {
    boxAt(box).kind = BoxKind::childStack;
    boxAt(box).ref = int(layout_.stacks_.size());
    layout_.stacks_.push_back(StackRecord{onAxis, false, place});
    placeAt(place).childStack = box;

    const int parentNode = placeAt(place).node;
    const int count = int(children.size());
    const int first = allocateChildren(box, count);
    // The siblings' places are created in one run before any of them expands, so place firstPlace
    // + i belongs to child i and to row first + i.
    const int firstPlace = int(layout_.places_.size());
    for (int i = 0; i < count; ++i) {
        const int child = children[std::size_t(i)];
        const int childPlace =
            newPlace(child, parentNode, onAxis ? PlaceContext::axis : PlaceContext::column, i, count, place);
        BoxKind rowKind = BoxKind::branchRow;
        if (graph_->node(child).kind == NodeKind::directory) {
            rowKind = onAxis ? BoxKind::axisBranchRow : BoxKind::directoryBranchRow;
        }
        boxAt(first + i).kind = rowKind;
        boxAt(first + i).ref = childPlace;
        placeAt(childPlace).row = first + i;
    }
    for (int i = count - 1; i >= 0; --i) work_.push_back({firstPlace + i, false});
}

void TreeBuilder::buildLabelRow(int box, int place) {
    boxAt(box).kind = BoxKind::labelRow;
    boxAt(box).ref = place;
    placeAt(place).labelRow = box;

    const bool numbered = inputs_.showOrderNumbers;
    const int first = allocateChildren(box, numbered ? 4 : 3);
    int next = first;
    auto leaf = [&](BoxKind kind, QSizeF size) {
        auto& b = boxAt(next);
        b.kind = kind;
        b.size = size;
        b.ref = place;
        return next++;
    };
    leaf(BoxKind::chip, kChipSize);
    leaf(BoxKind::gap, kGapSize);
    // This reference stays good to the end: nothing below adds a place.
    const auto& p = placeAt(place);
    if (numbered) {
        const auto text = usableSize(inputs_.orderNumberSize(p.position + 1));
        const int number = leaf(BoxKind::orderNumber, QSizeF(text.width() + kOrderNumberRightPadding, text.height()));
        placeAt(place).orderNumber = number;
    }
    // The measure sees the place with `cut` already decided, but its child stack and its card are
    // not set yet.
    const auto cardSize = usableSize(inputs_.cardSize(p, place));
    placeAt(place).card = leaf(BoxKind::card, cardSize);
    ++layout_.drawnCards_;
}

void TreeBuilder::buildLine(int box, int place) {
    const auto& p = placeAt(place);
    // Roots never come here, so the parent is a real one. A child listed twice gets the same spec
    // both times, but its position differs.
    const auto position = branchLinePosition(p.position, p.siblingCount, p.context == PlaceContext::axis);
    const auto spec = inputs_.lineSpec ? inputs_.lineSpec(p.parentId(), p.nodeId()) : std::nullopt;
    auto values = resolveBranchLineValues(position, spec, p.chipColor, inputs_.connectorColor);
    // A width of 0 is kept; only a negative or non-finite one falls back to the default.
    if (!std::isfinite(values.width) || values.width < 0) values.width = kDefaultBranchLineWidth;

    auto& b = boxAt(box);
    b.kind = BoxKind::branchLine;
    b.size = kBranchLineSize;
    // Taken before the push below, so it is the index the new line will have. Box, place and line
    // then point at one another.
    b.ref = int(layout_.lines_.size());
    placeAt(place).line = b.ref;
    layout_.lines_.push_back(BranchLine{values, box, place});
}

}  // namespace mindmap::layout
