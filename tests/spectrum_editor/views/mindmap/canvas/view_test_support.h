/*
 * Turns small trees written by node number into the index and config that a MindmapView takes, and
 * leads back from the laid-out map to those numbers. A number gives the same id wherever it is
 * used, so a test can name a node, its children, its taps and its place without holding on to any
 * record. The tree is filled in first and then built into an index, which later changes to the
 * tree do not reach.
 */
#pragma once

// Small trees of records for the view tests, and the events a test sends.

#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"

#include <QApplication>
#include <QWheelEvent>

#include <map>
#include <memory>
#include <vector>

namespace mindmap::testing {

using namespace mindmap::canvas;

// Pads the number to the 12 digits of the last group, so idOf(42) ends in 000000000042. Decimal
// digits are valid hexadecimal ones, so the text parses; a negative number would put a minus sign
// into it.
inline protocol::Uuid idOf(int n) {
    return protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Nodes numbered from 1: kind, title and children by number.
struct RecordTree {
    struct Entry {
        protocol::models::ServerNodeKind kind = protocol::models::ServerNodeKind::problem;
        QString title;
        std::vector<int> children;
    };
    // Sorted by number, so index() hands the nodes over in ascending order whatever the order of
    // the add calls.
    std::map<int, Entry> entries;
    // Roots in display order. A number without an entry may stand here and is passed on to the
    // index as an id that names no node.
    std::vector<int> roots;

    RecordTree& add(int n, protocol::models::ServerNodeKind kind, QString title, std::vector<int> children = {}) {
        // Adding a number again replaces its earlier entry.
        entries[n] = {kind, std::move(title), std::move(children)};
        return *this;
    }
    RecordTree& problem(int n, std::vector<int> children = {}) {
        return add(n, protocol::models::ServerNodeKind::problem, QStringLiteral("题 %1").arg(n), std::move(children));
    }
    RecordTree& directory(int n, std::vector<int> children = {}) {
        return add(n, protocol::models::ServerNodeKind::directory, QStringLiteral("目录 %1").arg(n), std::move(children));
    }

    [[nodiscard]] std::shared_ptr<const editor::MindMapIndex> index() const {
        std::vector<editor::NodePtr> nodes;
        nodes.reserve(entries.size());
        for (const auto& [n, entry] : entries) {
            std::vector<protocol::Uuid> children;
            for (int c : entry.children) children.push_back(idOf(c));
            nodes.push_back(protocol::models::ServerNode::create(
                {.id = idOf(n), .childrenIds = std::move(children), .title = entry.title, .kind = entry.kind,
                 .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>()}));
        }
        std::vector<protocol::Uuid> order;
        for (int r : roots) order.push_back(idOf(r));
        return std::make_shared<editor::MindMapIndex>(editor::MindMapIndex::build(
            editor::MindMapIndex::BuildArgs{.nodes = std::move(nodes), .rootOrder = std::move(order), .strictRoots = true}));
    }
};

// A plain config: every card taps into `taps` by node id.
inline MindmapViewConfig tappingConfig(std::shared_ptr<const editor::MindMapIndex> index,
                                       std::shared_ptr<QStringList> taps) {
    MindmapViewConfig config;
    config.index = std::move(index);
    // Both lambdas hold the list by shared pointer, so it lives as long as any card that can still
    // write to it.
    config.nodeBuilder = [taps](QWidget*, const editor::NodePtr& node, const editor::NodePtr&) {
        cards::MindmapNodeCard card;
        card.node = node;
        card.onTap = [taps](const editor::NodePtr& tapped) { *taps << tapped->id().toString(); };
        return card;
    };
    return config;
}

inline void sendWheel(QWidget* widget, QPointF at, int angleY, Qt::ScrollPhase phase = Qt::NoScrollPhase,
                      QPoint pixelDelta = {}) {
    QWheelEvent event(at, widget->mapToGlobal(at), pixelDelta, QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                      phase, false);
    // Delivered before the call returns, so the event can live on the stack and the test can check
    // the result at once.
    QApplication::sendEvent(widget, &event);
}

// The first place of node n.
inline int placeOfNode(const MindmapCanvas& canvas, int n) {
    const auto places = canvas.mapLayout().placesOf(idOf(n).toString());
    // A node that no root leads to has no place and gives -1, which must not be used as an index
    // into the places.
    return places.isEmpty() ? -1 : places.front();
}

}  // namespace mindmap::testing
