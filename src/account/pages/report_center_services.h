#pragma once

#include "app/router/route_extras.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::state {
class Container;
}

namespace account::pages {

// The content-report views of the community part of the program, which
// comes later and registers them at start-up. A slot left empty shows a
// labelled notice that the part comes later.
struct ReportCenterServices {
    // The user's own reports; `retry` refreshes them.
    std::function<QWidget*(platform::state::Container&, std::function<void()> retry)> myReportsList;
    // Refreshes the user's reports; a failure shows its own toast there.
    std::function<QCoro::Task<>(platform::state::Container&, QWidget* context)> refreshMyReports;
    // The reporting channels (the configured e-mail address among them).
    std::function<QWidget*(platform::state::Container&)> reportChannelsNotice;
    // The report form for a target.
    std::function<QWidget*(platform::state::Container&, const app::router::UgcReportTarget&)> reportSubmitPage;
};

void registerReportCenterServices(ReportCenterServices services);
[[nodiscard]] const ReportCenterServices& reportCenterServices();

}  // namespace account::pages
