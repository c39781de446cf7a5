#pragma once

class QChart;
class QChartView;

namespace commerce::analytics::views {

// The view of one of the dashboard's charts: 220 high, no frame, legend or
// margins, its series' changes animated over `animationMs`.
[[nodiscard]] QChartView* dashboardChartView(QChart* chart, int animationMs);

}  // namespace commerce::analytics::views
