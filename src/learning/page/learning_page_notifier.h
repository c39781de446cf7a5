#pragma once

#include "learning/page/learning_page_state.h"
#include "learning/page/learning_prompts.h"
#include "platform/geometry/transform4.h"
#include "platform/state/async_notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <map>
#include <optional>

namespace learning::page {

class ViewerLearningApi;

// The learning page of one reader access. The server chooses every next
// node and counts the credit; this notifier holds the reader's position and
// applies the server's replies, dropping the replies of superseded requests
// by request generation. Its operations come in four groups, one source
// file each: the shared actions (shared_learning_methods.cpp), learning mode
// (learning_mode.cpp), review mode (review_mode.cpp) and challenge mode
// (challenge_mode.cpp); the groups share the state and the counters.
//
// No operation lets a failure escape: it is logged silently under the
// operation's label and its user message lands in errorMessage. Every
// operation that waits holds selfGuard() and publishes nothing once the
// provider let go of the notifier; a context that is no longer shown gets
// no dialog or toast.
class LearningPageNotifier final : public platform::state::AsyncNotifier<LearningPageState> {
public:
    using Transform4 = platform::geometry::Transform4;

    QCoro::Task<LearningPageState> build() override;

    // --- Shared actions ---
    QCoro::Task<> loadCurrentProblemContent(LearningPageState from);
    QCoro::Task<> drillDown(QString nodeToken, LearningContextPtr context);
    QCoro::Task<> saveDraftAndShowAnswer(LearningContextPtr context, models::UnderstandType type);
    QCoro::Task<> revealAnswerAfterDraft(LearningContextPtr context, LearningPageState from);
    QCoro::Task<> showAnswer(LearningContextPtr context, LearningPageState from, bool showNotices, bool showCostToast);
    QCoro::Task<> markDirectoryPresentedAndReveal();

    // --- Learning mode ---
    QCoro::Task<> startLearning(LearningContextPtr context);
    // The self-evaluation dispatch of every mode: the first press on a
    // problem keeps a draft and reveals the answer, the next one continues.
    QCoro::Task<> handleUnderstand(LearningContextPtr context, models::UnderstandType type);
    QCoro::Task<> advanceToNextProblem();
    QCoro::Task<> handleLearningUnderstand(LearningContextPtr context, models::UnderstandType type);
    // The return to the drill source.
    QCoro::Task<> applyNodeAdvance(models::Ptr<models::NodeAdvanceResponse> advance);
    // The single continue button, with what the view built it from.
    QCoro::Task<> singleNextButtonPressed(LearningContextPtr context, bool continueOnly, bool hasNextProblem,
                                          std::optional<models::UnderstandType> builtWithDraft);

    // --- Review mode ---
    QCoro::Task<> startReview(LearningContextPtr context);
    QCoro::Task<> handleReviewUnderstand(LearningContextPtr context, models::UnderstandType type);
    QCoro::Task<> applyReviewResult(LearningContextPtr context, LearningPageState before,
                                    models::Ptr<models::CompleteReviewResponse> response);
    QCoro::Task<> continueAfterReviewWrongGrant(LearningContextPtr context);

    // --- Challenge mode ---
    QCoro::Task<> startChallengeMode(LearningContextPtr context);
    QCoro::Task<> resetChallengeModeProgress(LearningContextPtr context);

    // --- The answer flow's viewport, per problem ---
    [[nodiscard]] std::optional<QString> answerFlowViewportKey() const;
    [[nodiscard]] std::optional<Transform4> savedAnswerFlowViewport() const;
    void onAnswerFlowViewportChanged(const Transform4& matrix);
    void resetAnswerFlowViewport();
    void persistAnswerFlowViewport();
    void clearAnswerFlowViewports();

    // Clears isLoading of the current state, if set.
    void clearLoading();

    // The current value, none while building or after a failed build.
    [[nodiscard]] std::optional<LearningPageState> current() const;

private:
    void publish(LearningPageState next);
    // Publishes `state` with its loading flag set; `clear` also drops the
    // error shown before, as a new request does.
    enum class ShownError { keep, clear };
    void publishLoading(LearningPageState state, bool loading, ShownError error = ShownError::keep);
    [[nodiscard]] ViewerLearningApi api() const;
    // Maps and logs the failure silently under `label`; its user message.
    static QString logFailure(const std::exception_ptr& error, const char* label);
    // A late failure of an operation that started from `start`: the start
    // state comes back when `stillCurrent`, else only the loading flag and
    // the message change on the current state.
    void failBack(const LearningPageState& start, const QString& message, bool stillCurrent);
    // The same node token and problem index as `start`.
    [[nodiscard]] bool keepsPosition(const LearningPageState& start) const;
    // Shows the notice; on "去复习" starts review without waiting.
    QCoro::Task<> showRestriction(LearningContextPtr context, const LearningPageState& from,
                                  const std::exception_ptr& error, RestrictionScene scene);
    // The review's fresh state of a fetched node.
    static LearningPageState freshReviewNode(const LearningPageState& base,
                                             const models::Ptr<models::ViewerLearningResponse>& reply);
    // Ends a session: the completion dialog, then the empty state.
    QCoro::Task<> finishSession(LearningContextPtr context, LearningPageState shown);

    int loadProblemRequestId_ = 0;
    int showAnswerRequestId_ = 0;
    int drillDownRequestId_ = 0;
    int understandRequestId_ = 0;
    int reviewUnderstandRequestId_ = 0;
    int reviewAdvanceRequestId_ = 0;
    bool modeStartInProgress_ = false;
    std::map<QString, Transform4> answerFlowViewports_;
    std::optional<Transform4> lastAnswerFlowViewport_;
    std::optional<QString> lastAnswerFlowViewportKey_;
};

// Released when the learning page closes.
extern const platform::state::AsyncNotifierProvider<LearningPageNotifier> learningPageProvider;

// The mode-start guard: taken on construction when free, released on
// destruction (also when a failure escapes).
class ModeStartGuard {
public:
    explicit ModeStartGuard(bool& flag) : flag_(flag), owns_(!flag) {
        if (owns_) flag_ = true;
    }
    ~ModeStartGuard() { release(); }
    ModeStartGuard(const ModeStartGuard&) = delete;
    ModeStartGuard& operator=(const ModeStartGuard&) = delete;
    [[nodiscard]] bool owns() const { return owns_; }
    void release() {
        if (owns_) flag_ = false;
        owns_ = false;
    }

private:
    bool& flag_;
    bool owns_;
};

}  // namespace learning::page
