#pragma once

// A seeded generator of random node trees, for property tests and benchmarks
// of the views that draw trees. It knows nothing of records or layouts: each
// node is an id, a kind, its children and the size its card measures as.

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace testing_support {

enum class RandomNodeKind { problem, section, directory };

struct RandomTreeOptions {
    int nodeCount = 100;
    int maxDepth = 8;
    int maxFan = 12;
    int maxRoots = 3;
    double directoryShare = 0.2;
    double sectionShare = 0.25;  // the rest are problems
    double leafShare = 0.3;      // nodes that get no children even within the depth
    double singleChildShare = 0.25;
    // Typical cards: 60 to 320 wide, one or two lines high.
    double minCardWidth = 60;
    double maxCardWidth = 320;
    double oneLineHeight = 34;
    double twoLineHeight = 52;
    // Cards lower than 20 and narrower than 34, which push lines above their
    // rows and axes left of their directories.
    double tinyCardShare = 0;
};

struct RandomTree {
    struct Node {
        QString id;
        RandomNodeKind kind = RandomNodeKind::problem;
        QStringList children;
        QSizeF card;
    };
    std::vector<Node> nodes;  // in creation order: breadth first
    QStringList roots;
};

// The same seed and options give the same tree on every run.
inline RandomTree makeRandomTree(std::uint64_t seed, const RandomTreeOptions& options) {
    std::mt19937_64 random(seed);
    auto chance = [&](double share) { return std::uniform_real_distribution<double>(0, 1)(random) < share; };
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    RandomTree tree;
    std::deque<std::pair<int, int>> open;  // node index, depth
    auto add = [&](int depth) {
        RandomTree::Node node;
        node.id = QStringLiteral("n%1").arg(tree.nodes.size());
        if (chance(options.directoryShare)) {
            node.kind = RandomNodeKind::directory;
        } else if (chance(options.sectionShare / (1 - options.directoryShare))) {
            node.kind = RandomNodeKind::section;
        }
        if (chance(options.tinyCardShare)) {
            node.card = QSizeF(between(0, 33), between(0, 19));
        } else {
            node.card = QSizeF(between(int(options.minCardWidth), int(options.maxCardWidth)),
                               chance(0.7) ? options.oneLineHeight : options.twoLineHeight);
        }
        tree.nodes.push_back(node);
        open.emplace_back(int(tree.nodes.size()) - 1, depth);
        return node.id;
    };

    const int count = std::max(options.nodeCount, 1);
    const int rootCount = std::min(between(1, std::max(options.maxRoots, 1)), count);
    for (int i = 0; i < rootCount; ++i) tree.roots << add(0);
    while (int(tree.nodes.size()) < count) {
        if (open.empty()) {
            tree.roots << add(0);
            continue;
        }
        const auto [index, depth] = open.front();
        open.pop_front();
        if (depth >= options.maxDepth || chance(options.leafShare)) continue;
        int fan = chance(options.singleChildShare) ? 1 : between(2, std::max(options.maxFan, 2));
        fan = std::min(fan, count - int(tree.nodes.size()));
        for (int k = 0; k < fan; ++k) {
            const auto id = add(depth + 1);
            tree.nodes[std::size_t(index)].children << id;
        }
    }
    return tree;
}

}  // namespace testing_support
