#pragma once

#include "commerce/analytics/charts/chart_module.h"
#include "commerce/analytics/dashboard_format.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace commerce::analytics::views {

// One ring of the type distribution with its legend; the empty text in a
// box of the same height when the rows hold no amount.
class TypeDistributionChart : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    TypeDistributionChart(const QString& title, const QString& emptyText,
                          std::vector<models::Ptr<models::ConsumptionByType>> rows, int colourOffset, bool income,
                          QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<DistributionSlice>& slices() const { return slices_; }
    // The ring, or none when empty or when the charts cannot be drawn.
    [[nodiscard]] charts::RingChart* ring() const { return ring_; }

protected:
    void themeChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DistributionSlice> slices_;
    charts::RingChart* ring_ = nullptr;
};

// The balances, the two type distributions and the recent transactions.
class ConsumptionOverviewCard : public QWidget {
    Q_OBJECT

public:
    explicit ConsumptionOverviewCard(const models::ConsumptionOverview& overview, QWidget* parent = nullptr);
};

}  // namespace commerce::analytics::views
