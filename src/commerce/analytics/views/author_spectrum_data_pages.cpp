/*
 * Shows the data of one of the author's products, found by id in the loaded product list. The
 * route widget picks the product and hands it to the detail view, which puts a header and three
 * tabs over a scrolling body. That body is a SwappingBody whose builder calls tabBody(), where the
 * selected index decides which provider is watched and which widget shows its value. Callbacks
 * handed to those widgets hold a guarded pointer to the view, since they run later than the build.
 */
#include "commerce/analytics/views/author_spectrum_data_pages.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/drill_down_providers.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "commerce/analytics/views/mastery_panel.h"
#include "commerce/analytics/views/node_preview_openers.h"
#include "commerce/analytics/views/reader_detail_views.h"
#include "commerce/analytics/views/reader_list.h"
#include "commerce/analytics/views/swapping_body.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tab_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace commerce::analytics::views {

namespace {

// Shared by the three tabs of the detail view, so each loading state looks the same.
const QString kDetailSkeleton = QStringLiteral("author-spectrum-data-detail-skeleton");

}  // namespace

AuthorSpectrumDataRoute::AuthorSpectrumDataRoute(platform::state::Container& container, std::int64_t spectrumProductId,
                                                 QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    // The builder captures the id by value and the container by reference, so the container must
    // outlive this widget.
    column->addWidget(new SwappingBody(container, [&container, spectrumProductId](platform::state::ProviderWatcher& watcher) {
        return routeShell(
            watcher.watch(authorDataProductsProvider), QStringLiteral("author-data-detail-route-skeleton"),
            [spectrumProductId](const ProductList& products) -> models::Ptr<models::SpectrumProduct> {
                // Null entries are skipped. The id is optional, and one that is not set equals no
                // number, so a product without an id is never picked.
                for (const auto& product : products)
                    if (product && product->id() == spectrumProductId) return product;
                // Null tells routeShell that the list has loaded but holds no product with this
                // id.
                return nullptr;
            },
            [&container](const models::Ptr<models::SpectrumProduct>& product) -> QWidget* {
                return new AuthorSpectrumDataDetailView(container, product);
            });
    }));
}

AuthorSpectrumDataDetailView::AuthorSpectrumDataDetailView(platform::state::Container& container,
                                                           models::Ptr<models::SpectrumProduct> product, QWidget* parent)
    : QWidget(parent), container_(container), product_(std::move(product)) {
    auto* column = bareColumn(this, 0);
    // tabBody() dereferences all three of these without checking again, so a product lacking one
    // must not get past this point. tabs_ and body_ then stay null, which selectTab() allows for.
    if (!product_->spectrum() || !product_->spectrumId() || !product_->id()) {
        column->addWidget(brokenDataPage());
        return;
    }
    column->addWidget(detailHeader(product_->spectrum()->spectrumName()));
    tabs_ = new platform::ui::TabBar({{.label = QStringLiteral("下钻热点")},
                                      {.label = QStringLiteral("读者进展")},
                                      {.label = QStringLiteral("整体掌握")}},
                                     platform::ui::TabBarForm::top);
    tabs_->setContentsMargins(16, 8, 16, 0);
    connect(tabs_, &platform::ui::TabBar::tabActivated, this, &AuthorSpectrumDataDetailView::selectTab);
    column->addWidget(tabs_);
    auto* scroll = new platform::ui::ScrollArea;
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 16, 16, 24);
    // The builder may capture `this` because the body is a descendant of the view and does not
    // outlive it.
    body_ = new SwappingBody(container_, [this](platform::state::ProviderWatcher& watcher) { return tabBody(watcher); });
    inner->addWidget(body_);
    inner->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

void AuthorSpectrumDataDetailView::selectTab(int index) {
    // body_ is null when the product was incomplete; there is no tab bar to move then either.
    if (index == tab_ || !body_) return;
    tab_ = index;
    tabs_->setCurrentIndex(index);
    // tab_ is a plain member that no provider reports, so the rebuild has to be asked for; it
    // comes after tab_ is set because tabBody() reads it.
    body_->rebuild();
}

// Builds the body of the selected tab and watches only that tab's provider. The value builders
// capture locals by reference and so must run inside asyncView; what they pass on to the widgets
// is captured by value.
QWidget* AuthorSpectrumDataDetailView::tabBody(platform::state::ProviderWatcher& watcher) {
    const auto product = product_;
    const auto spectrum = product->spectrum();
    // Becomes null when the view is destroyed, so a late click does nothing instead of reaching a
    // dead view.
    QPointer<AuthorSpectrumDataDetailView> self(this);
    const NodeCallback openNode = [self, product](const NodePtr& node) {
        if (self) openAuthorProductNodePreview(self, self->container_, *product, node);
    };
    const auto skeleton = [] { return skeletonOf(kDetailSkeleton); };
    switch (tab_) {
    case 0:
        // Keyed by the spectrum's id, whereas the other two tabs use the product's id. Both are
        // 64-bit integers, so the compiler would not notice a swap.
        return asyncView(watcher.watch(authorDataDrillStatsProvider(*product->spectrumId())), skeleton,
                         [&](const models::Ptr<models::DrillDownStats>& stats) -> QWidget* {
                             // A null reply and a reply without edges both give the empty state,
                             // and the null test must come first.
                             if (!stats || stats->edges().empty())
                                 return new app::shared_views::EmptyStateView(
                                     {.title = QStringLiteral("暂无下钻热点数据"), .compact = true});
                             return new DrillDownEdgeList(*spectrum, *stats, openNode);
                         });
    case 1: {
        // The readers' tab: the list, more of it on demand, a reader's detail.
        const std::int64_t productId = *product->id();
        const QString spectrumName = spectrum->spectrumName();
        return asyncView(watcher.watch(teacherSpectrumStudentsProvider(productId)), skeleton,
                         [&](const SpectrumStudentsPageState& state) -> QWidget* {
                             // Stays empty when there is nothing more or a page is already on its
                             // way; an empty function tells the list that no loading is on offer.
                             // With hasMore true and isLoadingMore true it is still empty.
                             std::function<void()> loadMore;
                             if (state.hasMore && !state.isLoadingMore)
                                 loadMore = [self, productId] {
                                     if (!self) return;
                                     // The notifier is looked up at the click, not at build time,
                                     // so the call goes to the one the container holds then.
                                     auto notifier = self->container_.read(teacherSpectrumStudentsProvider(productId).notifier());
                                     // Nothing waits for this task; the next page or its error
                                     // arrives through the watched state, which rebuilds the list.
                                     platform::async::startDetached(notifier->loadMoreSpectrumStudents());
                                 };
                             return new SpectrumReaderList(
                                 state, std::move(loadMore),
                                 [self, productId, spectrumName](const models::Ptr<models::SpectrumStudentSummary>& student) {
                                     // The detail route needs the product's id together with the
                                     // reader's learning spectrum id; the two names go along as
                                     // well.
                                     if (self)
                                         pushRoute(self, readerDetailRoute(productId, student->learningSpectrumId(),
                                                                           student->displayName(), spectrumName));
                                 });
                         });
    }
    // Index 2, the overall mastery, and also the fallback that gives each index a widget.
    default:
        return asyncView(watcher.watch(authorSpectrumNodeReviewAggProvider(*product->id())), skeleton,
                         [&](const models::Ptr<models::SpectrumNodeReviewAgg>& agg) -> QWidget* {
                             return new ProblemTypeMasteryPanel(*spectrum, *agg, openNode);
                         });
    }
}

}  // namespace commerce::analytics::views
