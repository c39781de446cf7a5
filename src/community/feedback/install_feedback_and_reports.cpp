/*
 * Connects the feedback and report pages to the rest of the application through two registries:
 * screens opened by route, and services the report center calls. What is registered are factories,
 * so no page is built here; each call makes a new widget from the container and arguments handed
 * in.
 */
#include "community/feedback/install_feedback_and_reports.h"

#include "account/pages/report_center_services.h"
#include "app/router/screen_registry.h"
#include "app/state/app_config_provider.h"
#include "community/feedback/feedback_center_screen.h"
#include "community/feedback/feedback_detail_screen.h"
#include "community/feedback/my_reports_list.h"
#include "community/feedback/report_channel_info.h"
#include "community/feedback/report_submit_page.h"
#include "community/feedback/ugc_reports.h"
#include "platform/state/container.h"

namespace community::feedback {

// The lambdas capture nothing, so they hold no container or widget between calls and may be kept
// for as long as the registries like.
void installFeedbackAndReports() {
    namespace screens = app::router::screens;
    app::router::registerScreen(screens::feedbackCenter,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new FeedbackCenterScreen(context.container);
                                });
    app::router::registerScreen(screens::feedbackDetail, [](const app::router::ScreenContext& context,
                                                            const app::router::FeedbackDetailArguments& arguments) {
        // Made without a parent, so the caller has to take the widget over.
        return new FeedbackDetailScreen(context.container, arguments.caseId);
    });
    app::router::registerScreen(screens::reportSubmit, [](const app::router::ScreenContext& context,
                                                          const app::router::ReportSubmitArguments& arguments) {
        return new ReportSubmitPage(context.container, arguments.target);
    });
    // Designated initializers must follow the order in which the struct declares its fields.
    account::pages::registerReportCenterServices({
        .myReportsList = [](platform::state::Container& container, std::function<void()> retry) -> QWidget* {
            return new MyReportsList(container, std::move(retry));
        },
        .refreshMyReports = [](platform::state::Container& container, QWidget* context) -> QCoro::Task<> {
            // Passes the task on without co_await, so the lambda is no coroutine itself and adds
            // no frame that would hold its reference parameters.
            return refreshMyReports(container, context);
        },
        .reportChannelsNotice = [](platform::state::Container& container) -> QWidget* {
            // The address is read when the notice is built and handed over as a value; a missing
            // one becomes an empty string.
            return new ReportChannelInfo(container.read(app::config::appConfigProvider).reportContactEmail.value_or(QString()));
        },
        .reportSubmitPage = [](platform::state::Container& container,
                               const app::router::UgcReportTarget& target) -> QWidget* {
            // The same page as the reportSubmit route opens, here for callers that have a target
            // but do not go through the router.
            return new ReportSubmitPage(container, target);
        },
    });
}

}  // namespace community::feedback
