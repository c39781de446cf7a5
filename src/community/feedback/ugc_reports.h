#pragma once

#include "app/router/route_extras.h"
#include "platform/state/async_notifier.h"
#include "protocol/models/reports_crashes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <vector>

namespace platform::state {
class Container;
}

namespace community::feedback {

namespace models = protocol::models;

// The reasons in the order the form and the channel notice list them.
inline constexpr std::array kUgcReportReasons = {
    models::UgcReportReason::harmfulToMinor, models::UgcReportReason::bullying, models::UgcReportReason::infringement,
    models::UgcReportReason::illegal, models::UgcReportReason::other};

[[nodiscard]] QString ugcReportReasonLabel(models::UgcReportReason reason);
[[nodiscard]] QString ugcReportStatusLabel(models::UgcReportStatus status);

// The request for a target: its fields copied, the detail trimmed (none
// when that leaves nothing).
[[nodiscard]] models::Ptr<models::CreateUgcReportRequest> buildUgcReportRequest(
    const app::router::UgcReportTarget& target, const QString& detail, models::UgcReportReason reason);

// Sends reports; it has no value of its own (its state is a constant true).
class UgcReportSubmitNotifier final : public platform::state::AsyncNotifier<bool> {
public:
    QCoro::Task<bool> build() override { co_return true; }

    // A failure is reported (logged, and its message toasted over
    // `context`) under "ugcContentReport.submit", then thrown on.
    QCoro::Task<models::Ptr<models::UgcContentReport>> submit(app::router::UgcReportTarget target, QString detail,
                                                             models::UgcReportReason reason,
                                                             QPointer<QWidget> context);
};

using UgcReports = std::vector<models::Ptr<models::UgcContentReport>>;

// The user's own reports as the server orders them; only the first 20.
class MyUgcReportsNotifier final : public platform::state::AsyncNotifier<UgcReports> {
public:
    QCoro::Task<UgcReports> build() override;
    // Loads again. With a list shown a failure is logged, the list kept and
    // the failure thrown; without one the error becomes the value.
    QCoro::Task<> refresh();
};

extern const platform::state::AsyncNotifierProvider<UgcReportSubmitNotifier> ugcReportSubmitProvider;
extern const platform::state::AsyncNotifierProvider<MyUgcReportsNotifier> myUgcReportsProvider;

// The report centre's refresh: a failure toasts "刷新失败" over `context`
// while it is shown (nothing without a context). Never throws.
QCoro::Task<> refreshMyReports(platform::state::Container& container, QPointer<QWidget> context);

}  // namespace community::feedback
