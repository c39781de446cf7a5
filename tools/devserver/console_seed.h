#pragma once

#include <cstdint>

namespace testing_support {
class GrowthModel;
}

// The invite codes and the registration log behind the growth dashboard:
// the 60 generated readers over the last 45 days, about half of them
// through "LINXUE2025" (the author's) or "ZHOU-PHYS" (the second author's),
// six authors who came through a code and recharged, and three deleted
// accounts, which the dashboard never counts. Kept as it grows once stored.
void seedGrowth(testing_support::GrowthModel& growth, std::int64_t nowMs);
