// The charts of the dashboard drawn with Qt Charts: the one place that
// library is used, built as a module that chart_module_loader.cpp loads.
#include "commerce/analytics/charts/chart_module.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace commerce::analytics::charts {

namespace {

// No frame, legend or margins, the series' changes animated.
QChartView* chartView(QChart* chart, int height, int animationMs, QWidget* parent) {
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(animationMs);
    // The view takes ownership of the chart and `parent` owns the view, so deleting the chart
    // widget frees everything below it.
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    view->setFrameShape(QFrame::NoFrame);
    // Installs itself as the layout of `parent`, which must therefore be non-null and have no
    // layout yet. Each chart's constructor calls this once with itself.
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    return view;
}

// A ring whose sections are created in the constructor but coloured in setLook(). Adding the
// series to a chart applies Qt's theme colours, so the slices' own colours wait in colors_ and are
// applied with the look. Until then shownSlices() reports Qt's colours.
class QtRingChart final : public RingChart {
public:
    QtRingChart(const RingChartData& data, QWidget* parent) : RingChart(parent), colors_(colorsOf(data)) {
        series_ = new QPieSeries;
        // Both sizes are shares of the space the pie has, measured across. With 0.5 and 0.4 the
        // band is (0.5 - 0.4) / 2 = 0.05 of that space thick on each side.
        series_->setPieSize(data.ringSize);
        series_->setHoleSize(data.holeSize);
        for (const auto& slice : data.slices) {
            auto* section = series_->append(slice.label, slice.value);
            section->setLabelVisible(true);
            section->setLabelPosition(QPieSlice::LabelOutside);
        }
        auto* chart = new QChart;
        chart->addSeries(series_);
        view_ = chartView(chart, data.height, data.animationMs, this);
        view_->setStyleSheet(QStringLiteral("background: transparent"));
    }

    void setLook(const ChartLook& look) override {
        view_->chart()->setBackgroundBrush(look.background);
        view_->chart()->setBackgroundPen(Qt::NoPen);
        const auto sections = series_->slices();
        // Sections keep the order in which they were appended, and colors_ was filled from the
        // same slices, so one index serves both. Calling this again with another look simply
        // overwrites the brushes, pens and fonts.
        for (int i = 0; i < sections.size(); ++i) {
            sections[i]->setBrush(colors_[std::size_t(i)]);
            // The card's colour round each section makes the gap between them.
            sections[i]->setPen(QPen(look.background, 2));
            sections[i]->setLabelFont(look.labelFont);
            sections[i]->setLabelColor(look.labels);
            sections[i]->setLabelArmLengthFactor(0.08);
        }
    }

    [[nodiscard]] std::vector<ShownSlice> shownSlices() const override {
        std::vector<ShownSlice> shown;
        for (const auto* section : series_->slices())
            shown.push_back({section->label(), section->value(), section->brush().color()});
        return shown;
    }

private:
    static std::vector<QColor> colorsOf(const RingChartData& data) {
        std::vector<QColor> colors;
        for (const auto& slice : data.slices) colors.push_back(slice.color);
        return colors;
    }

    std::vector<QColor> colors_;
    QChartView* view_ = nullptr;
    QPieSeries* series_ = nullptr;
};

// One bar set over a category axis: the bar at index i stands over category i, so the values and
// the categories must run in step. Qt takes a bar's width as a share of its category, so the width
// in pixels is worked out again whenever the plot area changes.
class QtBarChart final : public BarChart {
public:
    QtBarChart(const BarChartData& data, QWidget* parent) : BarChart(parent), barWidth_(data.barWidth) {
        auto* set = new QBarSet(data.seriesName);
        for (const qreal value : data.values) *set << value;
        series_ = new QBarSeries;
        series_->append(set);
        auto* chart = new QChart;
        chart->addSeries(series_);
        categories_ = new QBarCategoryAxis;
        // Categories must differ from one another, because the axis does not append a repeated one
        // and the bars after it would stand over the wrong labels.
        categories_->append(data.categories);
        categories_->setGridLineVisible(false);
        categories_->setLineVisible(false);
        values_ = new QValueAxis;
        values_->setLabelFormat(data.valueFormat);
        values_->setRange(0, data.axisTop);
        // The ticks include both ends of the range. A top of 10 with 6 ticks puts them at 0, 2, 4,
        // 6, 8 and 10.
        values_->setTickCount(data.tickCount);
        values_->setLineVisible(false);
        // The series and the axes must belong to the chart before attachAxis() can join them, so
        // the two addAxis() calls come first.
        chart->addAxis(categories_, Qt::AlignBottom);
        chart->addAxis(values_, Qt::AlignLeft);
        series_->attachAxis(categories_);
        series_->attachAxis(values_);
        view_ = chartView(chart, data.height, data.animationMs, this);
        // The plot's width is known only once the chart has laid itself out.
        connect(chart, &QChart::plotAreaChanged, this, [this] { fitBarWidth(); });
    }

    void setLook(const ChartLook& look) override {
        auto* chart = view_->chart();
        chart->setBackgroundBrush(look.background);
        chart->setBackgroundPen(Qt::NoPen);
        chart->setPlotAreaBackgroundVisible(false);
        for (auto* set : series_->barSets()) {
            set->setBrush(look.bars);
            set->setPen(Qt::NoPen);
        }
        categories_->setLabelsFont(look.labelFont);
        categories_->setLabelsColor(look.labels);
        values_->setLabelsFont(look.labelFont);
        values_->setLabelsColor(look.valueLabels);
        values_->setGridLineColor(look.gridLines);
        // The view paints its own background around the chart, so it gets the card's colour as
        // well.
        view_->setBackgroundBrush(look.background);
    }

    [[nodiscard]] QStringList shownCategories() const override { return categories_->categories(); }

    [[nodiscard]] std::vector<qreal> shownValues() const override {
        std::vector<qreal> values;
        for (const auto* set : series_->barSets())
            for (int i = 0; i < set->count(); ++i) values.push_back(set->at(i));
        return values;
    }

private:
    void fitBarWidth() {
        // Qt sizes bars as a share of their category.
        const qreal plotWidth = view_->chart()->plotArea().width();
        const int count = categories_->count();
        // Before the first layout the plot has no width, and a chart without categories has
        // nothing to size. Returning here also keeps the divisions below away from zero.
        if (plotWidth <= 0 || count == 0) return;
        // A bar 18 wide on a plot of 360 with 5 categories has 72 per category and gets 0.25. With
        // 40 categories there are 9 each, the share would be 2, and the clamp lets the bar fill
        // its category instead.
        series_->setBarWidth(std::clamp(barWidth_ / (plotWidth / qreal(count)), 0.001, 1.0));
    }

    qreal barWidth_;
    QChartView* view_ = nullptr;
    QBarSeries* series_ = nullptr;
    QBarCategoryAxis* categories_ = nullptr;
    QValueAxis* values_ = nullptr;
};

RingChart* makeRing(const RingChartData& data, QWidget* parent) { return new QtRingChart(data, parent); }
BarChart* makeBars(const BarChartData& data, QWidget* parent) { return new QtBarChart(data, parent); }

// Has static storage because the loader keeps the pointer for as long as the program runs.
const ChartModule module{makeRing, makeBars};

}  // namespace

}  // namespace commerce::analytics::charts

// C linkage keeps the exported name unmangled, so that the loader can resolve it as plain text.
// Renaming the function means changing the string there too.
extern "C" Q_DECL_EXPORT const commerce::analytics::charts::ChartModule* lorvanChartModule() {
    return &commerce::analytics::charts::module;
}
