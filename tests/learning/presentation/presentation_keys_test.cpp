/*
 * Checks how a node and a problem index become a board key and a memory key, how a node gets its
 * display title, and what a fresh PresentationState reports. The nodes come from two small
 * builders with fixed ids, so the expected keys can be spelled out in full.
 */
#include "learning/presentation/presentation_keys.h"
#include "learning/presentation/presentation_state.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

const auto kNodeId = Uuid::parse(QStringLiteral("6f1c1c8e-0000-4000-8000-000000000001"));
const auto kContentA = Uuid::parse(QStringLiteral("6f1c1c8e-0000-4000-8000-0000000000aa"));

// Nodes made here share one id and have no children, so keys differ only through kind, problems
// and index. An empty title leads to the fallback titles.
NodePtr node(models::ServerNodeKind kind, std::vector<models::Ptr<models::Problem>> problems = {},
             const QString& title = {}) {
    return models::ServerNode::create({.id = kNodeId, .childrenIds = std::vector<Uuid>{}, .title = title, .kind = kind, .problems = std::move(problems)});
}

// Without a content id a problem can be named only by its node and position.
models::Ptr<models::Problem> problem(std::optional<Uuid> contentId) {
    return models::Problem::create({.name = QStringLiteral("题"), .contentId = contentId, .needUpdate = false});
}

TEST(PresentationKeys, boardAndMemoryKeysOfEveryKindOfNode) {
    const auto id = kNodeId.toString();
    const auto a = kContentA.toString();
    // The first problem is keyed by its content, the second by the node.
    const auto twoProblems = node(models::ServerNodeKind::problem, {problem(kContentA), problem(std::nullopt)});
    struct Row {
        NodePtr node;
        int index;
        std::optional<QString> board;
        std::optional<QString> memory;
    };
    // Indexes are clamped to the problems there are: with two problems, -4 gives question 0 and 9
    // gives question 1, while a node without problems uses 0. A section ignores the index. Where
    // the board key falls back to the node id, there is no memory key.
    for (const auto& row : {
             Row{nullptr, 0, std::nullopt, std::nullopt},
             Row{node(models::ServerNodeKind::section), 3, "board:section:" + id, "section:" + id},
             Row{node(models::ServerNodeKind::problem), 2, "board:problem-node:" + id + ":question:0", std::nullopt},
             Row{node(models::ServerNodeKind::directory), 0, "board:problem-node:" + id + ":question:0", std::nullopt},
             Row{twoProblems, 0, "board:problem:" + a + ":question:0", "problem:" + a},
             Row{twoProblems, -4, "board:problem:" + a + ":question:0", "problem:" + a},
             Row{twoProblems, 1, "board:problem-node:" + id + ":question:1", std::nullopt},
             Row{twoProblems, 9, "board:problem-node:" + id + ":question:1", std::nullopt},
         }) {
        EXPECT_EQ(boardKeyOf(row.node, row.index), row.board);
        EXPECT_EQ(memoryKeyOf(row.node, row.index), row.memory);
    }
}

TEST(PresentationKeys, displayTitleFallsBackByKind) {
    // The title is a delta, so its text is taken out and the surrounding blanks and newline are
    // trimmed.
    const auto titled = node(models::ServerNodeKind::problem, {}, QStringLiteral("{\"ops\":[{\"insert\":\"  匀变速  \\n\"}]}"));
    EXPECT_EQ(nodeDisplayTitle(titled), QStringLiteral("匀变速"));
    EXPECT_EQ(nodeDisplayTitle(nullptr, QStringLiteral("未命名节点")), QStringLiteral("未命名节点"));
    EXPECT_EQ(nodeDisplayTitle(node(models::ServerNodeKind::section)), QStringLiteral("精讲"));
    EXPECT_EQ(nodeDisplayTitle(node(models::ServerNodeKind::directory)), QStringLiteral("导学"));
    EXPECT_EQ(nodeDisplayTitle(node(models::ServerNodeKind::problem)), QString());
    // A fallback given by the caller wins over the title of the kind, which line by line above
    // applies only without one.
    EXPECT_EQ(nodeDisplayTitle(node(models::ServerNodeKind::section), QStringLiteral("未命名节点")), QStringLiteral("未命名节点"));
}

TEST(PresentationKeys, stateTextFormAndDerivedValues) {
    PresentationState state;
    state.spectrumId = 7;
    const auto text = state.toString();
    // Only the start and the end of the text are compared, so the fields between them are left
    // open.
    EXPECT_TRUE(text.startsWith(QStringLiteral("PresentationState(spectrumId: 7, spectrumName: , index: null, nodes: []")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("blackboardMode: BlackboardMode.preserveScroll, blackboardInputMethod: "
                                             "BlackboardInputMethod.penFingerSplit, blackboardInputMethodUserOverridden: "
                                             "false, isLandscape: false, isLoading: true, errorMessage: null)")))
        << text.toStdString();
    EXPECT_FALSE(state.canGoBack());
    EXPECT_EQ(state.totalSegmentCount(), 0);
    // Two entries are enough to go back, and the empty stack above is not.
    state.nodeStack = {kNodeId, kContentA};
    EXPECT_TRUE(state.canGoBack());
}

}  // namespace
}  // namespace learning
