/*
 * Shows the author's published spectra as a grid that reflows with the width, or a skeleton, error
 * or empty view in its place. A watcher on the index provider calls rebuild, which picks the view,
 * makes new cards and arms a timer while an item is pending. The timer only invalidates the
 * provider, so its result comes back through the same watcher. Saving an order also ends in a new
 * index, so the grid is not reordered by hand.
 */
#include "library/products/published_spectra_tab.h"

#include "app/dialogs/page_context.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "content/toolbar/moderation_status_badge.h"
#include "library/pages/author_spectrum_index_card.h"
#include "library/pages/spectrum_order_manage_sheet.h"
#include "library/products/author_published_spectrum_menu.h"
#include "library/state/spectrum_list_state.h"
#include "protocol/models/moderation.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/views/library/list_state_views.h"

#include <QPointer>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace library::products {
namespace {

namespace ui = platform::ui;
// Shared by the grid, the skeleton and the error view, so the content starts at the same place
// when one replaces another.
constexpr QMargins kInset(16, 16, 16, 8);

}  // namespace

PublishedSpectraGrid::PublishedSpectraGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("published-spectra-grid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A Qt scroll area that resizes its widget looks for this flag in the size policy; the
    // overridden hasHeightForWidth alone would not give the grid its scrolled height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Takes ownership of the tiles by making the grid their parent. The old ones go through
// deleteLater, so a tile whose own handler led here can finish first. A tile already in the grid
// must not be passed again, since it would be deleted with the old set.
void PublishedSpectraGrid::setTiles(std::vector<QWidget*> tiles) {
    for (auto* tile : tiles_) tile->deleteLater();
    tiles_ = std::move(tiles);
    for (auto* tile : tiles_) {
        tile->setParent(this);
        // setParent hides a widget, so each tile has to be shown explicitly.
        tile->show();
    }
    place();
    // The number of rows may have changed, so the surrounding layout has to ask for the height
    // again.
    updateGeometry();
}

// For a width of 1000, inner is 968, columns is ceil(980 / 432) = 3, the tile width is (968 - 24)
// / 3 = 314 and the height is 314 / 0.92, rounded to 341. The gap is added to both sides of the
// division because n columns have only n - 1 gaps. Widths of 32 or less still give one column and
// a tile 1 wide, so no caller divides by zero.
PublishedSpectraGrid::Geometry PublishedSpectraGrid::geometryFor(int width) const {
    const int inner = std::max(1, width - kInset.left() - kInset.right());
    // As many columns as keep each tile at most 420 wide.
    const int columns = std::max(1, int(std::ceil(double(inner + kGap) / double(kMaxTileWidth + kGap))));
    const int tileWidth = std::min(kMaxTileWidth, (inner - (columns - 1) * kGap) / columns);
    return {columns, tileWidth, int(std::round(tileWidth / kAspect))};
}

// Five tiles at width 1000 need (5 + 2) / 3 = 2 rows, so the height is 24 + 2 * 341 + 12 = 718.
// With no tiles the rows are 0 and the max keeps the gap from going negative, leaving just the
// insets.
int PublishedSpectraGrid::heightForWidth(int width) const {
    const auto geometry = geometryFor(width);
    const int rows = (int(tiles_.size()) + geometry.columns - 1) / geometry.columns;
    return kInset.top() + kInset.bottom() + rows * geometry.tileHeight + std::max(0, rows - 1) * kGap;
}

QSize PublishedSpectraGrid::sizeHint() const { return {480, heightForWidth(480)}; }

void PublishedSpectraGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Fills row by row. With three columns of 314 by 341, the tile at index 4 lands in row 1, column
// 1, at x = 16 + 326 = 342 and y = 16 + 353 = 369.
void PublishedSpectraGrid::place() {
    const auto geometry = geometryFor(width());
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int row = int(i) / geometry.columns;
        const int column = int(i) % geometry.columns;
        tiles_[i]->setGeometry(kInset.left() + column * (geometry.tileWidth + kGap),
                               kInset.top() + row * (geometry.tileHeight + kGap), geometry.tileWidth, geometry.tileHeight);
    }
}

PublishedSpectraTab::PublishedSpectraTab(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("published-spectra-tab"));
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    gridPage_ = new QWidget;
    auto* column = new QVBoxLayout(gridPage_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    grid_ = new PublishedSpectraGrid;
    scroll->setWidget(grid_);
    column->addWidget(scroll);
    pages_->addWidget(gridPage_);
    // A direct child of the tab and not part of the stacked layout, so it floats over the pages
    // and placeManageOrder has to position it.
    manageOrder_ = new ui::Button(QStringLiteral("管理顺序"), ui::ButtonVariant::secondary, this);
    manageOrder_->setObjectName(QStringLiteral("published_manage_order_button"));
    manageOrder_->setSize(ui::ButtonSize::small);
    manageOrder_->setLeadingIcon(QStringLiteral("swap_vert"));
    manageOrder_->hide();
    connect(manageOrder_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(manageOrder(), QStringLiteral("PublishedSpectraTab.manageOrder"));
    });
    // Created last because its callback is rebuild, which uses pages_, grid_ and manageOrder_;
    // they must all exist by then.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { rebuild(); });
    watcher_->refresh();
}

