/*
 * Lays out a map held as one flat array of boxes and answers questions about it. After the builder
 * has filled the arrays, a reverse sweep sizes the boxes and sets each child's offset in its
 * parent, a forward sweep turns the offsets into map positions, and a second reverse sweep
 * collects what each subtree may paint. The order is fixed, because a box's position changes its
 * meaning between the first two sweeps and the third reads map positions. Hit tests and region
 * queries then walk the boxes with a stack of their own, skipping subtrees by rectangle and
 * finding rows by binary search.
 */
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include "spectrum_editor/views/mindmap/layout/tree_builder.h"

#include <QHash>

#include <algorithm>

namespace mindmap::layout {

namespace {

// The kinds whose children are rows sorted by y and whose ref is an index into stacks_. Both the
// binary searches and the overhangs depend on this.
bool isRowContainer(BoxKind kind) { return kind == BoxKind::childStack || kind == BoxKind::rootColumn; }

// The kinds that can have an axis below their label, and so may paint a connector from the card
// down to it.
bool isDirectoryBox(BoxKind kind) {
    return kind == BoxKind::directoryAxis || kind == BoxKind::directoryBranchRow || kind == BoxKind::axisBranchRow;
}

// The toolkit's rule: a box holds the points of [0, width) × [0, height).
bool holds(const QRectF& rect, QPointF point) {
    // The right and bottom edges are left out so that touching boxes never share a point: with
    // rows at 0 to 10 and 10 to 20, y = 10 belongs to the second only.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

// QRectF's own union is out of line and checks for null rects; the bounds
// pass runs it once per box.
void unite(QRectF& into, const QRectF& other) {
    // Only a rectangle without both width and height is skipped; one that is flat in a single
    // direction still widens the result.
    if (other.width() <= 0 && other.height() <= 0) return;
    const double left = std::min(into.left(), other.left());
    const double top = std::min(into.top(), other.top());
    const double right = std::max(into.right(), other.right());
    const double bottom = std::max(into.bottom(), other.bottom());
    into.setCoords(left, top, right, bottom);
}

// Kinds that paint within their own rectangle. A branch line has no children either but is absent
// here, because its stroke reaches beyond its box.
bool isLeaf(BoxKind kind) {
    return kind == BoxKind::chip || kind == BoxKind::gap || kind == BoxKind::orderNumber || kind == BoxKind::card;
}

const ChildStackSettings& columnSettings() {
    static const ChildStackSettings settings = columnStackSettings();
    return settings;
}

const ChildStackSettings& axisSettings() {
    static const ChildStackSettings settings = axisStackSettings();
    return settings;
}

}  // namespace

QRectF ConnectorLine::bounds() const {
    // A stroke from (0, 20) to (16, 20) of width 2 covers x from -1 to 17 and y from 19 to 21.
    // Without the margin a straight line would give a rectangle of no height or width, which
    // QRectF::intersects never reports as hit.
    const double half = width / 2;
    // A line drawn leftwards or upwards would give a negative size, so the corners are put in
    // order first.
    const QRectF span = QRectF(line.p1(), line.p2()).normalized();
    return span.adjusted(-half, -half, half, half);
}

// Numbers of places and boxes by text key, in ascending place order for nodes. It holds no
// pointers into the layout's arrays, so it stays right for a copy of the layout.
struct MindmapLayout::KeyIndex {
    QHash<QString, QList<int>> placesByNode;
    QHash<QString, QList<int>> boxesByKey;
};

MindmapLayout::MindmapLayout() = default;
MindmapLayout::~MindmapLayout() = default;
// A copy shares a key index that was already built; the arrays it refers to by number are copied
// with it.
MindmapLayout::MindmapLayout(const MindmapLayout&) = default;
MindmapLayout::MindmapLayout(MindmapLayout&&) noexcept = default;
MindmapLayout& MindmapLayout::operator=(const MindmapLayout&) = default;
MindmapLayout& MindmapLayout::operator=(MindmapLayout&&) noexcept = default;

// Takes over the arrays of a layout that is no longer needed, empties them and runs the builder
// and the three sweeps. The spare's contents do not survive the call.
MindmapLayout MindmapLayout::build(const LayoutInputs& inputs, MindmapLayout&& spare) {
    // A spent layout's arrays keep their capacity: a rebuild of a similar map
    // allocates nothing and touches no fresh pages.
    MindmapLayout layout = std::move(spare);
    layout.boxes_.clear();
    layout.bounds_.clear();
    layout.places_.clear();
    layout.lines_.clear();
    layout.stacks_.clear();
    layout.drawnCards_ = 0;
    layout.reachedCardLimit_ = false;
    // Drops only this layout's hold on the index. It must go, since its numbers belong to the
    // boxes just cleared.
    layout.keyIndex_.reset();
    TreeBuilder(inputs, layout).build();
    layout.layOutBoxes();
    layout.placeBoxes();
    layout.computeBounds();
    return layout;
}

QSizeF MindmapLayout::size() const { return boxes_.empty() ? QSizeF(0, 0) : boxes_.front().size; }

// The span points into boxes_, so it is good only while this layout lives and its array is not
// rebuilt. A box without children gives an empty span.
std::span<const Box> MindmapLayout::childrenOf(int box) const {
    const auto& b = boxes_[std::size_t(box)];
    return std::span<const Box>(boxes_).subspan(std::size_t(b.firstChild), std::size_t(b.childCount));
}

double MindmapLayout::anchorYOf(int box) const {
    const auto& b = boxes_[std::size_t(box)];
    return b.pos.y() + b.anchor;
}

const ChildStackSettings& MindmapLayout::settingsOf(const StackRecord& stack) const {
    return stack.onAxis ? axisSettings() : columnSettings();
}

// While laying out, positions are still offsets in the parent.
QPointF MindmapLayout::cardPointDuringLayout(int box) const {
    const auto& b = boxes_[std::size_t(box)];
    // The card is the last child of a label row, and its offset is already set because the row was
    // laid out before its parent asks. A card at (30, 4) of size 100 by 40 gives (80, 44), the
    // middle of its bottom edge. Other boxes answer with the middle of their own bottom edge.
    if (b.kind == BoxKind::labelRow && b.childCount > 0) {
        const auto& card = boxes_[std::size_t(b.firstChild + b.childCount - 1)];
        return card.pos + QPointF(card.size.width() / 2, card.size.height());
    }
    return QPointF(b.size.width() / 2, b.size.height());
}

// Good only for a box the reverse sweep has already passed, since size and anchor are final from
// then on.
ChildMetrics MindmapLayout::metricsOf(int box) const {
    const auto& b = boxes_[std::size_t(box)];
    return {b.size, b.anchor, cardPointDuringLayout(box)};
}

void MindmapLayout::layOutBoxes() {
    std::vector<QSizeF> sizes;
    std::vector<ChildMetrics> metrics;
    std::vector<QPointF> offsets;
    // Children stand after their parents, so going backwards every child has its size and anchor
    // before its parent's rule reads them.
    for (int i = int(boxes_.size()) - 1; i >= 0; --i) {
        const auto kind = boxes_[std::size_t(i)].kind;
        const int first = boxes_[std::size_t(i)].firstChild;
        const int count = boxes_[std::size_t(i)].childCount;
        auto child = [&](int k) { return metricsOf(first + k); };
        auto place = [&](int k, QPointF offset) { boxes_[std::size_t(first + k)].pos = offset; };
        // The buffers are shared by all rows and stacks of the sweep and keep their capacity, so
        // they must be refilled for each box.
        auto gatherRows = [&] {
            metrics.clear();
            for (int k = 0; k < count; ++k) metrics.push_back(child(k));
            offsets.assign(std::size_t(count), QPointF());
        };
        auto placeRows = [&] {
            for (int k = 0; k < count; ++k) place(k, offsets[std::size_t(k)]);
        };
        // The rule returns the parent's metrics and writes the child's offset through its last
        // argument.
        auto oneChild = [&](auto rule) {
            QPointF at;
            const auto metrics = rule(child(0), at);
            place(0, at);
            return metrics;
        };
        auto twoChildren = [&](auto rule) {
            QPointF at[2];
            const auto metrics = rule(child(0), child(1), at[0], at[1]);
            place(0, at[0]);
            place(1, at[1]);
            return metrics;
        };

        BoxMetrics result;
        switch (kind) {
        case BoxKind::chip:
        case BoxKind::gap:
        case BoxKind::orderNumber:
        case BoxKind::card:
        case BoxKind::branchLine: {
            auto& leaf = boxes_[std::size_t(i)];
            // A leaf's size was set before this sweep, so only the anchor is derived: a height of
            // 40 gives 20. The continue matters, because the code after the switch would overwrite
            // that size with an empty result.
            leaf.anchor = leaf.size.height() / 2;
            continue;
        }
        case BoxKind::labelRow: {
            sizes.clear();
            for (int k = 0; k < count; ++k) sizes.push_back(boxes_[std::size_t(first + k)].size);
            offsets.assign(std::size_t(count), QPointF());
            const auto row = layOutLabelRow(sizes, offsets);
            placeRows();
            // The row's anchor is the centre of its card, so a line from the left meets the card's
            // middle even when the chip or number has another height.
            result = {row.size, row.cardCentreY};
            break;
        }
        case BoxKind::subtreePadding: {
            // A padding without a body still gets a size, but there is no child to place.
            if (count == 0) {
                result = layOutSubtreePadding(nullptr, nullptr);
                break;
            }
            const auto body = child(0);
            QPointF offset;
            result = layOutSubtreePadding(&body, &offset);
            place(0, offset);
            break;
        }
        case BoxKind::nodeWithChildren:
            result = twoChildren(layOutNodeWithChildren);
            break;
        case BoxKind::directoryAxis:
            result = twoChildren(layOutDirectoryAxis);
            break;
        case BoxKind::branchRow:
            result = twoChildren(layOutBranchRow);
            break;
        case BoxKind::directoryBranchRow:
        case BoxKind::axisBranchRow: {
            // The children are the branch line, the label row and, when the directory has one, the
            // axis. The array bounds the count at three.
            QPointF at[3];
            const auto axis = count > 2 ? std::optional<ChildMetrics>(child(2)) : std::nullopt;
            const auto* axisMetrics = axis ? &*axis : nullptr;
            result = kind == BoxKind::directoryBranchRow
                         ? layOutDirectoryBranchRow(child(0), child(1), axisMetrics, at)
                         : layOutAxisBranchRow(child(0), child(1), axisMetrics, at);
            for (int k = 0; k < count; ++k) place(k, at[k]);
            break;
        }
        case BoxKind::childStack:
            gatherRows();
            // The stack's record tells whether it stands on an axis, and that picks the settings
            // for its rows.
            result = layOutChildStack(settingsOf(stacks_[std::size_t(boxes_[std::size_t(i)].ref)]), metrics, offsets);
            placeRows();
            break;
        case BoxKind::rootColumn:
            gatherRows();
            result = layOutRootColumn(metrics, offsets);
            placeRows();
            break;
        case BoxKind::mapPadding:
            result = oneChild(layOutMapPadding);
            break;
        case BoxKind::axisPadding:
            result = oneChild(layOutAxisPadding);
            break;
        }
        auto& b = boxes_[std::size_t(i)];
        b.size = result.size;
        b.anchor = result.anchor;
    }
}

void MindmapLayout::placeBoxes() {
    // Parents stand before their children, so one forward sweep turns every
    // offset into a map position.
    for (auto& b : boxes_) {
        // With the map padding at (0, 0), a child at offset (16, 16) and a grandchild at offset
        // (0, 30) within it, the grandchild ends at (16, 46). Running the sweep twice would add
        // the offsets twice.
        for (int k = b.firstChild; k < b.firstChild + b.childCount; ++k) boxes_[std::size_t(k)].pos += b.pos;
    }
}

// Gives every box a rectangle around its own strokes and all that its descendants paint, so a
// region query can drop a whole subtree with one test. It goes backwards because a parent unites
// the finished bounds of its children.
void MindmapLayout::computeBounds() {
    bounds_.resize(boxes_.size());
    for (int i = int(boxes_.size()) - 1; i >= 0; --i) {
        auto& b = boxes_[std::size_t(i)];
        QRectF bounds = b.rect();
        if (isLeaf(b.kind)) {
            bounds_[std::size_t(i)] = bounds;
            continue;
        }
        if (b.kind == BoxKind::branchLine) {
            // The stroke is centred on its path, so half its width may fall outside the box on
            // each side.
            const double half = lines_[std::size_t(b.ref)].values.width / 2;
            bounds = bounds.adjusted(-half, -half, half, half);
        } else if (b.kind == BoxKind::childStack) {
            // The connectors are computed from map positions, which is why this sweep has to
            // follow placeBoxes.
            if (const auto trunk = trunkOf(i)) unite(bounds, trunk->bounds());
            if (const auto stub = stubOf(i)) unite(bounds, stub->bounds());
        } else if (isDirectoryBox(b.kind)) {
            if (const auto connector = directoryConnectorOf(i)) unite(bounds, connector->bounds());
        }
        double above = 0;
        double below = 0;
        for (int k = b.firstChild; k < b.firstChild + b.childCount; ++k) {
            const auto& child = boxes_[std::size_t(k)];
            const auto& childBounds = bounds_[std::size_t(k)];
            unite(bounds, childBounds);
            // A row whose top is at 100 and whose painting starts at 97 gives 3. The largest value
            // over all rows is kept, and starting from 0 it never turns negative.
            above = std::max(above, child.pos.y() - childBounds.top());
            below = std::max(below, childBounds.bottom() - (child.pos.y() + child.size.height()));
        }
        if (isRowContainer(b.kind)) {
            auto& stack = stacks_[std::size_t(b.ref)];
            stack.overhangAbove = above;
            stack.overhangBelow = below;
        }
        bounds_[std::size_t(i)] = bounds;
    }
}

// An id that is not drawn gives an empty list.
QList<int> MindmapLayout::placesOf(const QString& nodeId) const { return keyIndex().placesByNode.value(nodeId); }

QRectF MindmapLayout::cardRectOf(int place) const { return box(places_[std::size_t(place)].card).rect(); }

QRectF MindmapLayout::labelRowRectOf(int place) const { return box(places_[std::size_t(place)].labelRow).rect(); }

double MindmapLayout::cardCentreYOf(int place) const { return cardRectOf(place).center().y(); }

// Made of the parent's and the child's ids alone, so lines between the same two nodes share a key
// wherever they are drawn, and boxesWithKey answers with all their boxes.
QString MindmapLayout::keyOf(const BranchLine& line) const {
    const auto& child = places_[std::size_t(line.place)];
    return branchLineKey(child.parentId(), child.nodeId());
}

BranchLinePath MindmapLayout::pathOf(const BranchLine& line) const {
    const auto& b = box(line.box);
    // The path is made for a box at the origin and then moved to where the box stands in the map.
    return branchLinePath(line.values.position, b.size).translated(b.pos);
}

QList<int> MindmapLayout::boxesWithKey(const QString& key) const { return keyIndex().boxesByKey.value(key); }

const MindmapLayout::KeyIndex& MindmapLayout::keyIndex() const {
    // Most layouts are painted and thrown away without a lookup by key, so the
    // index is built on the first one.
    if (keyIndex_) return *keyIndex_;
    auto index = std::make_shared<KeyIndex>();
    for (int i = 0; i < int(places_.size()); ++i) index->placesByNode[places_[std::size_t(i)].nodeId()].push_back(i);
    for (const auto& line : lines_) index->boxesByKey[keyOf(line)].push_back(line.box);
    for (int i = 0; i < int(boxes_.size()); ++i) {
        const auto& b = boxes_[std::size_t(i)];
        if (b.kind == BoxKind::directoryAxis) {
            index->boxesByKey[directoryAxisConnectorKey(places_[std::size_t(b.ref)].nodeId())].push_back(i);
        }
    }
    keyIndex_ = std::move(index);
    return *keyIndex_;
}

std::optional<ConnectorLine> MindmapLayout::trunkOf(int stackBox) const {
    const auto& b = box(stackBox);
    if (b.kind != BoxKind::childStack || b.childCount == 0) return std::nullopt;
    const auto& settings = settingsOf(stacks_[std::size_t(b.ref)]);
    const auto& first = box(b.firstChild);
    const auto& last = box(b.firstChild + b.childCount - 1);
    // The first and last rows are enough, since rows run top to bottom. Their tops are made
    // relative to the stack here, and the span that comes back is shifted to map coordinates
    // below.
    const auto span = childStackTrunk(settings, b.childCount, {first.pos.y() - b.pos.y(), first.anchor},
                                      {last.pos.y() - b.pos.y(), last.anchor});
    if (!span) return std::nullopt;
    const double x = b.pos.x() + settings.paddingLeft;
    return ConnectorLine{ConnectorKind::trunk, QLineF(x, b.pos.y() + span->top, x, b.pos.y() + span->bottom),
                         connectorColor_, settings.strokeWidth};
}

std::optional<ConnectorLine> MindmapLayout::stubOf(int stackBox) const {
    const auto& b = box(stackBox);
    // A stub needs at least two rows and settings that ask for one. It runs along the stack's
    // anchor from its left edge to the trunk, which stands at paddingLeft.
    if (b.kind != BoxKind::childStack || b.childCount < 2) return std::nullopt;
    const auto& settings = settingsOf(stacks_[std::size_t(b.ref)]);
    if (!settings.parentStub) return std::nullopt;
    const double y = b.pos.y() + b.anchor;
    return ConnectorLine{ConnectorKind::stub, QLineF(b.pos.x(), y, b.pos.x() + settings.paddingLeft, y),
                         connectorColor_, settings.strokeWidth};
}

std::optional<ConnectorLine> MindmapLayout::directoryConnectorOf(int index) const {
    const auto& b = box(index);
    if (!isDirectoryBox(b.kind)) return std::nullopt;
    // In a directoryAxis box the label comes first; in the two row kinds the branch line stands
    // before it. For a row with firstChild 40, the label is box 41: two children make 41 the last
    // box as well, so there is no axis, while three make 42 the axis.
    const int labelIndex = b.kind == BoxKind::directoryAxis ? b.firstChild : b.firstChild + 1;
    const int axisIndex = b.firstChild + b.childCount - 1;
    if (axisIndex <= labelIndex) return std::nullopt;
    const auto& label = box(labelIndex);
    const auto& card = box(label.firstChild + label.childCount - 1);
    const QPointF cardBottom(card.pos.x() + card.size.width() / 2, card.pos.y() + card.size.height());
    const double axisTop = box(axisIndex).pos.y();
    // Draws nothing when the axis starts level with the card's bottom or above it. Written as a
    // negation, the test also turns away a NaN.
    if (!(axisTop > cardBottom.y())) return std::nullopt;
    return ConnectorLine{ConnectorKind::directoryConnector, QLineF(cardBottom, QPointF(cardBottom.x(), axisTop)),
                         connectorColor_, kDirectoryConnectorWidth};
}

std::vector<ConnectorLine> MindmapLayout::connectorsBelow(int place) const {
    std::vector<ConnectorLine> connectors;
    const auto& p = places_[std::size_t(place)];
    if (p.childStack < 0) return connectors;
    if (const auto trunk = trunkOf(p.childStack)) connectors.push_back(*trunk);
    if (const auto stub = stubOf(p.childStack)) connectors.push_back(*stub);
    // A directory drawn in a column or on an axis has its row as holder, which paints the
    // connector itself. For a body that is no directory box, directoryConnectorOf answers none.
    const int directoryBox = p.context == PlaceContext::root || p.kind != NodeKind::directory
                                 ? box(p.holder).firstChild  // the body of a subtree padding
                                 : p.holder;
    if (const auto connector = directoryConnectorOf(directoryBox)) connectors.push_back(*connector);
    return connectors;
}

// Finds the place of the card under the point. It tests the boxes' own rectangles and not their
// painted bounds, so lines, chips and numbers give no hit.
std::optional<int> MindmapLayout::hitTest(QPointF point) const {
    if (boxes_.empty()) return std::nullopt;
    std::vector<int> pending{0};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        const auto& b = box(index);
        if (!holds(b.rect(), point)) continue;
        if (b.kind == BoxKind::card) return b.ref;
        if (isRowContainer(b.kind)) {
            // Rows touch and do not overlap, so at most one holds the point.
            const auto rows = childrenOf(index);
            // Finds the first row whose bottom lies below the point. Whether the row also holds
            // the point's x is tested when it is taken from the stack.
            const auto it = std::upper_bound(rows.begin(), rows.end(), point.y(),
                                             [](double y, const Box& row) { return y < row.pos.y() + row.size.height(); });
            if (it != rows.end()) pending.push_back(b.firstChild + int(it - rows.begin()));
            continue;
        }
        // Pushed first to last, so the last child is searched first.
        for (int k = b.firstChild; k < b.firstChild + b.childCount; ++k) pending.push_back(k);
    }
    return std::nullopt;
}

void MindmapLayout::emitOwnItems(int index, const QRectF& region, std::vector<PaintItem>& items) const {
    const auto& b = box(index);
    auto connector = [&](const std::optional<ConnectorLine>& line) {
        // A stack's bounds cover all its rows, so the stack can meet the region while its trunk
        // does not. The other kinds need no test here, as itemsIn has just tested their bounds.
        if (line && line->bounds().intersects(region)) {
            items.push_back(PaintItem{PaintItemKind::connector, index, -1, *line, line->bounds()});
        }
    };
    switch (b.kind) {
    case BoxKind::childStack:
        connector(trunkOf(index));
        connector(stubOf(index));
        break;
    case BoxKind::directoryAxis:
    case BoxKind::directoryBranchRow:
    case BoxKind::axisBranchRow:
        connector(directoryConnectorOf(index));
        break;
    case BoxKind::branchLine:
        items.push_back(PaintItem{PaintItemKind::branchLine, index, b.ref, {}, bounds_[std::size_t(index)]});
        break;
    case BoxKind::chip:
        items.push_back(PaintItem{PaintItemKind::chip, index, b.ref, {}, bounds_[std::size_t(index)]});
        break;
    case BoxKind::orderNumber:
        items.push_back(PaintItem{PaintItemKind::orderNumber, index, b.ref, {}, bounds_[std::size_t(index)]});
        break;
    case BoxKind::card:
        items.push_back(PaintItem{PaintItemKind::card, index, b.ref, {}, bounds_[std::size_t(index)]});
        break;
    default:
        break;
    }
}

std::vector<PaintItem> MindmapLayout::itemsIn(const QRectF& region, int* boxesVisited) const {
    std::vector<PaintItem> items;
    if (boxes_.empty()) return items;
    int visited = 0;
    std::vector<int> pending{0};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        // Counts every box taken from the stack, those rejected by the next test included.
        ++visited;
        const auto& b = box(index);
        if (!bounds_[std::size_t(index)].intersects(region)) continue;
        emitOwnItems(index, region, items);
        int first = b.firstChild;
        int end = b.firstChild + b.childCount;
        if (isRowContainer(b.kind)) {
            // Rows are sorted by y; their painting reaches at most the stack's
            // overhangs beyond their own edges.
            const auto& stack = stacks_[std::size_t(b.ref)];
            const auto rows = childrenOf(index);
            // With a region top of 100 and an overhang of 3, rows that end at 97 or higher are
            // skipped, while one ending at 98 may paint down to 101 and is kept.
            const double top = region.top() - stack.overhangBelow;
            const double bottom = region.bottom() + stack.overhangAbove;
            const auto from = std::upper_bound(rows.begin(), rows.end(), top, [](double y, const Box& row) {
                return y < row.pos.y() + row.size.height();
            });
            // Starts from the first row found, so the range cannot run backwards. With a region
            // bottom of 200 and an overhang of 2, rows starting at 202 or later are left out. The
            // rows in between still have their own bounds tested.
            const auto to = std::lower_bound(from, rows.end(), bottom,
                                             [](const Box& row, double y) { return row.pos.y() < y; });
            first = b.firstChild + int(from - rows.begin());
            end = b.firstChild + int(to - rows.begin());
        }
        // Pushed last to first, so the first child is painted first.
        for (int k = end - 1; k >= first; --k) pending.push_back(k);
    }
    // An empty map returns earlier and leaves the caller's count as it was.
    if (boxesVisited) *boxesVisited = visited;
    return items;
}

}  // namespace mindmap::layout
