/*
 * Answers questions about a page state without changing it: which problem is current, whether
 * another follows, what to save before a drill-down and how long the reader has been in the node.
 */
#include "learning/page/learning_page_state.h"

#include "platform/async/clock.h"

#include <algorithm>

namespace learning::page {

std::optional<QString> LearningPageState::currentProblem() const {
    if (!currentNode) return std::nullopt;
    const auto& tokens = currentNode->problemTokens();
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number.
    if (currentProblemIndex < 0 || std::size_t(currentProblemIndex) >= tokens.size()) return std::nullopt;
    return tokens[std::size_t(currentProblemIndex)];
}

bool LearningPageState::hasNextProblem() const {
    // Signed arithmetic keeps an empty list at -1, where unsigned would wrap round. With three
    // problems, index 1 gives 1 < 2 and has a next one; index 2 does not.
    return currentNode && std::int64_t(currentProblemIndex) < std::int64_t(currentNode->problemTokens().size()) - 1;
}

LearningPageState emptyLearningState(std::int64_t learningSpectrumId) {
    LearningPageState state;
    state.learningSpectrumId = learningSpectrumId;
    return state;
}

LearningNodeSessionSnapshot snapshotOf(const LearningPageState& state) {
    return {.sourceStackDepth = state.learningStack.empty() ? 1 : int(state.learningStack.size()),
            .currentProblemIndex = state.currentProblemIndex,
            .completedProblemTokens = state.completedProblemTokens,
            .isShowAnswer = state.isShowAnswer,
            .isNodePreviouslyLearned = state.isNodePreviouslyLearned,
            .hasPendingCurrentProblemDraft = state.hasPendingCurrentProblemDraft,
            .pendingDraftUnderstandType = state.pendingDraftUnderstandType,
            .nodeEnterTime = state.nodeEnterTime,
            .nodeEnteredAt = state.nodeEnteredAt};
}

// A null node gives false.
bool isSectionOrDirectory(const NodeView& node) {
    return node && (node->kind() == models::ServerNodeKind::section || node->kind() == models::ServerNodeKind::directory);
}

NodeEntry nodeEntryNow() {
    auto& clock = platform::async::clock();
    return {LocalDateTime{clock.currentDateTime()}, clock.now()};
}

// Both entry times must be set. An entry at 5000 ms read at 8200 ms gives 3200.
std::int64_t dwellTimeMs(const LearningPageState& state) {
    if (!state.nodeEnterTime || !state.nodeEnteredAt) return 0;
    return std::max<std::int64_t>(0, (platform::async::clock().now() - *state.nodeEnteredAt).count());
}

}  // namespace learning::page