// An error wins over any value still held. A reload that has an earlier index keeps the grid on
// screen, and the skeleton appears only when there is no index to show. A finished load with a
// null index counts as an empty list.
void PublishedSpectraTab::rebuild() {
    const auto index = watcher_->watch(state::authorSpectrumIndexProvider);
    // Each pass makes its own state view, so the previous one is taken out first; otherwise old
    // views would pile up in the stack.
    if (stateView_) {
        pages_->removeWidget(stateView_);
        stateView_->deleteLater();
        stateView_ = nullptr;
    }
    const auto showState = [this](QWidget* view) {
        stateView_ = view;
        pages_->addWidget(view);
        pages_->setCurrentWidget(view);
        manageOrder_->hide();
    };
    if (index.hasError()) {
        // Stops the polling on an error; a later rebuild that finds a pending item starts it
        // again.
        pendingReload_.cancel();
        auto* error = new app::shared_views::AsyncErrorView(index.error());
        error->layout()->setContentsMargins(kInset);
        showState(error);
        return;
    }
    if (!index.hasValue() || !index.value()) {
        if (index.isLoading() || !index.hasValue()) {
            showState(new app::shared_views::SpectrumGridSkeleton(kInset));
            return;
        }
    }
    items_ = index.value() ? publishedItemsOf(*index.value()) : std::vector<ItemPtr>{};
    // Runs before the empty check so that a timer left from an earlier list is also cancelled when
    // the list becomes empty.
    followPendingModeration();
    if (items_.empty()) {
        showState(new spectrum_editor::views::library::PublishedSpectrumsEmptyState);
        return;
    }
    std::vector<QWidget*> tiles;
    QPointer<PublishedSpectraTab> self(this);
    for (const auto& item : items_) {
        // The item is captured by value, so the menu opens for what this card shows even after
        // items_ has been replaced. The tab is held weakly and looked at on the click.
        auto* card = new pages::AuthorSpectrumIndexCard(container_, item, [self, item] {
            if (self)
                platform::async::startDetached(openAuthorPublishedSpectrumMenu(self, self->container_, item),
                                               QStringLiteral("AuthorPublishedSpectrumMenu"));
        });
        auto* badge = new content::toolbar::ModerationStatusBadge(item->moderationStatus(), card);
        badge->setObjectName(QStringLiteral("published-moderation-badge"));
        badge->adjustSize();
        // Kept 8 from the card's top and right as the card is laid out.
        struct Pin : QObject {
            QWidget* badge;
            // Being a child of the card, the filter is destroyed together with the card it
            // watches.
            explicit Pin(QWidget* card, QWidget* b) : QObject(card), badge(b) { card->installEventFilter(this); }
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Resize) {
                    const auto* card = static_cast<QWidget*>(watched);
                    // For a card 314 wide and a badge 60 wide, x is 314 - 60 - 8 = 246.
                    badge->move(card->width() - badge->width() - 8, 8);
                    badge->raise();
                }
                // Returning false lets the card handle its own resize as well.
                return false;
            }
        };
        new Pin(card, badge);
        tiles.push_back(card);
    }
    grid_->setTiles(std::move(tiles));
    pages_->setCurrentWidget(gridPage_);
    manageOrder_->setVisible(items_.size() >= 2);
    placeManageOrder();
}

// The timer fires once, and its invalidation leads to a rebuild that calls this again. That chain
// forms the polling, and it ends with the first index that has no pending item.
void PublishedSpectraTab::followPendingModeration() {
    const bool pending = std::any_of(items_.begin(), items_.end(), [](const ItemPtr& item) {
        return item->moderationStatus() == models::ModerationStatus::pending;
    });
    if (!pending) {
        pendingReload_.cancel();
        return;
    }
    // A rebuild for another reason leaves the running timer alone; restarting it each time could
    // keep pushing the reload back.
    if (pendingReload_.isActive()) return;
    pendingReload_.start(kPendingReloadDelay, [self = QPointer<PublishedSpectraTab>(this)] {
        if (self) self->container_.invalidate(state::authorSpectrumIndexProvider);
    });
}

void PublishedSpectraTab::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    placeManageOrder();
}

// The size is settled first because the position is measured from the bottom right corner. Raising
// is needed since pages added later would otherwise lie above the button.
void PublishedSpectraTab::placeManageOrder() {
    manageOrder_->adjustSize();
    manageOrder_->move(width() - manageOrder_->width() - 16, height() - manageOrder_->height() - 16);
    manageOrder_->raise();
}

QCoro::Task<> PublishedSpectraTab::manageOrder() {
    QPointer<PublishedSpectraTab> self(this);
    // Bound to a local so that the save callback captures the container and not the tab, which may
    // be destroyed while the sheet is open.
    auto& container = container_;
    const QVariant closed = co_await pages::showPublishedSpectrumOrderManageSheet(
        this, items_, [&container](std::vector<std::int64_t> ids) { return savePublishedOrder(container, std::move(ids)); });
    // A sheet closed without a result yields a QVariant that does not convert, and nothing is
    // announced.
    if (!self || !closed.canConvert<state::PublishedSpectrumReorderResult>()) co_return;
    const auto result = closed.value<state::PublishedSpectrumReorderResult>();
    app::dialogs::WidgetPageContext page(this);
    if (result.status == state::PublishedSpectrumReorderStatus::success) {
        page.toast(QStringLiteral("顺序已保存"), QStringLiteral("已发布题谱顺序已更新"));
    } else if (result.status == state::PublishedSpectrumReorderStatus::conflict) {
        page.toast(QStringLiteral("顺序未保存"), QString::fromUtf8(kPublishedOrderConflict));
    }
}

}  // namespace library::products
