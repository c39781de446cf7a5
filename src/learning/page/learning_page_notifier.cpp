/*
 * Turns the route's access id into the page's first state and holds what the operations of the
 * modes share: publishing the state, falling back after a failure, ending a session and
 * remembering the answer flow's viewport. A change copies the state through current(), edits the
 * copy and hands the whole value to publish(). The viewport memory is keyed by problem and lives
 * beside the state, so storing a viewport publishes nothing.
 */
#include "learning/page/learning_page_notifier.h"

#include "app/dialogs/report_error.h"
#include "app/errors/to_app_error.h"
#include "app/router/route_learning_access_id_provider.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "learning/page/learning_access.h"
#include "learning/page/learning_notices.h"
#include "learning/page/viewer_learning_api.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "solution_flow/model/flow_viewport.h"

namespace learning::page {

const platform::state::AsyncNotifierProvider<LearningPageNotifier> learningPageProvider{
    QStringLiteral("learningPageProvider"), app::state::catalogueOptions("learningPageProvider")};

// Both providers are watched before the result is used, the access id before the wait and the list
// through its future. A missing id, or one that no access carries, throws and so fails the build
// instead of yielding an empty page.
QCoro::Task<LearningPageState> LearningPageNotifier::build() {
    const auto accessId = ref().watch(app::router::routeLearningAccessIdProvider);
    if (!accessId)
        throw platform::StateError(QStringLiteral("routeLearningAccessIdProvider is null - route parameter not set"));
    auto accesses = ref().watch(viewerClientProvider.future());
    const ViewerAccesses list = co_await std::move(accesses);
    for (const auto& access : list.accesses) {
        // An access without an id is unequal to any value, so the id is present where it is
        // dereferenced. Only the id is taken over; the other fields start at their defaults.
        if (access && access->id() == *accessId) co_return emptyLearningState(*access->id());
    }
    throw platform::StateError(QStringLiteral("LearningSpectrum not found for accessId: %1").arg(*accessId));
}

std::optional<LearningPageState> LearningPageNotifier::current() const {
    const auto value = state();
    if (!value.hasValue()) return std::nullopt;
    return value.value();
}

void LearningPageNotifier::publish(LearningPageState next) { setData(std::move(next)); }

// With `keep`, the message already inside the passed state is published along with the flag.
void LearningPageNotifier::publishLoading(LearningPageState state, bool loading, ShownError error) {
    state.isLoading = loading;
    if (error == ShownError::clear) state.errorMessage.reset();
    publish(std::move(state));
}

ViewerLearningApi LearningPageNotifier::api() const { return ViewerLearningApi(*ref().read(app::state::clientProvider)); }

// The caller gets the text back because silent mode leaves showing it to the page, through
// errorMessage.
QString LearningPageNotifier::logFailure(const std::exception_ptr& error, const char* label) {
    const auto appError = app::errors::toAppError(error);
    app::dialogs::presentAppError(*appError, QString::fromLatin1(label), app::dialogs::ErrorDisplayMode::silent);
    return appError->userMessage();
}

bool LearningPageNotifier::keepsPosition(const LearningPageState& start) const {
    const auto now = current();
    if (!now) return false;
    // Two states without a node have equal tokens (both none), so the index and the spectrum id
    // then decide.
    const auto tokenOf = [](const LearningPageState& s) {
        return s.currentNode ? std::optional(s.currentNode->nodeToken()) : std::nullopt;
    };
    return tokenOf(*now) == tokenOf(start) && now->currentProblemIndex == start.currentProblemIndex &&
           now->learningSpectrumId == start.learningSpectrumId;
}

// With `stillCurrent`, everything published since `start` is undone. Otherwise a newer state is
// kept, and `start` serves only when there is no current value.
void LearningPageNotifier::failBack(const LearningPageState& start, const QString& message, bool stillCurrent) {
    if (!isMounted()) return;
    auto next = stillCurrent ? start : current().value_or(start);
    next.isLoading = false;
    next.errorMessage = message;
    publish(std::move(next));
}

void LearningPageNotifier::clearLoading() {
    auto now = current();
    if (!now || !now->isLoading) return;
    now->isLoading = false;
    publish(std::move(*now));
}

QCoro::Task<> LearningPageNotifier::showRestriction(LearningContextPtr context, const LearningPageState& from,
                                                    const std::exception_ptr& error, RestrictionScene scene) {
    // Copied before the wait: `from` is a reference, which the coroutine does not keep alive while
    // suspended.
    const auto level = from.degradeLevel;
    const auto mode = from.mode;
    const bool goToReview = co_await showRestrictionNotice(context, level, serverErrorTypeOf(error), mode, scene);
    if (!goToReview || !isMounted() || !isShown(context)) co_return;
    // The banner's button of the same label starts review; so does this one.
    // Not awaited: the operation that showed the notice ends here.
    platform::async::startDetached(startReview(std::move(context)));
}

QCoro::Task<> LearningPageNotifier::finishSession(LearningContextPtr context, LearningPageState shown) {
    auto self = selfGuard();
    // The mode and the id are read first because `shown` is moved into publish() below. The last
    // state stays behind the dialog until the reader closes it, then the empty state replaces it.
    // A context no longer shown skips the dialog but not the reset.
    const bool review = shown.mode == models::LearningMode::review;
    const auto spectrumId = shown.learningSpectrumId;
    publish(std::move(shown));
    if (isShown(context)) co_await context->prompts->showLearningCompleted(review);
    if (!isMounted()) co_return;
    clearAnswerFlowViewports();
    publish(emptyLearningState(spectrumId));
}

// --- Viewport memory ---

std::optional<QString> LearningPageNotifier::answerFlowViewportKey() const {
    const auto now = current();
    if (!now) return std::nullopt;
    const auto problem = now->currentProblem();
    if (!problem) return std::nullopt;
    return QStringLiteral("problem:") + *problem;
}

std::optional<platform::geometry::Transform4> LearningPageNotifier::savedAnswerFlowViewport() const {
    const auto key = answerFlowViewportKey();
    if (!key) return std::nullopt;
    const auto found = answerFlowViewports_.find(*key);
    if (found == answerFlowViewports_.end()) return std::nullopt;
    return found->second;
}

void LearningPageNotifier::onAnswerFlowViewportChanged(const Transform4& matrix) {
    const auto key = answerFlowViewportKey();
    if (!key) return;
    // The matrix is constrained before it is stored, so a restored viewport has already been
    // through the limits. The key is kept beside the last matrix to tell which problem it belongs
    // to.
    const auto constrained = solution_flow::model::constrainViewportTransform(matrix);
    lastAnswerFlowViewport_ = constrained;
    lastAnswerFlowViewportKey_ = key;
    answerFlowViewports_[*key] = constrained;
}

void LearningPageNotifier::resetAnswerFlowViewport() {
    const auto key = answerFlowViewportKey();
    if (!key) return;
    answerFlowViewports_.erase(*key);
    // The last viewport goes too when it is this problem's, or persistAnswerFlowViewport() would
    // write the erased entry back.
    if (lastAnswerFlowViewportKey_ == key) {
        lastAnswerFlowViewport_.reset();
        lastAnswerFlowViewportKey_.reset();
    }
}

void LearningPageNotifier::persistAnswerFlowViewport() {
    const auto now = current();
    if (!now || !now->isShowAnswer || !now->currentAnswerFlow) return;
    const auto key = answerFlowViewportKey();
    // Unequal keys mean the last viewport came from another problem, and storing it here would
    // open this problem's flow at a foreign position.
    if (!key || !lastAnswerFlowViewport_ || lastAnswerFlowViewportKey_ != key) return;
    answerFlowViewports_[*key] = *lastAnswerFlowViewport_;
}

void LearningPageNotifier::clearAnswerFlowViewports() {
    answerFlowViewports_.clear();
    lastAnswerFlowViewport_.reset();
    lastAnswerFlowViewportKey_.reset();
}

}  // namespace learning::page
