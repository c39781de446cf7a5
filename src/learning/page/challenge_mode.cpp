// Challenge mode: breadth first over the learnable nodes, until the server
// has nothing left; then the reader may reset the pass.
#include "learning/page/learning_notices.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/viewer_learning_api.h"

namespace learning::page {

namespace {

const char kStartChallenge[] = "ChallengeModeMixin.startChallengeMode";
const char kResetChallenge[] = "ChallengeModeMixin.resetChallengeModeProgress";

}  // namespace

// Asks the server for the next node of the pass and opens it, or offers a reset when there is
// none. The state captured in `start` is what a failure falls back to.
QCoro::Task<> LearningPageNotifier::startChallengeMode(LearningContextPtr context) {
    auto self = selfGuard();
    const auto start = current();
    if (!start) co_return;
    ModeStartGuard guard(modeStartInProgress_);
    // A start that does not get the guard leaves before publishing anything, so it cannot disturb
    // the one in progress.
    if (!guard.owns()) co_return;
    publishLoading(*start, true);
    std::exception_ptr error;
    bool reset = false;
    try {
        const auto reply = co_await api().getChallengeModeBFS(start->learningSpectrumId);
        // The notifier may have been unmounted while the request was suspended, so this is checked
        // again after awaiting and before state is touched.
        if (!isMounted()) co_return;
        if (!reply) {
            // Loading is withdrawn before the question is asked, so the page does not stay busy
            // while the reader decides.
            publishLoading(*start, false, ShownError::clear);
            // If the page is no longer shown, `reset` stays false and the start ends without a
            // prompt.
            if (isShown(context)) reset = co_await context->prompts->askResetChallenge();
            if (!isMounted()) co_return;
        } else {
            // Built from an empty state rather than from `start`, so only the spectrum id carries
            // over from what was open before.
            auto next = emptyLearningState(start->learningSpectrumId);
            next.currentNode = reply->currentNode();
            next.credits = reply->credits();
            next.degradeLevel = reply->degradeLevel();
            next.degradeMessage = reply->degradeMessage();
            next.pendingDirectoryGate = reply->pendingDirectoryGate();
            next.traversalMode = models::TraversalMode::bfs;
            const auto entry = nodeEntryNow();
            next.nodeEnterTime = entry.localTime;
            next.nodeEnteredAt = entry.monotonic;
            // The new pass begins with the current node as the only stack entry.
            next.learningStack = {reply->currentNode()->nodeToken()};
            clearAnswerFlowViewports();
            publish(next);
            // With a gate the page shows the gate first.
            if (!next.pendingDirectoryGate) co_await loadCurrentProblemContent(std::move(next));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const auto message = logFailure(error, kStartChallenge);
        failBack(*start, message, true);
        co_return;
    }
    // The reset runs outside the try block and after the error branch, so its failures are
    // reported by its own handler and not as a failed start.
    if (reset && isShown(context)) {
        // The reset starts a new pass, which takes the guard anew.
        guard.release();
        co_await resetChallengeModeProgress(std::move(context));
    }
}

// Clears the pass on the server and then starts a new one. It takes no guard itself;
// startChallengeMode takes it, which is why that method must release its own before calling here.
QCoro::Task<> LearningPageNotifier::resetChallengeModeProgress(LearningContextPtr context) {
    auto self = selfGuard();
    const auto start = current();
    if (!start) co_return;
    publishLoading(*start, true);
    std::exception_ptr error;
    try {
        (void)co_await api().resetChallengeModeProgress(start->learningSpectrumId);
        if (!isMounted()) co_return;
        // The server has already reset the pass by now; with the page gone only the loading state
        // is undone and no new pass starts.
        if (!isShown(context)) {
            publishLoading(*start, false, ShownError::clear);
            co_return;
        }
        showLearningToast(context, QStringLiteral("重置成功"), QStringLiteral("挑战模式进度已重置"));
        // startChallengeMode catches the errors of its own request, so a failed start is not
        // announced as a failed reset.
        co_await startChallengeMode(context);
        if (!isMounted()) co_return;
        // startChallengeMode can return without publishing, for instance when another start holds
        // the guard, and the loading state set above would then remain.
        clearLoading();
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kResetChallenge);
    failBack(*start, message, true);
    showLearningToast(context, QStringLiteral("重置失败"), message);
}

}  // namespace learning::page
