/*
 * Forwards each call of the learning page to one of four generated callers: viewerLearning,
 * viewerProblem, viewerReview or viewerAccess. The methods are plain functions that hand back the
 * callee's task, not coroutines, so they add no frame, no error handling and no state of their
 * own. Results and exceptions reach whoever awaits the task. The notifier's coroutines wrap these
 * calls in try blocks and turn failures into messages or dialogs.
 */
#include "learning/page/viewer_learning_api.h"

#include "app/server/server_client.h"

namespace learning::page {

QCoro::Task<models::Ptr<models::ViewerLearningResponse>> ViewerLearningApi::getLearningSpectrumTokenized(
    std::int64_t learningSpectrumId) const {
    return client_.viewerLearning().getLearningSpectrumTokenized(learningSpectrumId);
}

// drillDown reads the node, credits and degrade details from this reply. Node tokens and problem
// tokens are both plain QString, so the compiler will not notice one passed for the other.
QCoro::Task<models::Ptr<models::ViewerLearningResponse>> ViewerLearningApi::getNodeByToken(
    const QString& nodeToken, std::int64_t learningSpectrumId, models::TraversalMode traversalMode,
    models::LearningMode mode) const {
    return client_.viewerLearning().getNodeByToken(nodeToken, learningSpectrumId, traversalMode, mode);
}

// Here mode comes before traversalMode, the reverse of getNodeByToken. The spectrum id, dwell time
// and problem index share one integer type, so a swap among them would still compile.
QCoro::Task<models::Ptr<models::UnderstandResponse>> ViewerLearningApi::recordUnderstand(
    const QString& nodeToken, std::int64_t learningSpectrumId, models::LearningMode mode,
    models::TraversalMode traversalMode, std::int64_t dwellTimeMs, models::UnderstandType understandType,
    std::int64_t problemIndex, bool isLastProblem) const {
    return client_.viewerLearning().recordUnderstand(nodeToken, learningSpectrumId, mode, traversalMode, dwellTimeMs,
                                                     understandType, problemIndex, isLastProblem);
}

// Takes neither the modes nor a dwell time, unlike recordUnderstand. The accepted flag in the
// reply decides whether saveDraftAndShowAnswer goes on to the answer.
QCoro::Task<models::Ptr<models::SaveNodeEvaluationDraftResponse>> ViewerLearningApi::saveNodeEvaluationDraft(
    const QString& nodeToken, std::int64_t learningSpectrumId, models::UnderstandType understandType,
    std::int64_t problemIndex, bool isLastProblem) const {
    return client_.viewerLearning().saveNodeEvaluationDraft(nodeToken, learningSpectrumId, understandType,
                                                            problemIndex, isLastProblem);
}

// Carries no result: finishing without an exception is the only sign of success, and
// markDirectoryPresentedAndReveal removes its gate on that alone.
QCoro::Task<> ViewerLearningApi::markDirectoryPresented(const QString& nodeToken,
                                                        std::int64_t learningSpectrumId) const {
    return client_.viewerLearning().markDirectoryPresented(nodeToken, learningSpectrumId);
}

QCoro::Task<models::Ptr<models::ViewerLearningResponse>> ViewerLearningApi::getChallengeModeBFS(
    std::int64_t learningSpectrumId) const {
    return client_.viewerLearning().getChallengeModeBFS(learningSpectrumId);
}

// The number from the server is passed on as it is, with no meaning added here.
QCoro::Task<std::int64_t> ViewerLearningApi::resetChallengeModeProgress(std::int64_t learningSpectrumId) const {
    return client_.viewerLearning().resetChallengeModeProgress(learningSpectrumId);
}

// Goes through viewerProblem, although its arguments mirror those of getNodeByToken; the token
// must be a problem's, not a node's.
QCoro::Task<models::Ptr<models::ViewerProblemContent>> ViewerLearningApi::getProblemByToken(
    const QString& problemToken, std::int64_t learningSpectrumId, models::TraversalMode traversalMode,
    models::LearningMode mode) const {
    return client_.viewerProblem().getProblemByToken(problemToken, learningSpectrumId, traversalMode, mode);
}

// The reply holds the answer flow, the credits consumed and the credits left, which the notifier
// publishes in one step.
QCoro::Task<models::Ptr<models::ShowAnswerResponse>> ViewerLearningApi::showAnswer(
    const QString& problemToken, std::int64_t learningSpectrumId, models::TraversalMode traversalMode,
    models::LearningMode mode) const {
    return client_.viewerProblem().showAnswer(problemToken, learningSpectrumId, traversalMode, mode);
}

QCoro::Task<models::Ptr<models::ReviewStack>> ViewerLearningApi::getReviewStack(std::int64_t learningSpectrumId) const {
    return client_.viewerReview().getReviewStack(learningSpectrumId);
}

// Has the same parameters in the same order as saveNodeEvaluationDraft but calls the review
// endpoint, so the two are easy to mix up.
QCoro::Task<models::Ptr<models::CompleteReviewResponse>> ViewerLearningApi::completeReview(
    const QString& nodeToken, std::int64_t learningSpectrumId, models::UnderstandType understandType,
    std::int64_t problemIndex, bool isLastProblem) const {
    return client_.viewerReview().completeReview(nodeToken, learningSpectrumId, understandType, problemIndex,
                                                 isLastProblem);
}

QCoro::Task<std::vector<models::Ptr<models::LearningSpectrum>>> ViewerLearningApi::getAccesses() const {
    return client_.viewerAccess().getAccesses();
}

// Returns the spectrum record itself, while the similarly named getLearningSpectrumTokenized
// returns a learning response from another caller.
QCoro::Task<models::Ptr<models::LearningSpectrum>> ViewerLearningApi::getLearningSpectrum(
    std::int64_t learningSpectrumId) const {
    return client_.viewerAccess().getLearningSpectrum(learningSpectrumId);
}

}  // namespace learning::page
