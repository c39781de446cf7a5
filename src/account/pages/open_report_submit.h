#pragma once

#include "app/router/route_extras.h"

#include <QString>
#include <QWidget>

#include <cstdint>

#include <qcoro/qcorotask.h>

namespace platform::router {
class Router;
}

namespace account::pages {

// Ends once the router's page `key` has left the stack, or the router is gone.
QCoro::Task<> untilPageClosed(platform::router::Router* router, std::uint64_t key);

// "/report/submit" with the target's query form.
[[nodiscard]] QString reportSubmitLocation(const app::router::UgcReportTarget& target);

// Opens the report form for the target and ends when it closes. From a
// dialog or a page pushed over another (a route of the overlay host) the
// form opens on that same navigator; otherwise the router pushes its
// location.
QCoro::Task<> openReportSubmit(QWidget* context, app::router::UgcReportTarget target);

}  // namespace account::pages
