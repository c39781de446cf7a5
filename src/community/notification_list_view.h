#pragma once

#include "protocol/models/social.h"

#include <QDateTime>
#include <QWidget>

#include <array>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QSpacerItem;
class QVBoxLayout;

namespace community {

class NotificationRow;

// The rows of the "消息" tab in their "今天" and "更早" groups, with the
// footer below them, or the empty state. A change of the list updates the
// rows in place: a row is kept for as long as its notification is listed
// (matched by its key) and only its texts and read state change, so that a
// new page or a notification marked read costs what it changes, not the
// whole list.
class NotificationListView : public QWidget {
    Q_OBJECT

public:
    using Notification = protocol::models::Ptr<protocol::models::AppNotification>;
    struct Actions {
        std::function<void(const Notification&)> tap;
        std::function<void(const Notification&)> swiped;
        std::function<void()> openFriendRequests;
    };
    enum class Footer { loadingMore, more, end };

    explicit NotificationListView(Actions actions, QWidget* parent = nullptr);
    ~NotificationListView() override;

    void setNotifications(const std::vector<Notification>& list, Footer footer, const QDateTime& now);

    // How many rows were made over the view's life, for telling a kept row
    // from a new one.
    [[nodiscard]] std::size_t rowsMade() const { return rowsMade_; }

private:
    struct Entry {
        NotificationRow* row = nullptr;
        QWidget* divider = nullptr;
        bool listed = false;
        bool dividerListed = false;
    };

    Entry& entryFor(const QString& key);

    Actions actions_;
    QVBoxLayout* column_;
    QWidget* empty_;
    QSpacerItem* tail_;
    QWidget* todayHeader_;
    QWidget* earlierHeader_;
    QWidget* todayGap_;
    QWidget* earlierGap_;
    QWidget* loadingFooter_;
    QWidget* moreFooter_;
    QWidget* endFooter_;
    std::unordered_map<QString, Entry> entries_;
    // The chunks of rows of "今天" and of "更早", made as the groups grow.
    std::array<std::vector<QWidget*>, 2> chunks_;
    std::size_t rowsMade_ = 0;
};

}  // namespace community
