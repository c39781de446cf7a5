#pragma once

#include "spectrum_editor/views/mindmap/layout/memory_tree.h"
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <QHash>

namespace mindmap::layout::testing {

inline constexpr Argb kConnector{0x99737373u};

// A small map for tests: nodes by kind, cards 100 × 30 unless told, order
// numbers off unless a test turns them on (their text is 8 wide per digit and
// 16 high), and a count of card measurements.
class TestMap {
public:
    TestMap() {
        inputs.tree = &tree;
        inputs.showOrderNumbers = false;
        inputs.connectorColor = kConnector;
        inputs.cardSize = [this](const NodePlace& place, int) {
            ++cardMeasurements;
            return cards.value(place.nodeId(), defaultCard);
        };
        inputs.orderNumberSize = [](int number) { return QSizeF(8.0 * QString::number(number).size(), 16); };
    }
    TestMap(const TestMap&) = delete;
    TestMap& operator=(const TestMap&) = delete;

    TestMap& problem(const QString& id, QStringList children = {}) { return add(id, NodeKind::problem, children); }
    TestMap& section(const QString& id, QStringList children = {}) { return add(id, NodeKind::section, children); }
    TestMap& directory(const QString& id, QStringList children = {}) { return add(id, NodeKind::directory, children); }
    TestMap& roots(QStringList ids) {
        tree.setRootIds(std::move(ids));
        return *this;
    }
    TestMap& card(const QString& id, QSizeF size) {
        cards.insert(id, size);
        return *this;
    }

    [[nodiscard]] MindmapLayout layOut() { return MindmapLayout::build(inputs); }

    MemoryTree tree;
    QHash<QString, QSizeF> cards;
    QSizeF defaultCard{100, 30};
    LayoutInputs inputs;
    int cardMeasurements = 0;

private:
    TestMap& add(const QString& id, NodeKind kind, QStringList children) {
        tree.addNode(id, kind, std::move(children));
        return *this;
    }
};

// The `occurrence`-th place (in paint order) of the node.
inline int placeOf(const MindmapLayout& layout, const QString& id, int occurrence = 0) {
    const auto places = layout.placesOf(id);
    return occurrence < places.size() ? places[occurrence] : -1;
}

inline QRectF cardOf(const MindmapLayout& layout, const QString& id, int occurrence = 0) {
    return layout.cardRectOf(placeOf(layout, id, occurrence));
}

}  // namespace mindmap::layout::testing
