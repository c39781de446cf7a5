#pragma once

#include "app/router/route_extras.h"
#include "platform/router/query_values.h"

namespace app::router {

// The target of "/report/submit" from the location's query values. Never
// fails: anything unusable gives the general target.
[[nodiscard]] UgcReportTarget parseReportTarget(const platform::router::QueryValues& query);

}  // namespace app::router
