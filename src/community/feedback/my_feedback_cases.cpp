/*
 * Holds the user's feedback cases as the state of an async notifier. `build()` supplies the first
 * list, while `refresh()` asks for the same list again and writes the state itself. `createCase()`
 * files a case, puts it into a loaded list and then starts `refresh()` detached, so that the
 * server's list replaces the one patched locally.
 */
#include "community/feedback/my_feedback_cases.h"

#include "app/server/failure_log.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/feedback/feedback_calls.h"
#include "platform/async/unawaited.h"

namespace community::feedback {

const platform::state::AsyncNotifierProvider<MyFeedbackCasesNotifier> myFeedbackCasesProvider{
    QStringLiteral("myFeedbackCasesProvider"), app::state::catalogueOptions("myFeedbackCasesProvider")};

QCoro::Task<FeedbackCases> MyFeedbackCasesNotifier::build() {
    auto self = selfGuard();
    co_return co_await calls::getMyCases(*ref().read(app::state::clientProvider));
}

QCoro::Task<> MyFeedbackCasesNotifier::refresh() {
    auto self = selfGuard();
    try {
        auto cases = co_await calls::getMyCases(*ref().read(app::state::clientProvider));
        setData(std::move(cases));
    } catch (...) {
        const auto error = std::current_exception();
        // Without a value the task ends normally and the error is found only in the state, so a
        // normal return does not prove that the load succeeded.
        if (state().hasValue()) {
            app::server::logFailureWithTrace(QStringLiteral("feedback cases refresh failed: "), error);
            std::rethrow_exception(error);
        }
        setState(platform::state::AsyncValue<FeedbackCases>::fromError(error));
    }
}

QCoro::Task<models::Ptr<models::FeedbackCase>> MyFeedbackCasesNotifier::createCase(
    QString title, QString content, std::vector<models::FeedbackTagType> tags) {
    auto self = selfGuard();
    auto created =
        co_await calls::createCase(*ref().read(app::state::clientProvider), title, content, std::move(tags));
    // With [B, A] loaded and C created, the state becomes [C, B, A]. With no list yet there is
    // nothing to extend, and the case arrives with the refresh below.
    if (const auto current = state(); current.hasValue()) {
        FeedbackCases next{created};
        next.insert(next.end(), current.value().begin(), current.value().end());
        setData(std::move(next));
    }
    // The lambda captures nothing on purpose: a coroutine's frame copies its parameters, but
    // captures would die with the lambda object when `createCase()` returns. `keep` owns the
    // notifier for as long as the raw pointer is used.
    auto background = [](std::shared_ptr<platform::state::detail::NotifierBase> keep,
                         MyFeedbackCasesNotifier* notifier) -> QCoro::Task<> {
        try {
            co_await notifier->refresh();
        } catch (...) {
            app::server::logFailureWithTrace(QStringLiteral("feedback cases background refresh failed: "),
                                             std::current_exception());
        }
    };
    platform::async::startDetached(background(self, this), QStringLiteral("feedback cases background refresh"));
    co_return created;
}

}  // namespace community::feedback
