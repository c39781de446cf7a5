/*
 * Loads one feedback case with its brief, reloads it on a timer and runs the submitter's actions
 * on it. build() checks the family key, starts the timer and does the first load; ticks and
 * actions then go through refresh(), which replaces the state. When an action's own call fails the
 * caller gets the exception, while failures of the reloads that follow it are only logged.
 */
#include "community/feedback/feedback_case_detail.h"

#include "app/server/failure_log.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/feedback/feedback_calls.h"
#include "community/feedback/my_feedback_cases.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/make_family.h"

#include <QRegularExpression>

namespace community::feedback {

const platform::state::Family<QString, platform::state::AsyncNotifierProvider<FeedbackCaseDetail>>
    feedbackCaseDetailProvider = platform::state::asyncNotifierFamily<FeedbackCaseDetail>(
        QStringLiteral("feedbackCaseDetailProvider"), app::state::catalogueOptions("feedbackCaseDetailProvider"));

// Only normalises, so " AB12 " becomes "ab12"; whether the text is an id at all is tested later by
// checkedCaseId().
QString feedbackCaseKey(const QString& caseId) { return caseId.trimmed().toLower(); }

protocol::Uuid FeedbackCaseDetail::checkedCaseId() const {
    // The whole text must be the id: "…\n" is none.
    static const QRegularExpression uuidText(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    const QString& argument = key();
    // Matched in lower case, so capitals pass, but a surrounding space or a missing hyphen does
    // not.
    if (!uuidText.match(argument.toLower()).hasMatch())
        throw platform::StateError(QStringLiteral("无效反馈编号：") + argument);
    return protocol::Uuid::parse(argument.toLower());
}

QCoro::Task<FeedbackCaseDetailState> FeedbackCaseDetail::build() {
    // A strong reference in the coroutine frame: the notifier cannot be destroyed while load() is
    // suspended.
    auto self = selfGuard();
    // Checked before the timer exists, so an invalid key throws without leaving one running.
    const auto caseId = checkedCaseId();
    // The timer may outlive this notifier inside the disposal callback, so
    // neither holds the other: the tick finds the notifier through a weak
    // reference, the disposal stops the timer it shares.
    const std::weak_ptr<platform::state::detail::NotifierBase> weak = self;
    timer_ = std::make_shared<platform::async::PeriodicTimer>(kRefreshInterval, [weak] {
        if (const auto alive = weak.lock())
            platform::async::startDetached(static_cast<FeedbackCaseDetail&>(*alive).tick(),
                                           QStringLiteral("feedback detail tick"));
    });
    timer_->start();
    ref().onDispose([timer = timer_] { timer->stop(); });
    co_return co_await load(caseId);
}

QCoro::Task<> FeedbackCaseDetail::tick() {
    // A reload begun by the tick at 15 s and taking 20 s swallows the tick at 30 s; the one at 45
    // s runs again. The flag is set by ticks alone, so a refresh() from elsewhere does not hold
    // them back.
    if (inFlight_ || !isMounted()) co_return;
    auto self = selfGuard();
    inFlight_ = true;
    // refresh() has already logged the failure or stored it as the state. Swallowing it here lets
    // the flag be cleared below; otherwise no later tick would run.
    try {
        co_await refresh();
    } catch (...) {
    }
    inFlight_ = false;
}

QCoro::Task<FeedbackCaseDetailState> FeedbackCaseDetail::load(protocol::Uuid caseId) {
    auto& client = *ref().read(app::state::clientProvider);
    auto feedbackCase = co_await calls::getCaseDetail(client, caseId);
    // Asked for only once the case has arrived. A failure here gives a null brief and not a failed
    // load.
    auto brief = co_await fetchBrief(caseId);
    co_return FeedbackCaseDetailState{std::move(feedbackCase), std::move(brief)};
}

QCoro::Task<models::Ptr<models::AiRootCauseBrief>> FeedbackCaseDetail::fetchBrief(protocol::Uuid caseId) {
    try {
        // The co_await must stay inside the try: a task returned without it would fail outside the
        // catch.
        co_return co_await calls::getLatestBrief(*ref().read(app::state::clientProvider), caseId);
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("feedback detail brief fetch failed: "),
                                         std::current_exception());
    }
    co_return models::Ptr<models::AiRootCauseBrief>{};
}

QCoro::Task<> FeedbackCaseDetail::refresh() {
    auto self = selfGuard();
    try {
        auto next = co_await load(actionCaseId());
        setData(std::move(next));
    } catch (...) {
        const auto error = std::current_exception();
        const auto current = state();
        if (current.hasValue() && current.value().feedbackCase) {
            app::server::logFailureWithTrace(QStringLiteral("feedback detail refresh failed: "), error);
            std::rethrow_exception(error);
        }
        setState(platform::state::AsyncValue<FeedbackCaseDetailState>::fromError(error));
    }
}

protocol::Uuid FeedbackCaseDetail::actionCaseId() const {
    if (const auto current = state(); current.hasValue() && current.value().feedbackCase) {
        if (const auto id = current.value().feedbackCase->id()) return *id;
    }
    return checkedCaseId();
}

QCoro::Task<> FeedbackCaseDetail::appendMessage(QString content) {
    auto self = selfGuard();
    // Not guarded: when the call throws, the reload is skipped and the caller learns that nothing
    // was confirmed.
    co_await calls::appendMyMessage(*ref().read(app::state::clientProvider), actionCaseId(), content);
    co_await refreshAfterAction();
}

QCoro::Task<> FeedbackCaseDetail::closeCase() {
    auto self = selfGuard();
    co_await calls::closeCaseByUser(*ref().read(app::state::clientProvider), actionCaseId());
    co_await refreshAfterAction();
}

QCoro::Task<> FeedbackCaseDetail::refreshAfterAction() {
    auto self = selfGuard();
    try {
        co_await refresh();
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("feedback detail post-action refresh failed: "),
                                         std::current_exception());
    }
    // The notifier may have been disposed during the wait, and ref() is needed below.
    if (!isMounted()) co_return;
    try {
        // A separate try, so the list is reloaded even when reloading the case failed.
        co_await ref().read(myFeedbackCasesProvider.notifier())->refresh();
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("feedback list post-action refresh failed: "),
                                         std::current_exception());
    }
}

}  // namespace community::feedback
