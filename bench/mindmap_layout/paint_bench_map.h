#pragma once

// The seeded map the mind map's paint figures are taken over: a random tree
// of typical cards (60 to 320 wide, one or two lines) over the node index.
// The flow canvas's pan repaint is measured against its viewport too.
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/canvas/map_builder.h"
#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "support/random_tree.h"

#include <QHash>

#include <memory>
#include <vector>

namespace mindmap_bench {

using namespace mindmap;
using protocol::models::ServerNodeKind;

inline constexpr std::uint64_t kSeed = 20240607;

// A title whose card lands between 60 and 320 wide: about 14 per character
// plus the card's padding. Every fourth title has a remark, a second line.
inline QString titleOfWidth(double width, int n) {
    static const QString characters = QStringLiteral("受力分析牛顿定律动量守恒能量转化电场磁场圆周运动斜面滑块弹簧");
    const int count = std::max(1, int((width - 32) / 14));
    QString title;
    for (int i = 0; i < count; ++i) title += characters[(n * 7 + i) % characters.size()];
    return title;
}

struct BenchMap {
    std::shared_ptr<const editor::MindMapIndex> index;
    std::shared_ptr<const canvas::MindMapIndexSource> source;
    canvas::MapSpec spec;

    explicit BenchMap(int nodeCount) {
        testing_support::RandomTreeOptions options;
        options.nodeCount = nodeCount;
        const auto random = testing_support::makeRandomTree(kSeed, options);
        QHash<QString, protocol::Uuid> ids;
        for (const auto& node : random.nodes) ids.insert(node.id, protocol::Uuid::v4());
        std::vector<editor::NodePtr> nodes;
        nodes.reserve(random.nodes.size());
        int n = 0;
        for (const auto& node : random.nodes) {
            std::vector<protocol::Uuid> children;
            for (const auto& child : node.children) children.push_back(ids.value(child));
            const auto kind = node.kind == testing_support::RandomNodeKind::directory ? ServerNodeKind::directory
                              : node.kind == testing_support::RandomNodeKind::section ? ServerNodeKind::section
                                                                                       : ServerNodeKind::problem;
            nodes.push_back(protocol::models::ServerNode::create(
                {.id = ids.value(node.id), .childrenIds = std::move(children),
                 .title = titleOfWidth(node.card.width(), n++), .kind = kind,
                 .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>()}));
        }
        std::vector<protocol::Uuid> roots;
        for (const auto& root : random.roots) roots.push_back(ids.value(root));
        index = std::make_shared<editor::MindMapIndex>(editor::MindMapIndex::build(
            {.nodes = std::move(nodes), .rootOrder = std::move(roots), .strictRoots = true}));
        source = std::make_shared<const canvas::MindMapIndexSource>(index);
        spec.source = source;
        spec.nodeBuilder = [](QWidget*, const editor::NodePtr& node, const editor::NodePtr&) {
            cards::MindmapNodeCard card;
            card.node = node;
            card.onTap = [](const editor::NodePtr&) {};
            card.syncState = cards::NodeSyncVisualState::synced;
            if (std::hash<protocol::Uuid>()(node->id()) % 4 == 0) card.subtitle = QStringLiteral("备注：例题");
            return card;
        };
    }
};

}  // namespace mindmap_bench
