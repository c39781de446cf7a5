#pragma once

namespace commerce::analytics {

// Registers the data home into the signed-in home's "数据界面" tab, once at
// start-up.
void installAccessAndAnalytics();

}  // namespace commerce::analytics
