/*
 * Shows readers' activity as a row of figures, a bar chart and a ranked list of products. The card
 * builds everything once in its constructor from the overview it is given, so new data needs a new
 * card. The bars come from topActivityBars, while the ranking walks the full list in the order it
 * arrives. The chart depends on a chart module that may be absent; a note of the same height then
 * takes its place, and the rest of the card is unaffected.
 */
#include "commerce/analytics/views/reader_activity_card.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/views/chart_look.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "platform/ui/badge.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

namespace {

constexpr qreal kBarWidth = 18;
constexpr int kChartHeight = 220;

}  // namespace

ActivityBarChart::ActivityBarChart(std::vector<ActivityBar> bars, QWidget* parent)
    : Themed(parent), bars_(std::move(bars)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto* module = charts::chartModule();
    // Without a module chart_ stays null, which is why themeChanged() tests it and barChart() may
    // return null.
    if (module == nullptr) {
        column->addWidget(chartUnavailableNote(kChartHeight));
        return;
    }
    charts::BarChartData data;
    data.seriesName = QStringLiteral("7天活跃");
    std::int64_t highest = 0;
    for (const auto& bar : bars_) {
        // Values and categories are filled in the same pass, so equal positions in the two lists
        // describe the same product.
        data.values.push_back(qreal(bar.value));
        data.categories << bar.category;
        highest = std::max(highest, bar.value);
    }
    // Whole numbers on the axis: a tick per step that divides the top.
    const std::int64_t top = std::max<std::int64_t>(highest, 1);
    // This is a quarter of the top rounded up, and at least 1, so there are at most four steps. A
    // highest value of 10 gives step 3, an axis top of 12 and 5 ticks: 0, 3, 6, 9 and 12. When all
    // bars are zero, top is 1 and the axis runs from 0 to 1 instead of having no height.
    const std::int64_t step = std::max<std::int64_t>(1, (top + 3) / 4);
    data.axisTop = qreal(step * ((top + step - 1) / step));
    // One more than the number of steps, since the tick at zero counts too.
    data.tickCount = int((top + step - 1) / step) + 1;
    data.barWidth = kBarWidth;
    data.height = kChartHeight;
    data.animationMs = 160;
    // The chart is made without a parent; adding it to the layout below gives it this widget as
    // its parent.
    chart_ = module->bars(data, nullptr);
    column->addWidget(chart_);
    // Gives the new chart its first look. It has to come after chart_ is set, or the call would do
    // nothing.
    themeChanged();
}

void ActivityBarChart::themeChanged() {
    if (chart_ != nullptr) chart_->setLook(dashboardChartLook(theme(), false));
}

namespace {

QWidget* chip(const QString& label, std::int64_t value) {
    return new platform::ui::Badge(label + u' ' + QString::number(value), platform::ui::BadgeVariant::secondary);
}

// The rank in a round badge of 24.
class RankBadge : public platform::ui::Themed<QWidget> {
public:
    explicit RankBadge(int rank) : rank_(QString::number(rank)) {
        setFixedSize(24, 24);
        setObjectName(QStringLiteral("activity-rank"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Colours and font are read from the theme at each paint, so nothing about the look is
        // stored in the badge.
        painter.setBrush(theme().colors.secondary);
        painter.drawEllipse(QRectF(rect()));
        QFont font = theme().font(platform::ui::textStyleOf(theme(), TextRole::small));
        font.setBold(true);
        painter.setFont(font);
        // The pen was switched off to draw the disc without an outline. Text is drawn with the
        // pen, so it must be set again or the number would not appear.
        painter.setPen(theme().colors.secondaryForeground);
        painter.drawText(rect(), Qt::AlignCenter, rank_);
    }

private:
    QString rank_;
};

}  // namespace

ReaderActivityCard::ReaderActivityCard(const models::StudentActivityOverview& activity, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 12);
    auto* chips = new QWidget;
    auto* chipGrid = new QGridLayout(chips);
    chipGrid->setContentsMargins(0, 0, 0, 0);
    chipGrid->setSpacing(8);
    const std::pair<QString, std::int64_t> figures[] = {{QStringLiteral("总读者"), activity.totalStudents()},
                                                        {QStringLiteral("7天活跃"), activity.activeStudentsLast7d()},
                                                        {QStringLiteral("30天活跃"), activity.activeStudentsLast30d()},
                                                        {QStringLiteral("7天访问"), activity.totalVisits7d()},
                                                        {QStringLiteral("7天下钻"), activity.totalDrillDowns7d()}};
    int index = 0;
    for (const auto& [label, value] : figures) {
        chipGrid->addWidget(chip(label, value), 0, index++, Qt::AlignLeft);
    }
    // After the loop index is 5, one past the last chip. That empty column takes the spare width
    // and keeps the chips together on the left.
    chipGrid->setColumnStretch(index, 1);
    column->addWidget(chips);

    column->addWidget(heading(QStringLiteral("活跃度柱状（Top8 题谱）")));
    const auto bars = topActivityBars(activity.perSpectrumActivity());
    // chart_ stays null when there are no bars, so chart() can return null even though the card is
    // complete.
    if (bars.empty()) {
        column->addWidget(emptyNote(QStringLiteral("暂无活跃记录")));
    } else {
        chart_ = new ActivityBarChart(bars);
        column->addWidget(framed(chart_));
    }

    column->addWidget(heading(QStringLiteral("题谱活跃度排行")));
    if (activity.perSpectrumActivity().empty()) {
        column->addWidget(emptyNote(QStringLiteral("暂无排行数据")));
        // Leaves before the group is created, so an empty ranking shows only its note.
        return;
    }
    auto* group = new platform::ui::TileGroup;
    QPointer<ReaderActivityCard> self(this);
    int rank = 1;
    for (const auto& entry : activity.perSpectrumActivity()) {
        auto* tile = new platform::ui::ListTile(entry->spectrumName(), QStringLiteral("活跃 ") +
                                                                           QString::number(entry->activeStudents7d()) +
                                                                           QStringLiteral(" · 访问 ") +
                                                                           QString::number(entry->totalVisits7d()));
        tile->titleLabel()->setMaxLines(1);
        tile->subtitleLabel()->setMaxLines(1);
        // The rank is just the position in the list, starting at 1. Nothing is sorted here, so the
        // order of the incoming data decides it, and products with equal figures still get
        // different ranks.
        tile->setLeading(new RankBadge(rank++));
        tile->setTrailing(new Label(formatDwellTime(entry->avgDwellTimeMs()), TextRole::small, ColorRole::mutedForeground));
        tile->setClickable(true);
        // Built per tile and captured by value, so each tile keeps its own target: product id 42
        // leads to /data/author/42.
        const QString path = QStringLiteral("/data/author/") + QString::number(entry->spectrumProductId());
        connect(tile, &platform::ui::ListTile::clicked, this, [self, path] {
            if (self) pushRoute(self, path);
        });
        group->addCustomTile(tile);
    }
    column->addWidget(group);
}

}  // namespace commerce::analytics::views
