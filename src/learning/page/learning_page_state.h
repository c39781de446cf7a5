#pragma once

#include "platform/state/value_semantics.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/learning.h"
#include "protocol/models/people.h"
#include "protocol/models/solution_flow.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// The learning page's immutable state: where the reader stands, the credit
// and degrade level the server last reported, the drill-down stacks and the
// current problem's draft.
namespace learning::page {

namespace models = protocol::models;

using NodeView = models::Ptr<models::ViewerNodeView>;

// A local date-time as the state holds it: equal by value, written in ISO
// form with milliseconds.
struct LocalDateTime {
    QDateTime value;

    friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) { return a.value == b.value; }
    [[nodiscard]] QString toString() const { return value.toString(Qt::ISODateWithMs); }
};

// The reader's position inside a node, saved on every drill-down and put
// back on the return to it.
struct LearningNodeSessionSnapshot {
    int sourceStackDepth = 1;
    int currentProblemIndex = 0;
    std::set<QString> completedProblemTokens;
    bool isShowAnswer = false;
    bool isNodePreviouslyLearned = false;
    bool hasPendingCurrentProblemDraft = false;
    std::optional<models::UnderstandType> pendingDraftUnderstandType;
    std::optional<LocalDateTime> nodeEnterTime;
    // The monotonic clock's time of the entry, which the dwell time counts
    // from, so that a wall clock set back never sends a negative dwell time.
    // Outside equality and the text form.
    std::optional<std::chrono::milliseconds> nodeEnteredAt;

    LORVAN_DATA_RECORD(LearningNodeSessionSnapshot, sourceStackDepth, currentProblemIndex, completedProblemTokens,
                       isShowAnswer, isNodePreviouslyLearned, hasPendingCurrentProblemDraft,
                       pendingDraftUnderstandType, nodeEnterTime)
};

struct LearningPageState {
    std::int64_t learningSpectrumId = 0;
    NodeView currentNode;
    NodeView pendingDirectoryGate;
    std::int64_t credits = 0;
    models::DegradeLevel degradeLevel = models::DegradeLevel::normal;
    std::optional<QString> degradeMessage;
    std::vector<QString> learningStack;
    std::vector<LearningNodeSessionSnapshot> snapshotStack;
    int currentProblemIndex = 0;
    std::set<QString> completedProblemTokens;
    bool isShowAnswer = false;
    models::LearningMode mode = models::LearningMode::learn;
    models::TraversalMode traversalMode = models::TraversalMode::dfs;
    std::optional<LocalDateTime> nodeEnterTime;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    models::Ptr<models::ViewerProblemContent> currentProblemContent;
    models::Ptr<models::SolutionFlow> currentAnswerFlow;
    bool isNodePreviouslyLearned = false;
    bool hasPendingCurrentProblemDraft = false;
    std::optional<models::UnderstandType> pendingDraftUnderstandType;
    models::Ptr<models::SolutionFlow> reviewWrongGrantFlow;
    models::Ptr<models::CompleteReviewResponse> pendingReviewJump;
    // Beside nodeEnterTime: the monotonic time of the entry. Outside equality
    // and the text form.
    std::optional<std::chrono::milliseconds> nodeEnteredAt;

    LORVAN_DATA_RECORD(LearningPageState, learningSpectrumId, currentNode, pendingDirectoryGate, credits, degradeLevel,
                       degradeMessage, learningStack, snapshotStack, currentProblemIndex, completedProblemTokens,
                       isShowAnswer, mode, traversalMode, nodeEnterTime, isLoading, errorMessage,
                       currentProblemContent, currentAnswerFlow, isNodePreviouslyLearned,
                       hasPendingCurrentProblemDraft, pendingDraftUnderstandType, reviewWrongGrantFlow,
                       pendingReviewJump)

    // The token at currentProblemIndex of the current node's problems; none
    // without a node or past the end.
    [[nodiscard]] std::optional<QString> currentProblem() const;
    // A node without problems is on its last problem.
    [[nodiscard]] bool hasNextProblem() const;
};

// Only the learning spectrum given: the first value of the page and the
// value after a session ends.
[[nodiscard]] LearningPageState emptyLearningState(std::int64_t learningSpectrumId);

// The position to come back to; the depth is the stack's length, 1 for an
// empty one.
[[nodiscard]] LearningNodeSessionSnapshot snapshotOf(const LearningPageState& state);

// The node's kind; a node view without one reads as a problem.
[[nodiscard]] bool isSectionOrDirectory(const NodeView& node);

// Now, on the process clock: the local time and the monotonic time of an
// entry into a node.
struct NodeEntry {
    LocalDateTime localTime;
    std::chrono::milliseconds monotonic;
};
[[nodiscard]] NodeEntry nodeEntryNow();

// Whole milliseconds since the entry on the monotonic clock, never below 0;
// 0 without an entry.
[[nodiscard]] std::int64_t dwellTimeMs(const LearningPageState& state);

}  // namespace learning::page

template <>
struct std::hash<learning::page::LocalDateTime> {
    std::size_t operator()(const learning::page::LocalDateTime& time) const noexcept {
        return std::hash<qint64>{}(time.value.toMSecsSinceEpoch());
    }
};
