// The actions every mode uses on the current node: its problem's content,
// drill-downs, the draft with the answer, the detailed answer at its cost
// and the directory gate.
#include "learning/page/learning_notices.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/viewer_learning_api.h"
#include "app/dialogs/report_error.h"
#include "app/errors/app_error_code.h"
#include "app/errors/app_error.h"

namespace learning::page {

namespace {

// These names label failures: each goes to logFailure, and kDrillDown is also passed to
// presentAppError for a section that cannot be opened.
const char kLoadContent[] = "SharedLearningMethods.loadCurrentProblemContent";
const char kDrillDown[] = "SharedLearningMethods.drillDown";
const char kShowAnswer[] = "SharedLearningMethods.showAnswer";
const char kSaveDraft[] = "SharedLearningMethods.saveDraftAndShowAnswer";
const char kRevealGate[] = "SharedLearningMethods.markDirectoryPresentedAndReveal";

}  // namespace

// Fetches the content of the current problem in from and publishes it, or publishes an error
// message instead. A state without a current problem returns before anything is published.
// drillDown and markDirectoryPresentedAndReveal both end here with the state they have just
// published.
QCoro::Task<> LearningPageNotifier::loadCurrentProblemContent(LearningPageState from) {
    auto self = selfGuard();
    const auto problem = from.currentProblem();
    if (!problem) co_return;
    // Each call takes the next number, so a newer load outdates the older ones: call 4 finds the
    // counter at 5 when its reply arrives and drops that reply.
    const int request = ++loadProblemRequestId_;
    publishLoading(from, true, ShownError::clear);
    // Reads the live state each time it is called, since the reader may have moved to another
    // problem during the wait. The reference captures stay valid because the coroutine frame keeps
    // these locals across co_await.
    const auto stillCurrent = [&] {
        const auto now = current();
        return now && loadProblemRequestId_ == request && now->currentProblem() == problem;
    };
    std::exception_ptr error;
    try {
        const auto content =
            co_await api().getProblemByToken(*problem, from.learningSpectrumId, from.traversalMode, from.mode);
        // The page may have gone during the wait, so this check comes before anything that reads
        // or publishes state.
        if (!isMounted()) co_return;
        if (!stillCurrent()) {
            clearLoading();
            co_return;
        }
        // Built on the live state rather than on from, so other changes published during the wait
        // survive and only the loading flag, content and error are replaced.
        auto next = current().value_or(from);
        next.isLoading = false;
        next.currentProblemContent = content;
        next.errorMessage.reset();
        publish(std::move(next));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    // Logged before the checks, so a failure is recorded even when the page has gone or the reply
    // is outdated; only the message on the page depends on them.
    const auto message = logFailure(error, kLoadContent);
    if (!isMounted()) co_return;
    if (!stillCurrent()) {
        clearLoading();
        co_return;
    }
    auto next = current().value_or(from);
    next.isLoading = false;
    next.errorMessage = message;
    publish(std::move(next));
}

// Fetches a node and either opens it as a section over the page or enters it as the new current
// node. Entering saves the state being left on the snapshot stack, then loads the content of the
// new node's problem.
QCoro::Task<> LearningPageNotifier::drillDown(QString nodeToken, LearningContextPtr context) {
    auto self = selfGuard();
    const auto start = current();
    if (!start) co_return;
    persistAnswerFlowViewport();
    const int request = ++drillDownRequestId_;
    publishLoading(*start, true, ShownError::clear);
    // The test here is the learning spectrum and the request number, not the current problem,
    // because a successful drill-down replaces the problem anyway.
    const auto stillCurrent = [&] {
        const auto now = current();
        return now && drillDownRequestId_ == request && now->learningSpectrumId == start->learningSpectrumId;
    };
    // The exception is carried out of the try block because C++ forbids co_await inside a catch
    // handler, and the restriction dialog below has to be awaited.
    std::exception_ptr error;
    try {
        const auto reply =
            co_await api().getNodeByToken(nodeToken, start->learningSpectrumId, start->traversalMode, start->mode);
        if (!isMounted()) co_return;
        if (!stillCurrent()) {
            clearLoading();
            co_return;
        }
        const auto& node = reply->currentNode();
        if (node->kind() == models::ServerNodeKind::section) {
            // A section is read over the page; the reader stays where they are.
            publishLoading(*start, false, ShownError::clear);
            // The context is tested again here because the view it belongs to may have closed
            // while the node was being fetched.
            if (isShown(context)) {
                context->prompts->openSectionPage(node, start->learningSpectrumId);
            } else {
                const app::errors::UnknownAppError missing(
                    app::errors::AppErrorCode::unknown,
                    QStringLiteral("drillDown 命中 section 但 context 不可用，无法弹查阅叠层"),
                    QStringLiteral("无法打开查阅页，请重试"));
                app::dialogs::presentAppError(missing, QString::fromLatin1(kDrillDown),
                                              app::dialogs::ErrorDisplayMode::silent);
            }
            co_return;
        }
        // Starts from an empty state, so whatever is not copied below, such as the old node's
        // draft or answer, does not follow the reader into the new node.
        LearningPageState next = emptyLearningState(start->learningSpectrumId);
        next.mode = start->mode;
        next.traversalMode = start->traversalMode;
        next.isNodePreviouslyLearned = start->isNodePreviouslyLearned;
        next.reviewWrongGrantFlow = start->reviewWrongGrantFlow;
        next.pendingReviewJump = start->pendingReviewJump;
        next.currentNode = node;
        next.credits = reply->credits();
        next.degradeLevel = reply->degradeLevel();
        next.degradeMessage = reply->degradeMessage();
        // Both stacks grow by one: the token of the node entered and a snapshot of the state left.
        // Drilling from A into B turns tokens [A] into [A, B] and adds A's state to the snapshots.
        // start was read before the loading flag was published, so the snapshot does not carry
        // that flag.
        next.learningStack = start->learningStack;
        next.learningStack.push_back(node->nodeToken());
        next.snapshotStack = start->snapshotStack;
        next.snapshotStack.push_back(snapshotOf(*start));
        const auto entry = nodeEntryNow();
        next.nodeEnterTime = entry.localTime;
        next.nodeEnteredAt = entry.monotonic;
        // Published as a copy first, because the next line moves the state away.
        publish(next);
        // A failed content request is handled inside this call, so the reader stays on the new
        // node with an error message and is not sent back.
        co_await loadCurrentProblemContent(std::move(next));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kDrillDown);
    if (!isMounted()) co_return;
    const bool sameRequest = stillCurrent();
    // An error with a server type is shown as a restriction dialog and its text is kept off the
    // page; other errors go through failBack with the logged message.
    if (serverErrorTypeOf(error)) {
        // If this is still the latest request, the state from before the drill-down is restored;
        // otherwise the live state is kept and only its loading flag and error are cleared.
        publishLoading(sameRequest ? *start : current().value_or(*start), false, ShownError::clear);
        co_await showRestriction(context, *start, error, RestrictionScene::blockedDrillDown);
        co_return;
    }
    failBack(*start, message, sameRequest);
}

// Records how well the reader understood the problem as a draft, then reveals the answer. It
// returns at once without a node or while loading, so a second press during the request does
// nothing.
QCoro::Task<> LearningPageNotifier::saveDraftAndShowAnswer(LearningContextPtr context, models::UnderstandType type) {
    auto self = selfGuard();
    const auto start = current();
    if (!start || !start->currentNode || start->isLoading) co_return;
    publishLoading(*start, true, ShownError::clear);
    // Evaluated at the moment of use, after any wait: a context no longer shown is passed on as a
    // null pointer.
    const auto live = [&] { return isShown(context) ? context : LearningContextPtr(); };
    // An easy rating is not sent to the server here; it is only marked as a pending draft in the
    // state before the answer is revealed.
    if (type == models::UnderstandType::easy) {
        auto drafted = *start;
        // Loading must be off before the reveal, since showAnswer returns at once for a state that
        // is still loading.
        drafted.isLoading = false;
        drafted.hasPendingCurrentProblemDraft = true;
        drafted.pendingDraftUnderstandType = type;
        drafted.errorMessage.reset();
        publish(drafted);
        co_await revealAnswerAfterDraft(live(), std::move(drafted));
        co_return;
    }
    std::exception_ptr error;
    try {
        // The last argument is true when no next problem exists, which tells the server that this
        // is the node's last one.
        const auto reply = co_await api().saveNodeEvaluationDraft(start->currentNode->nodeToken(),
                                                                  start->learningSpectrumId, type,
                                                                  start->currentProblemIndex, !start->hasNextProblem());
        if (!isMounted()) co_return;
        auto drafted = *start;
        drafted.isLoading = false;
        // A draft that was not accepted leaves no pending flag and no type, and the flow ends
        // without revealing the answer.
        drafted.hasPendingCurrentProblemDraft = reply->accepted();
        drafted.pendingDraftUnderstandType =
            reply->accepted() ? std::optional(type) : std::optional<models::UnderstandType>();
        drafted.errorMessage.reset();
        publish(drafted);
        if (reply->accepted()) co_await revealAnswerAfterDraft(live(), std::move(drafted));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kSaveDraft);
    failBack(*start, message, keepsPosition(*start));
}

// Chooses between a free and a paid reveal. Without loaded content or a detailed answer it only
// switches the answer on locally; otherwise it asks the server through showAnswer, with notices
// and the cost toast on.
QCoro::Task<> LearningPageNotifier::revealAnswerAfterDraft(LearningContextPtr context, LearningPageState from) {
    auto self = selfGuard();
    if (!from.currentProblemContent || !from.currentProblemContent->hasDetailedAnswer()) {
        // Only the content's final answer: nothing to pay for.
        from.isShowAnswer = true;
        from.isLoading = false;
        from.errorMessage.reset();
        publish(std::move(from));
        co_return;
    }
    co_await showAnswer(std::move(context), std::move(from), true, true);
}

// Requests the detailed answer and publishes it together with the new credit balance. showNotices
// decides whether a server error opens a dialog and whether a failure hides the answer;
// showCostToast controls the message about credits spent.
QCoro::Task<> LearningPageNotifier::showAnswer(LearningContextPtr context, LearningPageState from, bool showNotices,
                                               bool showCostToast) {
    auto self = selfGuard();
    const auto problem = from.currentProblem();
    if (from.isLoading || !problem) co_return;
    const int request = ++showAnswerRequestId_;
    publishLoading(from, true, ShownError::clear);
    const auto stillCurrent = [&] {
        const auto now = current();
        return now && showAnswerRequestId_ == request && now->currentProblem() == problem;
    };
    std::exception_ptr error;
    try {
        const auto reply = co_await api().showAnswer(*problem, from.learningSpectrumId, from.traversalMode, from.mode);
        if (!isMounted()) co_return;
        if (!stillCurrent()) {
            clearLoading();
            co_return;
        }
        auto next = current().value_or(from);
        // The balance is taken from the reply, not computed by subtracting the cost here.
        next.credits = reply->remainingCredits();
        next.isShowAnswer = true;
        next.isLoading = false;
        next.currentAnswerFlow = reply->answerFlow();
        next.errorMessage.reset();
        publish(std::move(next));
        // A reply that consumed 3 credits shows a toast with 3; one that consumed 0 shows none.
        if (showCostToast && reply->creditsConsumed() > 0)
            showLearningToast(context, QStringLiteral("查看详细解析"),
                              QStringLiteral("消耗 %1 信用").arg(reply->creditsConsumed()));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    const auto message = logFailure(error, kShowAnswer);
    if (!isMounted()) co_return;
    if (!stillCurrent()) {
        clearLoading();
        co_return;
    }
    const bool server = serverErrorTypeOf(error).has_value();
    auto next = current().value_or(from);
    next.isLoading = false;
    // A server-typed error leaves the page's message empty, as its text belongs to the restriction
    // dialog; other errors put the logged message on the page.
    next.errorMessage = server ? std::nullopt : std::optional(message);
    // With notices off a failure forces the answer hidden; with them on the flag keeps its live
    // value.
    if (!showNotices) next.isShowAnswer = false;
    publish(std::move(next));
    if (server && showNotices && isShown(context))
        co_await showRestriction(context, from, error, RestrictionScene::blockedShowAnswer);
}

// Tells the server that the directory was presented, then removes the gate and loads the problem
// behind it. The gate falls only after the server call succeeds, so a failed call can be tried
// again.
QCoro::Task<> LearningPageNotifier::markDirectoryPresentedAndReveal() {
    auto self = selfGuard();
    const auto start = current();
    if (!start || !start->pendingDirectoryGate) co_return;
    publishLoading(*start, true, ShownError::clear);
    std::exception_ptr error;
    try {
        co_await api().markDirectoryPresented(start->pendingDirectoryGate->nodeToken(), start->learningSpectrumId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // The gate stays.
        const auto message = logFailure(error, kRevealGate);
        failBack(*start, message, keepsPosition(*start));
        co_return;
    }
    if (!isMounted()) co_return;
    auto next = current().value_or(*start);
    // Clearing the gate also makes a repeated call return at the guard above.
    next.pendingDirectoryGate = nullptr;
    next.isLoading = false;
    next.errorMessage.reset();
    publish(next);
    co_await loadCurrentProblemContent(std::move(next));
}

}  // namespace learning::page
