/*
 * Connects the report form and the report list to the server calls through two notifiers.
 * `UgcReportSubmitNotifier` sends a report and shows failures itself, while `MyUgcReportsNotifier`
 * holds the loaded list as its state. Submitting does not change that list, so a new report
 * appears there only after a later load. `refreshMyReports()` wraps the list's refresh for views
 * and turns a thrown failure into a toast.
 */
#include "community/feedback/ugc_reports.h"

#include "app/dialogs/report_error.h"
#include "app/server/failure_log.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/feedback/feedback_calls.h"
#include "platform/state/container.h"
#include "platform/ui/toaster.h"

namespace community::feedback {

const platform::state::AsyncNotifierProvider<UgcReportSubmitNotifier> ugcReportSubmitProvider{
    QStringLiteral("ugcReportSubmitProvider"), app::state::catalogueOptions("ugcReportSubmitProvider")};
const platform::state::AsyncNotifierProvider<MyUgcReportsNotifier> myUgcReportsProvider{
    QStringLiteral("myUgcReportsProvider"), app::state::catalogueOptions("myUgcReportsProvider")};

QString ugcReportReasonLabel(models::UgcReportReason reason) { return models::label(reason); }

QString ugcReportStatusLabel(models::UgcReportStatus status) { return models::label(status); }

// Only the detail is normalised: " spam " is sent as "spam", and a blank detail as no detail at
// all. The target's fields are passed on as they are, including an untrimmed title.
models::Ptr<models::CreateUgcReportRequest> buildUgcReportRequest(const app::router::UgcReportTarget& target,
                                                                 const QString& detail,
                                                                 models::UgcReportReason reason) {
    const QString trimmed = detail.trimmed();
    return models::CreateUgcReportRequest::create({.targetType = target.type,
                                                   .targetIntId = target.intId,
                                                   .targetNodeId = target.nodeId,
                                                   .targetPath = target.path,
                                                   .targetDisplayTitle = target.title,
                                                   .reason = reason,
                                                   .detail = trimmed.isEmpty() ? std::nullopt
                                                                               : std::optional<QString>(trimmed)});
}

// Parameters are held by value because the caller's objects may change or vanish while the call is
// pending. The notifier's state is not written here; the result and the failure reach the caller
// through the task.
QCoro::Task<models::Ptr<models::UgcContentReport>> UgcReportSubmitNotifier::submit(app::router::UgcReportTarget target,
                                                                                   QString detail,
                                                                                   models::UgcReportReason reason,
                                                                                   QPointer<QWidget> context) {
    auto self = selfGuard();
    auto& client = *ref().read(app::state::clientProvider);
    try {
        co_return co_await calls::submitReport(client, buildUgcReportRequest(target, detail, reason));
    } catch (...) {
        const auto error = std::current_exception();
        // The failure is shown before it is thrown on, so a caller should restore its own form and
        // not show a second message. `context` is a guarded pointer and may have become null
        // during the call.
        app::dialogs::reportError(error, QStringLiteral("ugcContentReport.submit"), app::dialogs::ErrorDisplayMode::toast,
                                  context);
        std::rethrow_exception(error);
    }
}

QCoro::Task<UgcReports> MyUgcReportsNotifier::build() {
    auto self = selfGuard();
    co_return co_await calls::listMyReports(*ref().read(app::state::clientProvider));
}

QCoro::Task<> MyUgcReportsNotifier::refresh() {
    auto self = selfGuard();
    try {
        auto reports = co_await calls::listMyReports(*ref().read(app::state::clientProvider));
        setData(std::move(reports));
    } catch (...) {
        const auto error = std::current_exception();
        // A loaded list survives the failure, which is thrown to the caller. With no list the
        // error is stored and the task ends normally.
        if (state().hasValue()) {
            app::server::logFailureWithTrace(QStringLiteral("my ugc reports refresh failed: "), error);
            std::rethrow_exception(error);
        }
        setState(platform::state::AsyncValue<UgcReports>::fromError(error));
    }
}

// Completes normally even if the refresh throws, so it can be started without a handler. A null
// `context` asks for a silent refresh.
QCoro::Task<> refreshMyReports(platform::state::Container& container, QPointer<QWidget> context) {
    const bool toastOnFailure = !context.isNull();
    try {
        co_await container.read(myUgcReportsProvider.notifier())->refresh();
    } catch (...) {
        // `context` is tested again because its widget may have been destroyed during the await. A
        // failure with no list loaded does not get here, as `refresh()` stores it in the state,
        // where the list view shows it with a retry button.
        if (!toastOnFailure || !context) co_return;
        if (auto* toaster = platform::ui::Toaster::of(context))
            toaster->show({.title = QStringLiteral("刷新失败"),
                           .description = QStringLiteral("暂时无法获取最新举报记录，请稍后重试。"),
                           .anchor = context});
    }
}

}  // namespace community::feedback
