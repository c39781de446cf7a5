#pragma once

#include "app/router/route_extras.h"
#include "platform/router/query_values.h"

namespace account {

// The query form of a report target, the one "/report/submit" reads back:
// "type" always, then "intId", "nodeId", and the trimmed "path" and "title"
// when they are set and not blank.
[[nodiscard]] platform::router::QueryValues toQuery(const app::router::UgcReportTarget& target);

}  // namespace account
