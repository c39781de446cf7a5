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
// (matched by its key) and only its texts and read state change. The view
// remembers the list it shows, so that a change costs the records that
// changed (a new page, one notification marked read), not the whole list.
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
        QString key;
        NotificationRow* row = nullptr;
        QWidget* divider = nullptr;
        bool listed = false;
    };
    // Where a shown record stands: its group (-1 for none, a missing
    // record) and how many records of each group stand before it, so that
    // its place in its group is `before[group]`.
    struct Slot {
        int group = -1;
        std::array<std::size_t, 2> before{};
    };

    Entry& listedEntryFor(const protocol::models::AppNotification& notification);
    void dropUnlisted(const std::vector<Entry*>& entries);
    void layChunks(const std::array<std::size_t, 2>& from, const std::array<std::size_t, 2>& to);
    void layColumn(Footer footer, bool empty);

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
    // Entries by key; an entry's address holds while it is listed.
    std::unordered_map<QString, Entry> entries_;
    // The list shown, position by position, and the rows of each group in
    // order.
    std::vector<Notification> shown_;
    std::vector<Slot> slots_;
    std::array<std::vector<Entry*>, 2> groups_;
    qint64 shownMidnight_ = -1;
    QDateTime shownNow_;
    // The chunks of rows of "今天" and of "更早", made as the groups grow.
    std::array<std::vector<QWidget*>, 2> chunks_;
    std::size_t rowsMade_ = 0;
};

}  // namespace community
