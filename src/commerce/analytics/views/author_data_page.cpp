/*
 * Builds the author's dashboard from four providers and rebuilds its changing parts whenever the
 * watcher runs update(). The constructor lays out a fixed column of summary, tab bar and body,
 * with empty widgets standing in for the first and last. update() then swaps in new summary cards
 * and the body of the selected tab. selectTab() only records the index and refreshes the watcher,
 * so a tab change and a data change take the same path.
 */
#include "commerce/analytics/views/author_data_page.h"

#include "app/shared_views/skeletons.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/analytics/views/consumption_card.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/reader_activity_card.h"
#include "commerce/analytics/views/seat_and_product_cards.h"
#include "commerce/balance/author_balance.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tab_bar.h"

#include <QVBoxLayout>

namespace commerce::analytics::views {

namespace {

// Indexes in the page's column: summary 0, tab bar 1, body 2, then the stretch. They must follow
// the order in which the constructor adds the widgets.
constexpr int kSummaryPosition = 0;
constexpr int kBodyPosition = 2;

QWidget* skeleton(const QString& key, int rows) {
    return new app::shared_views::SkeletonRows(key, key + u'-', rows, 12);
}

// A tab's body for one provider's value: skeleton rows, the error, or the card.
template <class T, class Build>
QWidget* asyncTabView(const platform::state::AsyncValue<T>& value, const QString& skeletonKey, int rows, Build build) {
    // A value counts only once loading is over, so a reload that still holds the old value shows
    // the skeleton again. The last line also catches a state with neither value nor error.
    if (const auto* loaded = value.valueOrNull(); loaded && !value.isLoading()) return build(*loaded);
    if (value.hasError() && !value.isLoading()) return errorBody(value.error(), value.stackTrace());
    return skeleton(skeletonKey, rows);
}

}  // namespace

AuthorDataPage::AuthorDataPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new platform::ui::ScrollArea;
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(16, 16, 16, 24);
    column_->setSpacing(16);
    summary_ = new QWidget;
    column_->addWidget(summary_);
    tabs_ = new platform::ui::TabBar({{.label = QStringLiteral("读者访问")},
                                      {.label = QStringLiteral("消费统计")},
                                      {.label = QStringLiteral("读者数据")}},
                                     platform::ui::TabBarForm::top);
    connect(tabs_, &platform::ui::TabBar::tabActivated, this, &AuthorDataPage::selectTab);
    column_->addWidget(tabs_);
    body_ = new QWidget;
    column_->addWidget(body_);
    column_->addStretch(1);
    scroll->setWidget(content);
    refresher_ = new platform::ui::PullToRefresh(scroll, [this] { return refreshAuthorDataPage(container_); });
    outer->addWidget(refresher_);
    // Created last, because update() uses the column, the summary and the body, which have to
    // exist by the first refresh.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void AuthorDataPage::selectTab(int index) {
    // Activating the current tab again would only rebuild the same body. As tab_ is set before the
    // bar is told, a nested call with the same index also ends here.
    if (index == tab_) return;
    tab_ = index;
    tabs_->setCurrentIndex(index);
    watcher_->refresh();
}

// Puts `next` where `slot` was and updates the caller's member through the reference. The old
// widget is hidden at once, as it stays a child of the page until deleteLater() takes effect; the
// delay matters when a signal from inside it led here.
void AuthorDataPage::replace(QWidget*& slot, QWidget* next, int position) {
    column_->removeWidget(slot);
    slot->hide();
    slot->deleteLater();
    slot = next;
    column_->insertWidget(position, slot);
}

void AuthorDataPage::update() {
    // All four are watched whichever tab is open: the summary needs three of them, and a fixed set
    // keeps the subscriptions the same across tabs.
    const auto seats = watcher_->watch(authorSeatUsageProvider);
    const auto consumption = watcher_->watch(balance::authorConsumptionProvider);
    const auto activity = watcher_->watch(authorStudentActivityProvider);
    const auto products = watcher_->watch(authorDataProductsProvider);
    replace(summary_, new AuthorDataSummaryCards(seats, consumption, activity), kSummaryPosition);
    QWidget* body = nullptr;
    switch (tab_) {
    case 0:
        body = asyncTabView(seats, QStringLiteral("author-dashboard-tab-skeleton"), 3,
                            [](const auto& stats) -> QWidget* { return new ReaderAccessCard(*stats); });
        break;
    case 1:
        body = asyncTabView(consumption, QStringLiteral("author-dashboard-tab-skeleton"), 3,
                            [](const auto& overview) -> QWidget* { return new ConsumptionOverviewCard(*overview); });
        break;
    default: {
        // The activity first, then the products, each awaited the same way.
        const QString key = QStringLiteral("author-dashboard-reader-data-skeleton");
        // The products are looked at only once the activity has loaded, so one skeleton or error
        // stands for both. The lambdas capture locals by reference, which holds because
        // asyncTabView calls them before it returns.
        body = asyncTabView(activity, key, 4, [&](const auto& overview) -> QWidget* {
            return asyncTabView(products, key, 4, [&](const ProductList& list) -> QWidget* {
                auto* both = new QWidget;
                auto* column = bareColumn(both, 16);
                column->addWidget(new ReaderActivityCard(*overview), 0, Qt::AlignTop);
                column->addWidget(new AuthorProductsCard(container_, list));
                return both;
            });
        });
        break;
    }
    }
    replace(body_, body, kBodyPosition);
}

}  // namespace commerce::analytics::views
