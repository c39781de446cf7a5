#pragma once

#include "commerce/analytics/dashboard_format.h"
#include "platform/ui/themed.h"

#include <QWidget>

class QBarSeries;
class QBarCategoryAxis;
class QChartView;
class QValueAxis;

namespace commerce::analytics::views {

// The bars of the first eight products' readers active in 7 days. Qt
// Charts draws square bar ends: the rounded corners of the design are not
// drawn.
class ActivityBarChart : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ActivityBarChart(std::vector<ActivityBar> bars, QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<ActivityBar>& bars() const { return bars_; }
    [[nodiscard]] QBarSeries* series() const { return series_; }
    [[nodiscard]] QBarCategoryAxis* categories() const { return categories_; }
    [[nodiscard]] QValueAxis* values() const { return values_; }

protected:
    void themeChanged() override;

private:
    void fitBarWidth();

    std::vector<ActivityBar> bars_;
    QChartView* view_;
    QBarSeries* series_;
    QBarCategoryAxis* categories_;
    QValueAxis* values_;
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
