#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// The dashboard's charts in plain data. Qt Charts is the largest library the
// program uses and nothing before the data home draws a chart, so the charts
// live in a module that is loaded on the first one drawn (`chartModule()`);
// the views see only the types below, never Qt Charts'.
namespace commerce::analytics::charts {

// The theme's share of a chart.
struct ChartLook {
    QColor background;  // the card the chart sits on
    QColor labels;      // slice and category labels
    QColor valueLabels;
    QColor gridLines;
    QColor bars;
    QFont labelFont;
};

struct RingSlice {
    QString label;  // drawn outside the ring: "75%"
    qreal value = 0;
    QColor color;
};

// A ring of slices in a box of a fixed height; sizes are shares of that
// height, changes animated over `animationMs`.
struct RingChartData {
    std::vector<RingSlice> slices;
    int height = 220;
    qreal ringSize = 0.5;
    qreal holeSize = 0.4;
    int animationMs = 150;
};

// Bars over categories with a value axis from 0 to `axisTop` with
// `tickCount` ticks, each bar about `barWidth` wide whatever the width.
struct BarChartData {
    QString seriesName;
    QStringList categories;
    std::vector<qreal> values;
    qreal axisTop = 1;
    int tickCount = 2;
    QString valueFormat = QStringLiteral("%d");
    qreal barWidth = 18;
    int height = 220;
    int animationMs = 160;
};

// What a chart shows, read back from the chart itself.
struct ShownSlice {
    QString label;
    qreal value = 0;
    QColor color;
};

class RingChart : public QWidget {
public:
    using QWidget::QWidget;
    virtual void setLook(const ChartLook& look) = 0;
    [[nodiscard]] virtual std::vector<ShownSlice> shownSlices() const = 0;
};

class BarChart : public QWidget {
public:
    using QWidget::QWidget;
    virtual void setLook(const ChartLook& look) = 0;
    [[nodiscard]] virtual QStringList shownCategories() const = 0;
    [[nodiscard]] virtual std::vector<qreal> shownValues() const = 0;
};

// The module's entry points, found by the name "lorvanChartModule".
struct ChartModule {
    RingChart* (*ring)(const RingChartData& data, QWidget* parent);
    BarChart* (*bars)(const BarChartData& data, QWidget* parent);
};

// The module, loaded on the first call and kept; none when it cannot be
// loaded (the reason is logged once).
[[nodiscard]] const ChartModule* chartModule();

}  // namespace commerce::analytics::charts
