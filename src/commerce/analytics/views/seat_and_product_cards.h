#pragma once

#include "commerce/analytics/analytics_providers.h"
#include "platform/state/async_value.h"

#include <QWidget>

namespace commerce::analytics::views {

class SummaryTile;

// The three tiles over the tabs: active readers, the balance and the
// readers active in 7 days; "..." while a figure loads, "--" when it failed.
// From a width of 720 they share one line.
class AuthorDataSummaryCards : public QWidget {
    Q_OBJECT

public:
    AuthorDataSummaryCards(const platform::state::AsyncValue<models::Ptr<models::SeatUsageStats>>& seats,
                           const platform::state::AsyncValue<models::Ptr<models::ConsumptionOverview>>& consumption,
                           const platform::state::AsyncValue<models::Ptr<models::StudentActivityOverview>>& activity,
                           QWidget* parent = nullptr);
    [[nodiscard]] QStringList valueTexts() const;
    [[nodiscard]] bool isOneLine() const;

private:
    QWidget* row_;
    std::vector<SummaryTile*> tiles_;
};

// The seats: the waiting-requests banner, the three totals and a tile per
// product.
class ReaderAccessCard : public QWidget {
    Q_OBJECT

public:
    explicit ReaderAccessCard(const models::SeatUsageStats& stats, QWidget* parent = nullptr);
    // The banner, or none when no request waits.
    [[nodiscard]] QWidget* pendingBanner() const { return banner_; }

private:
    QWidget* banner_ = nullptr;
};

// The author's products as spectrum cards in two columns, each opening its
// data page; a product without its spectrum shows a placeholder.
class AuthorProductsCard : public QWidget {
    Q_OBJECT

public:
    AuthorProductsCard(platform::state::Container& container, const ProductList& products, QWidget* parent = nullptr);
};

}  // namespace commerce::analytics::views
