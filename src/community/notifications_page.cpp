/*
 * Shows the notification list with its unread count, or an error view or a skeleton in its place,
 * one content at a time. `update()` picks the content from the two watched providers and goes
 * through `show()` to swap it; `show()` clears the pointers into the old content, so a null
 * `list_` means that the list page has to be built. Taps, swipes and the mark-all bar act through
 * the list's notifier. The scroll bar's signals lead to `maybeLoadMore()`, which holds
 * `loadingMore_` while a page is being fetched, and that flag also picks the footer.
 */
#include "community/notifications_page.h"

#include "account/pages/user_type_providers.h"
#include "app/dialogs/page_context.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "community/home/signed_home_page_index.h"
#include "community/left_aligned_skeleton.h"
#include "community/notification_list_view.h"
#include "community/route_push.h"
#include "community/social/notification_list.h"
#include "learning/page/learning_access.h"
#include "protocol/models/people.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/scroll_area.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace community {

namespace models = protocol::models;
using app::shared_views::SkeletonBar;

namespace {

// Distance in pixels from the end of the scroll range at which the next page is asked for.
constexpr int kLoadMoreWithin = 200;

// A review counts as approved by its status, or without one by its title.
bool isApprovedReview(const models::AppNotification& notification) {
    // A status that is present decides alone, even against a title that contains the text below.
    if (const auto status = notification.accessRequestStatus()) return *status == models::AccessRequestStatus::approved;
    return notification.title().trimmed().contains(QStringLiteral("已通过"));
}

QWidget* dividedColumn(const std::vector<QWidget*>& rows) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Dividers stand only between rows: 7 rows get 6.
        if (i > 0) column->addWidget(new platform::ui::Divider);
        column->addWidget(rows[i]);
    }
    return holder;
}

QWidget* initialSkeleton() {
    std::vector<QWidget*> rows;
    for (int i = 0; i < 7; ++i) rows.push_back(new NotificationSkeletonTile(QStringLiteral("notification-initial-skeleton-tile-%1").arg(i)));
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("notification-initial-skeleton"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 0);
    column->addWidget(new SkeletonBar(48, 14, 4), 0, Qt::AlignLeft);
    column->addWidget(dividedColumn(rows));
    column->addStretch(1);
    return holder;
}

}  // namespace

// The count is fixed for the bar's life; `update()` builds a new bar when the number changes.
// `onPressed` is called without a check, so it must not be empty.
MarkAllReadBar::MarkAllReadBar(int count, std::function<void()> onPressed, QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("mark-all-read-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->addStretch(1);
    auto* button = new platform::ui::Button(QString(), platform::ui::ButtonVariant::outline);
    auto* inner = new QHBoxLayout(button);
    inner->setContentsMargins(12, 0, 8, 0);
    inner->setSpacing(6);
    auto* label = new platform::ui::Label(QStringLiteral("全部标记已读"), platform::ui::TextRole::bodyMedium);
    // The label and the badge lie on top of the button; without this they would take the clicks
    // meant for it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge = new platform::ui::Badge(QString::number(count), platform::ui::BadgeVariant::destructive);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(label);
    inner->addWidget(badge);
    // The button's own text is empty, so its width is set from the contents: the 30 covers the
    // margins of 12 and 8 and the spacing of 6, 26 in all, with 4 to spare.
    button->setMinimumWidth(label->sizeHint().width() + badge->sizeHint().width() + 30);
    button->setObjectName(QStringLiteral("mark-all-read-button"));
    connect(button, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
    row->addWidget(button);
}

NotificationGroupHeader::NotificationGroupHeader(const QString& label, QWidget* parent) : Themed(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 4);
    auto* text = new platform::ui::Label(label, platform::ui::TextRole::bodyMedium);
    text->setWeight(600);
    text->setColorRole(platform::ui::ColorRole::mutedForeground);
    row->addWidget(text);
}

NotificationSwipeBackground::NotificationSwipeBackground(QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("notification-swipe-background"));
}

void NotificationSwipeBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.primary);
    QFont font = theme().font(theme().text.bodyMedium);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(theme().colors.primaryForeground);
    // The text ends 20 px short of the right edge.
    painter.drawText(rect().adjusted(0, 0, -20, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("标记已读"));
}

