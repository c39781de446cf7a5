// Geometry that must hold on every tree, checked on seeded random trees with
// low and narrow cards, directories on axes and in columns, single children
// and wide fans. A failure prints the seed and options that built the tree.
#include "random_map.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cmath>

namespace mindmap::layout {
namespace {

// Runs are reproducible unless RC_PARAMS asks for another seed; RapidCheck
// reads it on the first property, after static initialisation.
const bool kSeeded = [] {
    if (qEnvironmentVariableIsEmpty("RC_PARAMS")) qputenv("RC_PARAMS", "seed=20240607");
    return true;
}();

constexpr double kTolerance = 1e-6;

bool near(double a, double b) { return std::abs(a - b) < kTolerance; }

using testing::RandomMap;

// The same tree seen from one of its nodes, as if that node were the only root.
class SubtreeSource final : public TreeSource {
public:
    SubtreeSource(const TreeSource& tree, QString root) : tree_(tree), root_(std::move(root)) {}
    QStringList rootIds() const override { return {root_}; }
    std::optional<TreeNode> node(const QString& id) const override { return tree_.node(id); }

private:
    const TreeSource& tree_;
    QString root_;
};

// The cards under a box, in paint order, relative to the box.
std::vector<QRectF> cardsUnder(const MindmapLayout& layout, int top) {
    std::vector<QRectF> cards;
    std::vector<int> pending{top};
    const auto origin = layout.box(top).pos;
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        const auto& box = layout.box(index);
        if (box.kind == BoxKind::card) cards.push_back(box.rect().translated(-origin));
        for (int k = box.firstChild + box.childCount - 1; k >= box.firstChild; --k) pending.push_back(k);
    }
    return cards;
}

void checkConnectors(const MindmapLayout& layout) {
    for (int i = 0; i < int(layout.places().size()); ++i) {
        const auto& place = layout.place(i);
        const double centre = layout.cardCentreYOf(i);
        if (place.line >= 0) {
            // Each line box is centred on its child's card centre.
            RC_ASSERT(near(layout.box(layout.lines()[std::size_t(place.line)].box).rect().center().y(), centre));
        }
        if (place.childStack < 0) continue;
        const auto& stack = layout.box(place.childStack);
        const auto rows = layout.childrenOf(place.childStack);
        const auto firstChild = rows.front().ref;
        const auto lastChild = rows.back().ref;
        const auto trunk = layout.trunkOf(place.childStack);
        const auto stub = layout.stubOf(place.childStack);
        const bool onAxis = layout.place(firstChild).context == PlaceContext::axis;
        if (onAxis) {
            // The axis trunk hangs from the top of the axis under the card's centre to the last child.
            RC_ASSERT(trunk.has_value());
            RC_ASSERT(near(trunk->line.x1(), layout.cardRectOf(i).center().x()));
            RC_ASSERT(near(trunk->line.y1(), stack.pos.y()));
            RC_ASSERT(near(trunk->line.y2(), layout.cardCentreYOf(lastChild)));
            RC_ASSERT(!stub.has_value());
        } else if (rows.size() == 1) {
            // A single child continues its parent's centre line.
            RC_ASSERT(near(layout.cardCentreYOf(firstChild), centre));
            RC_ASSERT(!trunk.has_value());
            RC_ASSERT(!stub.has_value());
        } else {
            const double labelRight = layout.labelRowRectOf(i).right();
            const double first = layout.cardCentreYOf(firstChild);
            const double last = layout.cardCentreYOf(lastChild);
            RC_ASSERT(trunk.has_value());
            RC_ASSERT(near(trunk->line.x1(), labelRight + 15));
            RC_ASSERT(near(trunk->line.y1(), first + 10));
            RC_ASSERT(near(trunk->line.y2(), last - 10));
            RC_ASSERT(stub.has_value());
            RC_ASSERT(near(stub->line.y1(), centre));
            RC_ASSERT(near(stub->line.y1(), (first + last) / 2));
            RC_ASSERT(near(stub->line.x1(), labelRight));
            RC_ASSERT(near(stub->line.x2(), labelRight + 15));
        }
    }
}

void checkRowsAndCards(const MindmapLayout& layout) {
    for (int index = 0; index < int(layout.boxes().size()); ++index) {
        const auto& box = layout.box(index);
        if (box.kind != BoxKind::childStack) continue;
        const auto rows = layout.childrenOf(index);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            RC_ASSERT(layout.place(rows[k].ref).position == int(k));
            if (k > 0) RC_ASSERT(near(rows[k].pos.y(), rows[k - 1].pos.y() + rows[k - 1].size.height()));
        }
    }
    const auto& places = layout.places();
    for (std::size_t a = 0; a < places.size(); ++a) {
        const auto card = layout.cardRectOf(int(a));
        for (std::size_t b = a + 1; b < places.size(); ++b) RC_ASSERT(!card.intersects(layout.cardRectOf(int(b))));
    }
}

