/*
 * Holds one process-wide set of view factories: registration replaces it whole, and readers get a
 * const reference to that same object.
 */
#include "account/pages/report_center_services.h"

namespace account::pages {

namespace {

ReportCenterServices& services() {
    static ReportCenterServices registered;
    return registered;
}

}  // namespace

void registerReportCenterServices(ReportCenterServices next) {
    services() = std::move(next);
}

const ReportCenterServices& reportCenterServices() {
    return services();
}

}  // namespace account::pages
