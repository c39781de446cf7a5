// Review mode: the server's stack of due nodes, one evaluation per node, and
// the answer flow granted after a wrong one.
#include "learning/page/learning_notices.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/viewer_learning_api.h"

namespace learning::page {

namespace {

const char kStartReview[] = "ReviewModeMixin.startReview";
const char kReviewUnderstand[] = "ReviewModeMixin.handleReviewUnderstand";
const char kContinueAfterGrant[] = "ReviewModeMixin.continueAfterReviewWrongGrant";

// Works on a copy, so the caller's state is untouched. The node, stacks and modes are kept, which
// is why publishing the result alone leaves the reader on the same node with the answer hidden and
// loading ended.
LearningPageState cleared(LearningPageState state) {
    state.isShowAnswer = false;
    state.isLoading = false;
    state.hasPendingCurrentProblemDraft = false;
    state.pendingDirectoryGate = nullptr;
    state.errorMessage.reset();
    state.currentAnswerFlow = nullptr;
    state.pendingDraftUnderstandType.reset();
    state.reviewWrongGrantFlow = nullptr;
    state.pendingReviewJump = nullptr;
    return state;
}

}  // namespace

// Puts the reply's node into a copy of base and starts it at its first problem. The two stacks are
// left to the caller, because a new stack item replaces them while a jump to another node only
// changes their tops. Answer and loading fields are not reset here either, so callers pass a base
// that went through cleared().
LearningPageState LearningPageNotifier::freshReviewNode(const LearningPageState& base,
                                                        const models::Ptr<models::ViewerLearningResponse>& reply) {
    auto next = base;
    next.currentNode = reply->currentNode();
    next.credits = reply->credits();
    next.degradeLevel = reply->degradeLevel();
    next.degradeMessage = reply->degradeMessage();
    // A node opened by review never waits for a directory gate.
    next.pendingDirectoryGate = nullptr;
    next.currentProblemIndex = 0;
    // Both times come from one reading, so they describe the same moment of entry.
    const auto entry = nodeEntryNow();
    next.nodeEnterTime = entry.localTime;
    next.nodeEnteredAt = entry.monotonic;
    next.isNodePreviouslyLearned = true;
    next.currentProblemContent = nullptr;
    next.completedProblemTokens.clear();
    return next;
}

QCoro::Task<> LearningPageNotifier::startReview(LearningContextPtr context) {
    auto self = selfGuard();
    const auto start = current();
    if (!start) co_return;
    // The guard lives in the coroutine's frame and so spans both requests; a start that does not
    // own it leaves before publishing anything.
    ModeStartGuard guard(modeStartInProgress_);
    if (!guard.owns()) co_return;
    publishLoading(*start, true);
    std::exception_ptr error;
    try {
        const auto stack = co_await api().getReviewStack(start->learningSpectrumId);
        // Checked after each wait, before state is touched, because the notifier may have been
        // unmounted meanwhile.
        if (!isMounted()) co_return;
        if (stack->items().empty()) {
            showLearningToast(context, QStringLiteral("无待复习内容"), QStringLiteral("暂时没有需要复习的内容"));
            publishLoading(*start, false);
            co_return;
        }
        // Only the first item: each next one comes with the answer to this.
        const auto reply = co_await api().getNodeByToken(stack->items().front()->nodeToken(), start->learningSpectrumId,
                                                         models::TraversalMode::dfs, models::LearningMode::review);
        if (!isMounted()) co_return;
        auto base = cleared(*start);
        base.mode = models::LearningMode::review;
        base.traversalMode = models::TraversalMode::dfs;
        auto next = freshReviewNode(base, reply);
        next.learningStack = {reply->currentNode()->nodeToken()};
        next.snapshotStack.clear();
        // Entering review clears the viewports, whereas moving on within review persists the
        // current one.
        clearAnswerFlowViewports();
        // The node is published with null problem content before that content is loaded. The order
        // also matters for next itself, which is moved from on the following line.
        publish(next);
        co_await loadCurrentProblemContent(std::move(next));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kStartReview);
    failBack(*start, message, true);
}

// Sends the evaluation of the current problem, then either shows a granted answer flow and waits,
// or goes straight to applyReviewResult(). Sections and directories are not evaluated, so they end
// here.
QCoro::Task<> LearningPageNotifier::handleReviewUnderstand(LearningContextPtr context, models::UnderstandType type) {
    auto self = selfGuard();
    const auto start = current();
    if (!start || !start->currentNode || isSectionOrDirectory(start->currentNode)) co_return;
    publishLoading(*start, true);
    // Two quick presses take numbers 1 and 2; when the reply to 1 arrives the counter reads 2, so
    // that reply only clears the loading state.
    const int request = ++reviewUnderstandRequestId_;
    const QString sentToken = start->currentNode->nodeToken();
    std::exception_ptr error;
    try {
        // The last argument is true when the node has no further problem.
        const auto reply = co_await api().completeReview(sentToken, start->learningSpectrumId, type,
                                                         start->currentProblemIndex, !start->hasNextProblem());
        if (!isMounted()) co_return;
        const auto now = current();
        if (!now || reviewUnderstandRequestId_ != request || now->learningSpectrumId != start->learningSpectrumId ||
            !now->currentNode || now->currentNode->nodeToken() != sentToken) {
            clearLoading();
            co_return;
        }
        if (reply->wrongGrantAnswerFlow()) {
            // The flow's presence alone decides, whatever the evaluation was;
            // the jump waits for "继续复习".
            auto granted = *start;
            granted.isShowAnswer = true;
            granted.isLoading = false;
            granted.currentAnswerFlow = reply->wrongGrantAnswerFlow();
            granted.reviewWrongGrantFlow = reply->wrongGrantAnswerFlow();
            // The whole reply is kept, because continueAfterReviewWrongGrant() hands it to
            // applyReviewResult() without sending the evaluation again.
            granted.pendingReviewJump = reply;
            granted.hasPendingCurrentProblemDraft = false;
            granted.errorMessage.reset();
            granted.pendingDraftUnderstandType.reset();
            publish(std::move(granted));
            co_return;
        }
        // This comes after the grant branch, so a grant is published even when the page is not
        // showing. Otherwise a hidden page keeps its node and the jump is not made.
        if (!isShown(context)) {
            publishLoading(*start, false, ShownError::clear);
            co_return;
        }
        // Awaited inside the try, so a failed fetch of the next node is handled like a failed
        // evaluation.
        co_await applyReviewResult(std::move(context), *start, reply);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kReviewUnderstand);
    failBack(*start, message, true);
}

// Carries out the jump the server chose. It catches nothing itself: both callers wrap it and
// recover in their own way. The parameters are taken by value so that the coroutine owns them
// across its waits.
QCoro::Task<> LearningPageNotifier::applyReviewResult(LearningContextPtr context, LearningPageState before,
                                                      models::Ptr<models::CompleteReviewResponse> response) {
    auto self = selfGuard();
    const int request = ++reviewAdvanceRequestId_;
    const auto base = cleared(before);
    // Advances have their own counter, apart from that of evaluations, so a newer advance or a
    // change of spectrum makes a fetched node stale.
    const auto stillCurrent = [&] {
        const auto now = current();
        return now && reviewAdvanceRequestId_ == request && now->learningSpectrumId == base.learningSpectrumId;
    };
    const auto fetch = [&](const QString& token) {
        return api().getNodeByToken(token, base.learningSpectrumId, base.traversalMode, base.mode);
    };
    if (response->jumpType() == models::ReviewJumpType::nextInStack) {
        // A move to the next item without an item means the stack is used up, which ends the
        // session.
        if (!response->nextReviewItem()) {
            co_await finishSession(std::move(context), base);
            co_return;
        }
        const auto reply = co_await fetch(response->nextReviewItem()->nodeToken());
        if (!isMounted()) co_return;
        if (!stillCurrent()) {
            clearLoading();
            co_return;
        }
        // Runs before publish() replaces the node whose viewport is being kept.
        persistAnswerFlowViewport();
        auto next = freshReviewNode(base, reply);
        next.learningStack = {reply->currentNode()->nodeToken()};
        next.snapshotStack.clear();
        publish(next);
        co_await loadCurrentProblemContent(std::move(next));
        co_return;
    }
    if (!response->nextNodeToken()) {
        // The reader stays, with the answer hidden.
        publish(base);
        co_return;
    }
    const auto reply = co_await fetch(*response->nextNodeToken());
    if (!isMounted()) co_return;
    if (!stillCurrent()) {
        clearLoading();
        co_return;
    }
    // The node being left is popped and the new top is overwritten with the token the server
    // returned. From A, B, C a reply of B gives A, B; from C alone the stack empties and becomes
    // just B. The snapshots lose their top in step, but nothing is pushed in its place.
    auto stack = base.learningStack;
    if (!stack.empty()) stack.pop_back();
    const QString parent = reply->currentNode()->nodeToken();
    if (stack.empty()) stack.push_back(parent);
    else stack.back() = parent;
    auto snapshots = base.snapshotStack;
    if (!snapshots.empty()) snapshots.pop_back();
    persistAnswerFlowViewport();
    auto next = freshReviewNode(base, reply);
    next.learningStack = std::move(stack);
    next.snapshotStack = std::move(snapshots);
    publish(next);
    co_await loadCurrentProblemContent(std::move(next));
}

// Makes the jump that was held back while the granted flow was shown; with no jump pending it does
// nothing.
QCoro::Task<> LearningPageNotifier::continueAfterReviewWrongGrant(LearningContextPtr context) {
    auto self = selfGuard();
    const auto start = current();
    if (!start || !start->pendingReviewJump) co_return;
    std::exception_ptr error;
    try {
        co_await applyReviewResult(std::move(context), *start, start->pendingReviewJump);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kContinueAfterGrant);
    if (!isMounted()) co_return;
    // The panel goes; the reader is back at the next-step controls.
    auto back = *start;
    // start still holds the grant and its jump, so both are removed from the copy. The other
    // fields stay, including isShowAnswer, and with the jump gone a repeated call returns at the
    // check above.
    back.isLoading = false;
    back.errorMessage = message;
    back.reviewWrongGrantFlow = nullptr;
    back.pendingReviewJump = nullptr;
    publish(std::move(back));
}

}  // namespace learning::page
