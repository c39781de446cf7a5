// Learning mode: depth first, the server naming each next node; the
// self-evaluation dispatch every mode shares, the next problem, and the
// return to the node a drill-down started from.
#include "learning/page/learning_notices.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/viewer_learning_api.h"
#include "platform/async/unawaited.h"

#include <QDebug>

namespace learning::page {

namespace {

const char kStartLearning[] = "LearningModeMixin.startLearning";
const char kUnderstand[] = "LearningModeMixin.handleLearningUnderstand";

// An empty result never equals a token, so a comparison with the token that was sent fails once
// the current node is gone.
std::optional<QString> tokenOf(const NodeView& node) {
    return node ? std::optional(node->nodeToken()) : std::nullopt;
}

// The node under another token, every other field as the server sent it.
NodeView withToken(const NodeView& node, const QString& token) {
    return models::ViewerNodeView::create({.nodeToken = token,
                                           .kind = node->kind(),
                                           .title = node->title(),
                                           .ps = node->ps(),
                                           .contentDelta = node->contentDelta(),
                                           .drillOptions = node->drillOptions(),
                                           .problemTokens = node->problemTokens()});
}

void enterNow(LearningPageState& state) {
    // Both times are taken from one reading, so the wall clock and the monotonic value describe
    // the same moment.
    const auto entry = nodeEntryNow();
    state.nodeEnterTime = entry.localTime;
    state.nodeEnteredAt = entry.monotonic;
}

}  // namespace

// Publishes loading and asks the server where to begin. A reply becomes the new state with its
// node on the stack, an empty reply leads to the offer of challenge mode, and an exception takes
// the page back to the state held in `start`. After the request and after the dialog, isMounted is
// checked before anything else is done.
QCoro::Task<> LearningPageNotifier::startLearning(LearningContextPtr context) {
    auto self = selfGuard();
    const auto start = current();
    if (!start) co_return;
    ModeStartGuard guard(modeStartInProgress_);
    // The guard is taken before loading is published, so a press that does not get it leaves the
    // state of the running start alone.
    if (!guard.owns()) co_return;
    publishLoading(*start, true);
    std::exception_ptr error;
    bool startChallenge = false;
    try {
        const auto reply = co_await api().getLearningSpectrumTokenized(start->learningSpectrumId);
        if (!isMounted()) co_return;
        if (!reply) {
            // Loading ends before the dialog opens, so the page does not stay busy while the
            // reader decides.
            publishLoading(*start, false, ShownError::clear);
            if (isShown(context)) startChallenge = co_await context->prompts->askStartChallenge();
            if (!isMounted()) co_return;
        } else {
            clearAnswerFlowViewports();
            auto next = emptyLearningState(start->learningSpectrumId);
            next.currentNode = reply->currentNode();
            next.pendingDirectoryGate = reply->pendingDirectoryGate();
            next.credits = reply->credits();
            next.degradeLevel = reply->degradeLevel();
            next.degradeMessage = reply->degradeMessage();
            // The stack begins with the entry node alone; handleLearningUnderstand later replaces
            // its last entry as the reader moves from node to node.
            next.learningStack = {reply->currentNode()->nodeToken()};
            enterNow(next);
            publish(next);
            // With a gate pending, the state is published with its node but no problem content is
            // requested here.
            if (!next.pendingDirectoryGate) co_await loadCurrentProblemContent(std::move(next));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const auto message = logFailure(error, kStartLearning);
        failBack(*start, message, keepsPosition(*start));
        co_return;
    }
    // The hand-over happens outside the try, so a failure in challenge mode is not logged under
    // startLearning's label. The guard is released first, so that this coroutine no longer holds
    // the mode-start flag while the other start runs.
    if (startChallenge && isShown(context)) {
        guard.release();
        co_await startChallengeMode(std::move(context));
    }
}

// Routes a self-evaluation by mode and by whether a drafted answer is already open. Outside
// review, the first press saves a draft and shows the answer; the next one moves to the following
// problem or, on the last, sends the evaluation. In review, the last problem is sent without a
// draft step, and an easy press on an earlier problem moves on without showing the answer.
QCoro::Task<> LearningPageNotifier::handleUnderstand(LearningContextPtr context, models::UnderstandType type) {
    auto self = selfGuard();
    const auto now = current();
    if (!now || !now->currentNode || now->pendingDirectoryGate || isSectionOrDirectory(now->currentNode)) co_return;
    // Both flags are needed: a draft whose answer is not showing counts as a first press.
    const bool answerPending = now->hasPendingCurrentProblemDraft && now->isShowAnswer;
    // The saved draft wins over the button pressed now: with a draft of wrong and a press of easy,
    // `drafted` is wrong. It is used only when the answer is pending.
    const auto drafted = now->pendingDraftUnderstandType.value_or(type);
    if (now->mode == models::LearningMode::review) {
        if (answerPending) {
            if (now->hasNextProblem()) co_await advanceToNextProblem();
            else co_await handleReviewUnderstand(std::move(context), drafted);
        } else if (!now->hasNextProblem()) {
            co_await handleReviewUnderstand(std::move(context), type);
        } else if (type == models::UnderstandType::easy) {
            co_await advanceToNextProblem();
        } else {
            co_await saveDraftAndShowAnswer(std::move(context), type);
        }
        co_return;
    }
    if (!answerPending) {
        co_await saveDraftAndShowAnswer(std::move(context), type);
    } else if (now->hasNextProblem()) {
        // Before the last problem the type is not passed on; advanceToNextProblem resets the draft
        // in the state and just steps forward.
        co_await advanceToNextProblem();
    } else {
        co_await handleLearningUnderstand(std::move(context), drafted);
    }
}

// Steps to the next problem of the same node: marks the current one completed, raises the index
// (from 0 to 1, say), clears what belonged to the old problem and loads the new content. The node,
// its entry times and the stacks stay as they are.
QCoro::Task<> LearningPageNotifier::advanceToNextProblem() {
    auto self = selfGuard();
    const auto now = current();
    if (!now || !now->hasNextProblem()) co_return;
    // Called while the state still names the old problem and its answer flow; after the publish
    // below both are gone from it.
    persistAnswerFlowViewport();
    auto next = *now;
    if (const auto problem = now->currentProblem()) next.completedProblemTokens.insert(*problem);
    next.currentProblemIndex += 1;
    next.isShowAnswer = false;
    next.hasPendingCurrentProblemDraft = false;
    next.currentProblemContent = nullptr;
    next.currentAnswerFlow = nullptr;
    next.pendingDraftUnderstandType.reset();
    next.errorMessage.reset();
    publish(next);
    co_await loadCurrentProblemContent(std::move(next));
}

// Sends the evaluation and then follows the reply. A jump of none finishes the session, a missing
// next token leaves the reader on this node, a parent jump with snapshots goes back through
// applyNodeAdvance, and otherwise the fetched node is entered from its first problem.
QCoro::Task<> LearningPageNotifier::handleLearningUnderstand(LearningContextPtr context, models::UnderstandType type) {
    auto self = selfGuard();
    const auto start = current();
    if (!start || !start->currentNode || isSectionOrDirectory(start->currentNode)) co_return;
    publishLoading(*start, true);
    // A later call raises the counter, so an older reply stops matching: after requests 4 and 5,
    // only 5 passes stillCurrent. The spectrum and node token are compared too, because the reader
    // can move on without a new evaluation.
    const int request = ++understandRequestId_;
    const QString sentToken = start->currentNode->nodeToken();
    const auto stillCurrent = [&] {
        const auto now = current();
        return now && understandRequestId_ == request && now->learningSpectrumId == start->learningSpectrumId &&
               tokenOf(now->currentNode) == sentToken;
    };
    std::exception_ptr error;
    try {
        const auto reply = co_await api().recordUnderstand(
            sentToken, start->learningSpectrumId, start->mode, start->traversalMode, dwellTimeMs(*start), type,
            start->currentProblemIndex, !start->hasNextProblem());
        if (!isMounted()) co_return;
        // The reader has moved on, so the reply is dropped without being published and only
        // clearLoading runs.
        if (!stillCurrent()) {
            clearLoading();
            co_return;
        }
        auto understood = *start;
        understood.credits = reply->totalCredits();
        understood.isShowAnswer = false;
        understood.isLoading = false;
        understood.hasPendingCurrentProblemDraft = false;
        understood.errorMessage.reset();
        understood.currentAnswerFlow = nullptr;
        understood.pendingDraftUnderstandType.reset();
        // The toast comes before the next branch because that one moves the context into
        // finishSession.
        if (reply->proofCompleted())
            showLearningToast(context, QStringLiteral("闭环完成：") + *reply->proofCompleted(),
                              QStringLiteral("获得 %1 信用").arg(reply->creditsEarned()));
        if (reply->jumpType() == models::UnderstandJumpType::none) {
            co_await finishSession(std::move(context), std::move(understood));
            co_return;
        }
        // Without a next node the reader stays here, with the answer hidden, the draft cleared and
        // the credits updated.
        if (!reply->nextNodeToken()) {
            publish(std::move(understood));
            co_return;
        }
        const auto fetched = co_await api().getNodeByToken(*reply->nextNodeToken(), start->learningSpectrumId,
                                                           start->traversalMode, start->mode);
        if (!isMounted()) co_return;
        // The second request opened another gap in which the node could change, so the same test
        // is made again.
        if (!stillCurrent()) {
            clearLoading();
            co_return;
        }
        const bool parentJump = reply->jumpType() == models::UnderstandJumpType::parent;
        // Snapshots mean that the reader drilled down to get here. The reply is recast as a
        // backToSource advance so that applyNodeAdvance restores the saved position; without
        // snapshots, a parent jump pops the learning stack below instead.
        if (parentJump && !start->snapshotStack.empty()) {
            co_await applyNodeAdvance(models::NodeAdvanceResponse::create(
                {.jumpType = models::NodeAdvanceJumpType::backToSource,
                 .targetNode = fetched->currentNode(),
                 .totalCredits = reply->totalCredits(),
                 .degradeLevel = fetched->degradeLevel(),
                 .degradeMessage = fetched->degradeMessage()}));
            co_return;
        }
        // The last entry stands for the current node. With [A, B, C] and a fetched node P, a
        // parent jump gives [A, P] and any other jump gives [A, B, P]. A parent jump from [A]
        // empties the stack, which then becomes [P].
        auto stack = start->learningStack;
        if (parentJump && !stack.empty()) stack.pop_back();
        const QString token = fetched->currentNode()->nodeToken();
        if (stack.empty()) stack.push_back(token);
        else stack.back() = token;
        persistAnswerFlowViewport();
        auto next = understood;
        next.currentNode = fetched->currentNode();
        // The gate of the understanding's reply: the fetched node's own is not used.
        next.pendingDirectoryGate = reply->pendingDirectoryGate();
        next.credits = fetched->credits();
        next.degradeLevel = fetched->degradeLevel();
        next.degradeMessage = fetched->degradeMessage();
        next.currentProblemIndex = 0;
        next.completedProblemTokens.clear();
        enterNow(next);
        next.isNodePreviouslyLearned = false;
        next.currentProblemContent = nullptr;
        next.learningStack = std::move(stack);
        publish(next);
        if (!next.pendingDirectoryGate) co_await loadCurrentProblemContent(std::move(next));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    // Each path through the try ends in co_return, so only a caught exception gets here.
    const auto message = logFailure(error, kUnderstand);
    failBack(*start, message, stillCurrent());
}

// Returns to the node a drill-down started from. It takes the newest snapshot off the stack,
// enters the target node with the snapshot's problem index, completed problems, draft and entry
// times, and then reloads the problem and reopens its answer if it was open. Without a target node
// or a snapshot it does nothing.
QCoro::Task<> LearningPageNotifier::applyNodeAdvance(models::Ptr<models::NodeAdvanceResponse> advance) {
    auto self = selfGuard();
    const auto before = current();
    if (!before || !advance || !advance->targetNode() || before->snapshotStack.empty()) co_return;
    persistAnswerFlowViewport();
    const auto source = before->snapshotStack.back();
    auto snapshots = before->snapshotStack;
    snapshots.pop_back();
    const auto& target = advance->targetNode();
    const int problems = int(target->problemTokens().size());
    // The node may come back with fewer problems than the snapshot knew, so the index is held
    // within range: a saved 4 with three problems becomes 2, and with none it becomes 0.
    int index = source.currentProblemIndex;
    if (problems == 0 || index < 0) index = 0;
    else if (index >= problems) index = problems - 1;
    // The depth counts entries up to and including the source node. With depth 2 and a stack [A,
    // B, C], the token is B and the stack is cut to [A, B]. With depth 5 the whole stack is kept,
    // but its last entry becomes the target's own token; with depth 0 the stack is just that
    // token.
    const int depth = source.sourceStackDepth;
    const auto& stack = before->learningStack;
    const QString token = depth - 1 >= 0 && std::size_t(depth - 1) < stack.size() ? stack[std::size_t(depth - 1)]
                                                                                 : target->nodeToken();
    std::vector<QString> nextStack(stack.begin(), stack.begin() + std::min<std::ptrdiff_t>(std::max(depth, 0),
                                                                                           std::ptrdiff_t(stack.size())));
    if (nextStack.empty()) nextStack.push_back(token);
    else nextStack.back() = token;
    auto next = *before;
    // The node takes the same token as the top of the new stack, even where the server returned it
    // under another one, so the two agree.
    next.currentNode = withToken(target, token);
    next.pendingDirectoryGate = nullptr;
    next.credits = advance->totalCredits();
    next.degradeLevel = advance->degradeLevel();
    next.degradeMessage = advance->degradeMessage();
    next.currentProblemIndex = index;
    next.completedProblemTokens = source.completedProblemTokens;
    next.isShowAnswer = source.isShowAnswer;
    // The first entry times are put back here, where enterNow would have started them afresh.
    next.nodeEnterTime = source.nodeEnterTime;
    next.nodeEnteredAt = source.nodeEnteredAt;
    next.isNodePreviouslyLearned = source.isNodePreviouslyLearned;
    next.hasPendingCurrentProblemDraft = source.hasPendingCurrentProblemDraft;
    next.pendingDraftUnderstandType = source.pendingDraftUnderstandType;
    next.isLoading = false;
    next.errorMessage.reset();
    next.currentProblemContent = nullptr;
    next.currentAnswerFlow = nullptr;
    next.learningStack = std::move(nextStack);
    next.snapshotStack = std::move(snapshots);
    publish(next);
    if (problems == 0) co_return;
    co_await loadCurrentProblemContent(next);
    if (!isMounted()) co_return;
    // The load may have published a failure or nothing at all, so the state is read again and the
    // answer reopens only over loaded content without an error.
    const auto loaded = current();
    if (source.isShowAnswer && loaded && !loaded->errorMessage && loaded->currentProblemContent)
        co_await showAnswer(nullptr, *loaded, false, false);
}

QCoro::Task<> LearningPageNotifier::singleNextButtonPressed(LearningContextPtr context, bool continueOnly,
                                                            bool hasNextProblem,
                                                            std::optional<models::UnderstandType> builtWithDraft) {
    auto self = selfGuard();
    if (continueOnly) {
        // Without a draft at the time the button was built, the press does nothing. With one,
        // handleUnderstand still prefers the draft in the current state while an answer is
        // pending.
        if (builtWithDraft) co_await handleUnderstand(std::move(context), *builtWithDraft);
        co_return;
    }
    if (hasNextProblem) {
        co_await advanceToNextProblem();
        co_return;
    }
    qDebug().noquote() << QStringLiteral("[SingleNextButton] 非 continueOnly 末题 fallback 被触发，降级为 good");
    // No type came with the press, so good is passed on the last problem; a pending draft still
    // takes precedence in handleUnderstand.
    co_await handleUnderstand(std::move(context), models::UnderstandType::good);
}

}  // namespace learning::page
