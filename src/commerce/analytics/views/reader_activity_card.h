#pragma once

#include "commerce/analytics/charts/chart_module.h"
#include "commerce/analytics/dashboard_format.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace commerce::analytics::views {

// The bars of the first eight products' readers active in 7 days. The
// charts draw square bar ends: the rounded corners of the design are not
// drawn.
class ActivityBarChart : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ActivityBarChart(std::vector<ActivityBar> bars, QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<ActivityBar>& bars() const { return bars_; }
    // The bars, or none when the charts cannot be drawn.
    [[nodiscard]] charts::BarChart* barChart() const { return chart_; }

protected:
    void themeChanged() override;

private:
    std::vector<ActivityBar> bars_;
    charts::BarChart* chart_ = nullptr;
};

// The readers' activity: five figures, the Top-8 bars and the ranking of
// every product, whose tiles open the product's data page.
class ReaderActivityCard : public QWidget {
    Q_OBJECT

public:
    explicit ReaderActivityCard(const models::StudentActivityOverview& activity, QWidget* parent = nullptr);
    [[nodiscard]] ActivityBarChart* chart() const { return chart_; }

private:
    ActivityBarChart* chart_ = nullptr;
};

}  // namespace commerce::analytics::views
