#pragma once

namespace commerce::analytics {

// Registers, once at start-up, the data home into the signed-in home's
// "数据界面" tab and the author's page of access requests.
void installAccessAndAnalytics();

}  // namespace commerce::analytics
