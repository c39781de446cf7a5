#pragma once

#include "commerce/analytics/charts/chart_module.h"

namespace platform::ui {
struct Theme;
}

namespace commerce::analytics::views {

// The theme's colours for a chart on a card, its labels in the small text
// at 10 px.
[[nodiscard]] charts::ChartLook dashboardChartLook(const platform::ui::Theme& theme, bool boldLabels);

// In a chart's place when the chart module cannot be loaded: a muted note
// of the chart's height.
[[nodiscard]] QWidget* chartUnavailableNote(int height);

}  // namespace commerce::analytics::views
