/*
 * Gives a chart the dashboard's common look and wraps it in a fixed-height view.
 */
#include "commerce/analytics/views/chart_view.h"

#include <QChart>
#include <QChartView>
#include <QLegend>

namespace commerce::analytics::views {

QChartView* dashboardChartView(QChart* chart, int animationMs) {
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(animationMs);
    // The view takes ownership of the chart, so the caller must not delete it and only has to
    // place the view.
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    // The consumption card's kChartHeight repeats this number; change both together.
    view->setFixedHeight(220);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

}  // namespace commerce::analytics::views
