#pragma once

#include "protocol/models/social.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;
class QScrollBar;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class PullToRefresh;
}

namespace community {

class NotificationListView;

// The header bar while notifications are unread: "全部标记已读" with the
// count in a destructive badge, at the right.
class MarkAllReadBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    MarkAllReadBar(int count, std::function<void()> onPressed, QWidget* parent = nullptr);
};

class NotificationGroupHeader : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NotificationGroupHeader(const QString& label, QWidget* parent = nullptr);
};

// What shows behind an unread row while it is swiped: the primary colour
// with "标记已读" at its end.
class NotificationSwipeBackground : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NotificationSwipeBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class NotificationSkeletonTile : public QWidget {
    Q_OBJECT

public:
    explicit NotificationSkeletonTile(const QString& key, QWidget* parent = nullptr);
};

class NotificationLoadMoreSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit NotificationLoadMoreSkeleton(QWidget* parent = nullptr);
};

// The "消息" tab: the notifications in "今天" and "更早", further pages
// loaded while scrolling, pull-to-refresh, marking read by tap, swipe or all
// at once, and opening what a notification is about.
class NotificationsPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NotificationsPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] bool isLoadingMore() const { return loadingMore_; }
    // The rows' scroll bar, once a list shows.
    [[nodiscard]] QScrollBar* scrollBar() const;

private:
    void update();
    void show(QWidget* content);
    void showListPage();
    void tap(const protocol::models::Ptr<protocol::models::AppNotification>& notification);
    void maybeLoadMore();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    platform::ui::PullToRefresh* pull_ = nullptr;
    QWidget* listPage_ = nullptr;
    NotificationListView* list_ = nullptr;
    MarkAllReadBar* markAll_ = nullptr;
    int markAllCount_ = 0;
    bool loadingMore_ = false;
    int keptScroll_ = 0;
};

}  // namespace community
