/*
 * Draws the author's consumption overview: balance figures, two ring charts of movements by type,
 * and the recent transactions. ConsumptionOverviewCard stacks these from one overview value and
 * splits the breakdown into income and spending, one TypeDistributionChart for each. A chart turns
 * its rows into slices once, in its constructor, and both the ring and the legend read from them,
 * so colours and order agree. The ring itself comes from the chart module, and a note takes its
 * place when there is none.
 */
#include "commerce/analytics/views/consumption_card.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/views/chart_look.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"

#include "protocol/models/balance.h"
#include "protocol/wire_enum.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

namespace {

constexpr int kChartHeight = 220;  // as the chart view
// Both radii are in pixels at a plot height of kChartHeight; the constructor below turns them into
// shares.
constexpr qreal kRingRadius = 58;
constexpr qreal kHoleRadius = 42;

// A wrapping legend: a coloured dot and the entry's text per slice.
QWidget* legendOf(const std::vector<DistributionSlice>& slices) {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        auto* item = new QWidget;
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* dot = new QWidget;
        dot->setFixedSize(8, 8);
        // A radius of half the dot's 8 px makes the square a circle.
        dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(slices[i].color.name()));
        row->addWidget(dot);
        auto* text = new Label(slices[i].legendText, TextRole::small);
        text->setMaxLines(1);
        row->addWidget(text, 1);
        // Two entries to a row: slice 3 goes to row 1, column 1, and an odd last entry stands
        // alone on the left.
        grid->addWidget(item, int(i) / 2, int(i) % 2);
    }
    return box;
}

}  // namespace

TypeDistributionChart::TypeDistributionChart(const QString& title, const QString& emptyText,
                                             std::vector<models::Ptr<models::ConsumptionByType>> rows,
                                             int colourOffset, bool income, QWidget* parent)
    : Themed(parent), slices_(distributionSlices(rows, colourOffset, income)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* heading = new Label(title, TextRole::bodyLarge);
    heading->setWeight(600);
    column->addWidget(heading);
    // Without slices there is neither ring nor legend, but the text takes the chart's height, so
    // the plot area matches that of a filled chart beside it.
    if (slices_.empty()) {
        auto* none = new Label(emptyText, TextRole::bodyMedium, ColorRole::mutedForeground);
        none->setAlignment(Qt::AlignCenter);
        none->setFixedHeight(kChartHeight);
        column->addWidget(none);
        return;
    }
    const auto* module = charts::chartModule();
    // Only the ring depends on the module; the legend is added below in either case, so the shares
    // can still be read.
    if (module == nullptr) {
        column->addWidget(chartUnavailableNote(kChartHeight));
    } else {
        charts::RingChartData ring;
        for (const auto& slice : slices_) ring.slices.push_back({slice.percentText, qreal(slice.value), slice.color});
        // The sizes are shares of the plot's smaller side, which the chart's
        // fixed height sets: a ring of 58 with its hole at 42.
        ring.height = kChartHeight;
        // A share of the diameter, hence the 2: 2 * 58 / 220 is about 0.53, and the hole's 2 * 42
        // / 220 about 0.38. The radii are qreal, so the division is not cut to an integer.
        ring.ringSize = 2 * kRingRadius / kChartHeight;
        ring.holeSize = 2 * kHoleRadius / kChartHeight;
        ring.animationMs = 150;
        ring_ = module->ring(ring, nullptr);
        column->addWidget(ring_);
    }
    column->addWidget(legendOf(slices_));
    // Gives the new ring its first look, which was not set when it was made.
    themeChanged();
}

void TypeDistributionChart::themeChanged() {
    // There is no ring when the chart is empty or the module is absent. paintEvent() reads the
    // theme afresh each time, so the card needs nothing stored here.
    if (ring_ == nullptr) return;
    ring_->setLook(dashboardChartLook(theme(), true));
    update();
}

void TypeDistributionChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Moved in by half a pixel so that the 1 px border, drawn centred on the path, lies inside the
    // widget and on whole pixels.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(card, theme().colors.card);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.drawPath(card);
}

namespace {

// A recent movement: its type, when, and the amount at the end.
QWidget* transactionTile(const models::BalanceTransaction& transaction, const QDateTime& now) {
    auto* tile = new platform::ui::ListTile(consumptionTypeLabel(protocol::enumName(transaction.transactionType())),
                                            formatRecentTransactionTime(transaction.timestamp().toDateTime(), now));
    // The sign picks the colour: -5 is destructive, while 0 and above are primary.
    auto* amount = new Label(signedAmountText(transaction.amount()), TextRole::bodyLarge,
                             transaction.amount() < 0 ? ColorRole::destructive : ColorRole::primary);
    amount->setWeight(700);
    tile->setTrailing(amount);
    return tile;
}

}  // namespace

ConsumptionOverviewCard::ConsumptionOverviewCard(const models::ConsumptionOverview& overview, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 12);
    auto* figures = new QWidget;
    auto* figureRows = new QVBoxLayout(figures);
    figureRows->setContentsMargins(0, 0, 0, 0);
    figureRows->addWidget(equalStatRow({{QStringLiteral("可用余额"), overview.currentBalance()},
                                    {QStringLiteral("累计充值"), overview.totalRecharge()},
                                    {QStringLiteral("累计消费"), overview.totalConsume()}}));
    figureRows->addWidget(equalStatRow({{QStringLiteral("额度"), overview.commercialBalance()},
                                    {QStringLiteral("积分"), overview.promotionalBalance()}}));
    column->addWidget(framed(figures));

    const auto split = splitBreakdown(overview.breakdownByType());
    // One side with entries is enough to show both charts; the other then shows its own empty
    // text. Only when both are empty does a single note replace the pair.
    if (!split.income.empty() || !split.spending.empty()) {
        column->addWidget(heading(QStringLiteral("类型分布")));
        auto* pair = new WidthSwitchRow(620, 12);
        // The two offsets, 0 here and 4 for spending, start the charts at different places in the
        // colours, so neighbouring rings do not begin alike.
        pair->addChild(new TypeDistributionChart(QStringLiteral("入账类型分布"), QStringLiteral("暂无入账数据"),
                                                 split.income, 0, true));
        pair->addChild(new TypeDistributionChart(QStringLiteral("出账类型分布"), QStringLiteral("暂无出账数据"),
                                                 split.spending, 4, false));
        column->addWidget(pair);
    } else {
        // The wider wording, no consumption data at all, is used only if there are no recent
        // transactions either; otherwise just the type breakdown is said to be missing.
        column->addWidget(emptyNote(overview.recentTransactions().empty() ? QStringLiteral("暂无消费统计数据")
                                                                      : QStringLiteral("暂无类型分布数据")));
    }

    auto* recentRow = new QHBoxLayout;
    recentRow->addWidget(heading(QStringLiteral("最近交易")), 1);
    auto* all = new platform::ui::Button(QStringLiteral("查看全部"), platform::ui::ButtonVariant::ghost);
    all->setSize(platform::ui::ButtonSize::small);
    // The link is added before the check for an empty list, so the full history can be reached
    // even when nothing recent is shown.
    connect(all, &platform::ui::Button::clicked, this,
            [this] { pushRoute(this, QStringLiteral("/balance-transactions")); });
    recentRow->addWidget(all);
    column->addLayout(recentRow);
    if (overview.recentTransactions().empty()) {
        column->addWidget(emptyNote(QStringLiteral("暂无交易记录")));
        return;
    }
    // Read once, so that all the tiles measure their times against the same moment, even if
    // midnight passes while they are built.
    const QDateTime now = QDateTime::currentDateTime();
    auto* group = new platform::ui::TileGroup;
    for (const auto& transaction : overview.recentTransactions()) group->addCustomTile(transactionTile(*transaction, now));
    column->addWidget(group);
}

}  // namespace commerce::analytics::views