void checkHits(const MindmapLayout& layout) {
    for (int i = 0; i < int(layout.places().size()); ++i) {
        const auto card = layout.cardRectOf(i);
        if (!card.isEmpty()) RC_ASSERT(layout.hitTest(card.center()) == std::optional(i));
        const auto& place = layout.place(i);
        if (place.line < 0) continue;
        const auto line = layout.box(layout.lines()[std::size_t(place.line)].box).rect();
        RC_ASSERT(!layout.hitTest(QPointF(line.right() - 0.5, line.center().y())).has_value());
    }
}

void checkSubtreesAlone(const RandomMap& map, const MindmapLayout& layout) {
    int checked = 0;
    for (int i = 0; i < int(layout.places().size()) && checked < 4; ++i) {
        const auto& place = layout.place(i);
        if (place.context == PlaceContext::root || place.kind == NodeKind::directory) continue;
        ++checked;
        SubtreeSource source(map.tree, place.nodeId());
        auto inputs = map.inputs;
        inputs.tree = &source;
        const auto alone = MindmapLayout::build(inputs);
        const auto& root = alone.place(0);
        const auto& inMap = layout.box(place.holder);
        const auto& own = alone.box(root.holder);
        RC_ASSERT(inMap.size == own.size);
        RC_ASSERT(near(inMap.anchor, own.anchor));
        const auto mapCards = cardsUnder(layout, place.holder);
        const auto ownCards = cardsUnder(alone, root.holder);
        RC_ASSERT(mapCards.size() == ownCards.size());
        for (std::size_t k = 0; k < mapCards.size(); ++k) {
            RC_ASSERT(near(mapCards[k].x(), ownCards[k].x()));
            RC_ASSERT(near(mapCards[k].y(), ownCards[k].y()));
            RC_ASSERT(mapCards[k].size() == ownCards[k].size());
        }
    }
}

RC_GTEST_PROP(LayoutProperties, EveryRandomTreeKeepsTheGeometricRules, ()) {
    const auto seed = *rc::gen::arbitrary<std::uint64_t>();
    testing_support::RandomTreeOptions options;
    options.nodeCount = *rc::gen::inRange(1, 250);
    options.maxFan = *rc::gen::element(3, 12, 40);
    options.maxDepth = *rc::gen::inRange(1, 9);
    options.tinyCardShare = *rc::gen::element(0.0, 0.2, 0.6);
    const bool numbers = *rc::gen::arbitrary<bool>();

    RandomMap map(seed, options, numbers);
    const auto layout = MindmapLayout::build(map.inputs);
    RC_ASSERT(!layout.isEmpty());
    // Each drawn card is measured exactly once per layout.
    RC_ASSERT(map.measurements == int(layout.places().size()));
    checkConnectors(layout);
    checkRowsAndCards(layout);
    checkHits(layout);
    checkSubtreesAlone(map, layout);
}

}  // namespace
}  // namespace mindmap::layout
