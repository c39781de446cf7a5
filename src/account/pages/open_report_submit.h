#pragma once

#include "app/router/route_extras.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace account::pages {

// "/report/submit" with the target's query form.
[[nodiscard]] QString reportSubmitLocation(const app::router::UgcReportTarget& target);

// Opens the report form for the target and ends when it closes. From a
// dialog or a page pushed over another (a route of the overlay host) the
// form opens on that same navigator; otherwise the router pushes its
// location.
QCoro::Task<> openReportSubmit(QWidget* context, app::router::UgcReportTarget target);

}  // namespace account::pages