NotificationSkeletonTile::NotificationSkeletonTile(const QString& key, QWidget* parent) : QWidget(parent) {
    setObjectName(key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    row->addWidget(new SkeletonBar(36, 36, 8), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(leftAlignedSkeleton(160, 14, 4));
    texts->addWidget(leftAlignedSkeleton(240, 12, 4));
    row->addLayout(texts, 1);
    row->addWidget(new SkeletonBar(40, 12, 4), 0, Qt::AlignTop);
}

NotificationLoadMoreSkeleton::NotificationLoadMoreSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notification-load-more-skeleton"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(8);
    column->addWidget(new SkeletonBar(120, 12, 4), 0, Qt::AlignHCenter);
    column->addWidget(new SkeletonBar(80, 12, 4), 0, Qt::AlignHCenter);
}

NotificationsPage::NotificationsPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("notifications-page"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // `update()` uses both `column_` and `watcher_`, so the first refresh comes after both are
    // set.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Null while the skeleton or the error view is up, since `pull_` is set only for the list page.
QScrollBar* NotificationsPage::scrollBar() const {
    return pull_ ? pull_->area()->verticalScrollBar() : nullptr;
}

// Replaces the page's content and takes over the new widget. The member pointers cleared here
// point into the old content, which is about to go.
void NotificationsPage::show(QWidget* content) {
    // Read before `pull_` is cleared, because `scrollBar()` goes through it. With no list page up,
    // the value kept last stays as it is.
    if (auto* bar = scrollBar()) keptScroll_ = bar->value();
    pull_ = nullptr;
    list_ = nullptr;
    listPage_ = nullptr;
    markAll_ = nullptr;
    // Back to 0 so that `update()` sees a difference and puts a bar into the next list page if
    // anything is unread.
    markAllCount_ = 0;
    if (content_) {
        // Hidden at once so that old and new are not seen together, but deleted later, as the call
        // may come from a handler inside the old content.
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    column_->addWidget(content_, 1);
    content_->show();
}

// Hides `QWidget::update()`: on this class a call without arguments renews the content instead of
// scheduling a repaint.
void NotificationsPage::update() {
    const auto list = watcher_->watch(social::notificationListProvider);
    const auto count = watcher_->watch(social::unreadNotificationCountProvider);
    // An error comes before any value still held, but not while a new attempt is loading: then the
    // value or the skeleton is shown.
    if (list.hasError() && !list.isLoading()) {
        show(new app::shared_views::AsyncErrorView(list.error(), list.stackTrace()));
        return;
    }
    if (!list.hasValue()) {
        show(initialSkeleton());
        return;
    }
    if (!list_) showListPage();
    // A missing or negative count is taken as 0, which removes the bar.
    const int unread = count.hasValue() ? int(std::max<std::int64_t>(count.value(), 0)) : 0;
    if (unread != markAllCount_) {
        delete markAll_;
        markAll_ = nullptr;
        markAllCount_ = unread;
        if (unread > 0) {
            markAll_ = new MarkAllReadBar(unread, [this] {
                platform::async::startDetached(
                    container_.read(social::notificationListProvider.notifier())->markAllAsRead());
            });
            // Index 0 puts the bar above the scrolling list. The cast relies on `showListPage()`
            // giving the page a `QVBoxLayout`.
            static_cast<QVBoxLayout*>(listPage_->layout())->insertWidget(0, markAll_);
        }
    }
    const auto notifier = container_.read(social::notificationListProvider.notifier());
    // `loadingMore_` is asked first, so the loading footer stays for the whole fetch even though
    // `hasMore()` may still be true.
    const auto footer = loadingMore_         ? NotificationListView::Footer::loadingMore
                        : notifier->hasMore() ? NotificationListView::Footer::more
                                              : NotificationListView::Footer::end;
    list_->setNotifications(list.value(), footer, platform::async::clock().currentDateTime());
}

// The list's page, built once and updated in place from then on.
void NotificationsPage::showListPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* area = new platform::ui::ScrollArea;
    auto* list = new NotificationListView(
        {.tap = [this](const models::Ptr<models::AppNotification>& notification) { tap(notification); },
         .swiped =
             [this](const models::Ptr<models::AppNotification>& notification) {
                 // A swipe on a record without an id, or on one already read, sends nothing.
                 if (notification->id() && !notification->read())
                     platform::async::startDetached(
                         container_.read(social::notificationListProvider.notifier())->markAsRead(*notification->id()));
             },
         .openFriendRequests = [this] { pushRoute(this, QStringLiteral("/friend-requests")); }});
    area->setWidget(list);
    auto* pull = new platform::ui::PullToRefresh(area, [this]() -> QCoro::Task<> {
        auto list = container_.read(social::notificationListProvider.notifier());
        auto count = container_.read(social::unreadNotificationCountProvider.notifier());
        // A QCoro task starts running when it is called, so the list's refresh is already under
        // way while the count's is awaited; the pull's task ends after both.
        auto listDone = list->refresh();
        co_await count->refresh();
        co_await std::move(listDone);
    });
    column->addWidget(pull, 1);
    show(page);
    // Set only after `show()`, which clears these three members.
    pull_ = pull;
    list_ = list;
    listPage_ = page;
    area->verticalScrollBar()->setValue(keptScroll_);
    // Queued: loading more changes the list, never inside this update.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); }, Qt::QueuedConnection);
    // New rows change the range without any scrolling, so a list whose end is still within reach
    // goes on to ask for the next page.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); }, Qt::QueuedConnection);
}

// Marks the record read and then opens what its type leads to, without waiting for the first. A
// record without an id is not marked but still opens its target.
void NotificationsPage::tap(const models::Ptr<models::AppNotification>& notification) {
    if (const auto id = notification->id())
        platform::async::startDetached(container_.read(social::notificationListProvider.notifier())->markAsRead(*id));
    switch (notification->type()) {
    case models::NotificationType::moderationResult: {
        const auto& open = app::shared_views::sharedViewFactories().showModerationStatusDialog;
        // Without a product id or a registered dialog function the tap only marks the record read.
        if (notification->relatedProductId() && open)
            platform::async::startDetached(open(this, container_, *notification->relatedProductId()));
        break;
    }
    case models::NotificationType::friendRequest:
        pushRoute(this, QStringLiteral("/friend-requests"));
        break;
    case models::NotificationType::accessRequest:
        pushRoute(this, QStringLiteral("/access-request-management"));
        break;
    case models::NotificationType::accessRequestReview:
        if (isApprovedReview(*notification)) {
            // The reader's view of the spectra tab, with the accesses asked
            // again so that the newly granted spectrum is there.
            container_.read(account::pages::isAuthorProvider.notifier())->set(false);
            // Both home settings are made before the route changes, so that the home page comes up
            // with them.
            container_.read(home::signedHomePageIndexProvider.notifier())->set(1);
            container_.invalidate(learning::page::viewerClientProvider);
            if (auto* router = platform::router::PageHost::routerOf(this)) router->go(QStringLiteral("/"));
        } else {
            app::dialogs::WidgetPageContext(this).toast(QStringLiteral("访问申请未通过"),
                                                        QStringLiteral("该通知无需跳转预览页面"));
        }
        break;
    case models::NotificationType::becomeFriends:
        break;
    }
}

// Runs on each scroll or range change, so its checks must stay cheap and turn away repeated calls.
void NotificationsPage::maybeLoadMore() {
    auto* bar = scrollBar();
    if (!bar || loadingMore_) return;
    // With a maximum of 1000, a value of 800 leaves 200 and loads; 799 leaves 201 and does not.
    if (bar->maximum() - bar->value() > kLoadMoreWithin) return;
    auto notifier = container_.read(social::notificationListProvider.notifier());
    // The notifier's own flag also covers a load that this page did not start.
    if (!notifier->hasMore() || notifier->isLoadingMore()) return;
    // Set before the refresh, so that `update()` already picks the loading footer and further
    // scroll signals return early.
    loadingMore_ = true;
    watcher_->refresh();
    // The coroutine takes what it needs as parameters, which are copied into its frame; captures
    // would be lost with the lambda when this method returns. The shared pointer keeps the list
    // alive during the load, while the `QPointer` lets the page be destroyed meanwhile.
    auto load = [](QPointer<NotificationsPage> self, std::shared_ptr<social::NotificationList> list) -> QCoro::Task<> {
        (void)co_await list->loadMore();
        // The page may have gone during the wait, so no member is touched before this check.
        if (!self) co_return;
        // Cleared before the refresh, so that the footer now follows `hasMore()`.
        self->loadingMore_ = false;
        self->watcher_->refresh();
    };
    platform::async::startDetached(load(this, notifier), QStringLiteral("NotificationsPage.loadMore"));
}

}  // namespace community
