#include "spectrum_editor/views/workspace/logic/understanding_path.h"

#include "spectrum_editor/session/index/mind_map_index.h"

#include <unordered_set>

namespace workspace {

using editor::NodePtr;
using editor::models::ServerNodeKind;

std::vector<NodePtr> rootNodesInOrder(const editor::MindMapIndex& index) {
    std::vector<NodePtr> roots;
    roots.reserve(index.roots().size());
    for (const auto& edge : index.roots())
        if (auto node = index.node(edge.childId)) roots.push_back(std::move(node));
    return roots;
}

std::vector<UnderstandingPathEntry> buildUnderstandingPath(const editor::MindMapIndex& index) {
    struct Frame {
        NodePtr node;
        int depth;
        std::size_t nextChild = 0;
    };
    std::vector<UnderstandingPathEntry> path;
    std::unordered_set<editor::Uuid> visited;
    std::vector<Frame> stack;
    const auto visit = [&](const NodePtr& node, int depth) {
        if (visited.insert(node->id()).second) stack.push_back({node, depth});
    };
    for (const auto& root : rootNodesInOrder(index)) {
        visit(root, 0);
        while (!stack.empty()) {
            Frame& top = stack.back();
            const auto& children = index.childrenOf(*top.node);
            if (top.nextChild < children.size()) {
                const NodePtr child = children[top.nextChild++];
                visit(child, top.depth + 1);
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            const auto kind = done.node->kind();
            if (kind != ServerNodeKind::section && kind != ServerNodeKind::directory)
                path.push_back({done.node, done.depth});
        }
    }
    return path;
}

QString understandingPathHeader(int entryCount) {
    return QStringLiteral("共 %1 个题型节点（后序遍历，跳过精讲/导学与重复）").arg(entryCount);
}

std::optional<QString> understandingPathDepthText(int depth) {
    if (depth < 1) return std::nullopt;
    return QStringLiteral("深度: %1").arg(depth);
}

std::optional<QString> understandingPathProblemCountText(const editor::models::ServerNode& node) {
    if (node.problems().empty()) return std::nullopt;
    return QStringLiteral("%1 题").arg(node.problems().size());
}

}  // namespace workspace
