#include "app/router/route_extras.h"

#include "protocol/models/reports_crashes.h"

namespace app::router {

UgcReportTarget UgcReportTarget::general() {
    return UgcReportTarget{.type = protocol::models::UgcReportTargetType::general,
                           .intId = std::nullopt,
                           .nodeId = std::nullopt,
                           .path = std::nullopt,
                           .title = std::nullopt};
}

}  // namespace app::router
