#include "community/notification_list_view.h"

#include "community/height_caching_column.h"
#include "community/notification_grouping.h"
#include "community/notifications_page.h"
#include "community/social/notification_list.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/swipe_row.h"

#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>

namespace community {

namespace models = protocol::models;

namespace {

constexpr std::size_t kChunkRows = 20;

QString iconOf(models::NotificationType type) {
    switch (type) {
    case models::NotificationType::moderationResult:
        return QStringLiteral("verified_user");
    case models::NotificationType::friendRequest:
        return QStringLiteral("person_add");
    case models::NotificationType::accessRequest:
        return QStringLiteral("lock_open");
    case models::NotificationType::accessRequestReview:
        return QStringLiteral("fact_check");
    case models::NotificationType::becomeFriends:
        return QStringLiteral("people");
    }
    return QStringLiteral("notifications");
}

// The type's icon with the unread dot at its top right.
class NotificationIcon : public platform::ui::Themed<QWidget> {
public:
    NotificationIcon() { setFixedSize(36, 36); }

    void set(QString icon, bool unread) {
        if (icon == icon_ && unread == unread_) return;
        icon_ = std::move(icon);
        unread_ = unread;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& colors = theme().colors;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.muted);
        painter.drawEllipse(QRectF(2, 2, 32, 32));
        platform::ui::paintIcon(painter, QRectF(2, 2, 32, 32), icon_, colors.foreground, 18);
        if (unread_) {
            painter.setBrush(colors.destructive);
            painter.drawEllipse(QRectF(26, 1, 9, 9));
        }
    }

private:
    QString icon_;
    bool unread_ = false;
};

// An unread row is tinted with the primary colour.
class NotificationTile : public platform::ui::ListTile {
public:
    void setUnread(bool unread) {
        if (unread == unread_) return;
        unread_ = unread;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(rect(), unread_ ? platform::ui::lerpColor(theme().colors.background, theme().colors.primary, 0.08)
                                         : theme().colors.background);
        painter.end();
        ListTile::paintEvent(event);
    }

private:
    bool unread_ = false;
};

struct RowParts {
    NotificationTile* tile;
    NotificationIcon* icon;
    platform::ui::Label* time;
};

// The tile is whole before the row takes it: the row listens to the
// children it finds then, for the swipe.
RowParts makeRowParts() {
    RowParts parts{new NotificationTile, new NotificationIcon,
                   new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall)};
    parts.tile->setPadding(QMargins(16, 10, 16, 10));
    parts.tile->setLeading(parts.icon);
    parts.time->setColorRole(platform::ui::ColorRole::mutedForeground);
    parts.tile->setTrailing(parts.time);
    parts.tile->setClickable(true);
    return parts;
}

QWidget* gap(int height) {
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

QWidget* emptyState(const std::function<void()>& openFriendRequests) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    box->setMaximumWidth(420);
    auto* inner = new QVBoxLayout(box);
    inner->setSpacing(8);
    inner->addWidget(new platform::ui::IconView(QStringLiteral("notifications_none"), 40), 0, Qt::AlignHCenter);
    auto* title = new platform::ui::Label(QStringLiteral("暂无消息"), platform::ui::TextRole::titleMedium);
    title->setAlignment(Qt::AlignHCenter);
    inner->addWidget(title);
    auto* description =
        new platform::ui::Label(QStringLiteral("好友请求与系统通知会出现在这里"), platform::ui::TextRole::bodyMedium);
    description->setColorRole(platform::ui::ColorRole::mutedForeground);
    description->setAlignment(Qt::AlignHCenter);
    inner->addWidget(description);
    auto* open = new platform::ui::Button(QStringLiteral("查看好友请求"), platform::ui::ButtonVariant::outline);
    QObject::connect(open, &QAbstractButton::clicked, holder, [openFriendRequests] { openFriendRequests(); });
    inner->addSpacing(4);
    inner->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return holder;
}

QWidget* endFooter() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 16, 0, 16);
    auto* end = new platform::ui::Label(QStringLiteral("没有更多通知"), platform::ui::TextRole::bodySmall);
    end->setObjectName(QStringLiteral("notification-list-end"));
    end->setColorRole(platform::ui::ColorRole::mutedForeground);
    end->setAlignment(Qt::AlignHCenter);
    column->addWidget(end);
    return holder;
}

// Laying `wanted` into `layout` in order touches only the items from the
// first that differs, so appending keeps every item before it as it was.
// In two steps, so that a widget moving between layouts leaves its old one
// before it joins the new: first the differing items are taken out (the
// widgets stay where the caller put them), then the rest is added.
int commonStart(QVBoxLayout* layout, const std::vector<QWidget*>& wanted) {
    int same = 0;
    const int count = layout->count();
    while (same < count && std::size_t(same) < wanted.size() && layout->itemAt(same)->widget() == wanted[same]) ++same;
    return same;
}

int trimToCommonStart(QVBoxLayout* layout, const std::vector<QWidget*>& wanted) {
    const int same = commonStart(layout, wanted);
    while (layout->count() > same) delete layout->takeAt(same);
    return same;
}

void appendFrom(QVBoxLayout* layout, const std::vector<QWidget*>& wanted, int from) {
    for (std::size_t i = std::size_t(from); i < wanted.size(); ++i) {
        layout->addWidget(wanted[i]);
        wanted[i]->show();
    }
}

QWidget* chunkWidget(QWidget* parent) {
    auto* chunk = new QWidget(parent);
    auto* column = new HeightCachingColumn(chunk);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return chunk;
}

QVBoxLayout* columnOf(QWidget* chunk) { return static_cast<QVBoxLayout*>(chunk->layout()); }

}  // namespace

// One notification's row: its tile slides over the swipe background while
// the notification is unread. It shows whichever notification it was last
// given, so a tap or a swipe always acts on the current one.
class NotificationRow final : public platform::ui::SwipeRow {
public:
    explicit NotificationRow(RowParts parts)
        : SwipeRow(parts.tile, new NotificationSwipeBackground), parts_(parts) {}

    [[nodiscard]] NotificationTile* tile() const { return parts_.tile; }
    [[nodiscard]] const NotificationListView::Notification& notification() const { return notification_; }

    // `midnight`: local midnight of `now`, in milliseconds since the epoch.
    void show(const NotificationListView::Notification& notification, const QDateTime& now, qint64 midnight) {
        const bool unread = !notification->read();
        if (notification != notification_) {
            parts_.tile->setTitle(notification->title());
            parts_.tile->setSubtitle(notification->body().value_or(QString()).trimmed());
            setObjectName(notification->id() ? QStringLiteral("notification-%1").arg(*notification->id())
                                             : QStringLiteral("notification-%1").arg(quintptr(notification.get())));
            notification_ = notification;
        }
        parts_.icon->set(iconOf(notification->type()), unread);
        parts_.tile->setUnread(unread);
        // Making a row unswipeable also puts it back in place: only on a change.
        if (isSwipeable() != unread) setSwipeable(unread);
        // Before today the text depends on the day alone: it is worked out
        // again only when the day changed (a local-time conversion each is
        // the cost of a long list).
        const auto created = notification->createdAt().millisecondsSinceEpoch();
        if (created < midnight && created == timeOf_.first && midnight == timeOf_.second) return;
        timeOf_ = {created, midnight};
        const auto time = notificationRelativeTime(notification->createdAt().toDateTime(), now);
        if (time != parts_.time->text()) parts_.time->setText(time);
    }

private:
    RowParts parts_;
    NotificationListView::Notification notification_;
    std::pair<qint64, qint64> timeOf_{-1, -1};
};

NotificationListView::NotificationListView(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    outer->addLayout(column_);
    empty_ = emptyState([this] { actions_.openFriendRequests(); });
    empty_->hide();
    outer->addWidget(empty_, 1);
    tail_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    outer->addItem(tail_);

    todayHeader_ = new NotificationGroupHeader(QStringLiteral("今天"), this);
    earlierHeader_ = new NotificationGroupHeader(QStringLiteral("更早"), this);
    todayGap_ = gap(8);
    earlierGap_ = gap(8);
    loadingFooter_ = new NotificationLoadMoreSkeleton;
    moreFooter_ = gap(24);
    endFooter_ = endFooter();
    for (auto* widget : {todayHeader_, earlierHeader_, todayGap_, earlierGap_, loadingFooter_, moreFooter_, endFooter_}) {
        widget->setParent(this);
        widget->hide();
    }
}

NotificationListView::~NotificationListView() = default;

NotificationListView::Entry& NotificationListView::listedEntryFor(const models::AppNotification& notification) {
    const auto base = social::notificationKey(notification);
    auto key = base;
    auto found = entries_.find(key);
    // A key listed twice (never from the server) gets a row of its own.
    for (int again = 1; found != entries_.end() && found->second.listed; ++again) {
        key = base + QStringLiteral("#%1").arg(again);
        found = entries_.find(key);
    }
    if (found == entries_.end()) {
        found = entries_.emplace(key, Entry{.key = key}).first;
        auto* row = new NotificationRow(makeRowParts());
        found->second.row = row;
        ++rowsMade_;
        connect(row->tile(), &platform::ui::ListTile::clicked, this, [this, row] { actions_.tap(row->notification()); });
        connect(row, &platform::ui::SwipeRow::swiped, this, [this, row] { actions_.swiped(row->notification()); });
    }
    found->second.listed = true;
    return found->second;
}

void NotificationListView::dropUnlisted(const std::vector<Entry*>& entries) {
    std::vector<QString> gone;
    for (auto* entry : entries) {
        if (entry->listed) continue;
        for (QWidget* widget : {static_cast<QWidget*>(entry->row), entry->divider}) {
            if (!widget) continue;
            widget->hide();
            widget->deleteLater();
        }
        gone.push_back(entry->key);
    }
    for (const auto& key : gone) entries_.erase(key);
}

// Lays out the chunks of each group that hold its rows from `from` up to
// `to` (SIZE_MAX: every chunk from `from` on). In two steps, so that a
// row moving to another chunk leaves its old one before it joins the new.
// A chunk is hidden while it fills: each row shown into a shown chunk would
// lay out every layout above it.
void NotificationListView::layChunks(const std::array<std::size_t, 2>& from, const std::array<std::size_t, 2>& to) {
    struct Refill {
        QWidget* chunk;
        std::vector<QWidget*> wanted;
        int same;
    };
    std::vector<Refill> refills;
    std::vector<QWidget*> takenOut;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        const auto& rows = groups_[kind];
        auto& chunks = chunks_[kind];
        const bool toEnd = to[kind] == SIZE_MAX;
        if (!toEnd && to[kind] <= from[kind]) continue;
        const auto needed = (rows.size() + kChunkRows - 1) / kChunkRows;
        while (chunks.size() < needed) chunks.push_back(chunkWidget(this));
        // To the end, the chunks no longer needed are emptied too.
        const auto through = toEnd ? chunks.size() : (to[kind] - 1) / kChunkRows + 1;
        for (auto c = from[kind] / kChunkRows; c < through; ++c) {
            Refill refill{chunks[c], {}, 0};
            for (auto i = c * kChunkRows; i < std::min((c + 1) * kChunkRows, rows.size()); ++i) {
                auto* entry = rows[i];
                if (i > 0) {
                    if (!entry->divider) entry->divider = new platform::ui::Divider;
                    refill.wanted.push_back(entry->divider);
                }
                refill.wanted.push_back(entry->row);
            }
            auto* column = columnOf(refill.chunk);
            for (int i = commonStart(column, refill.wanted); i < column->count(); ++i)
                takenOut.push_back(column->itemAt(i)->widget());
            refill.same = trimToCommonStart(column, refill.wanted);
            if (std::size_t(refill.same) == refill.wanted.size()) continue;
            refill.chunk->hide();
            refills.push_back(std::move(refill));
        }
    }
    for (const auto& refill : refills) appendFrom(columnOf(refill.chunk), refill.wanted, refill.same);
    for (auto* widget : takenOut)
        if (auto* chunk = widget->parentWidget(); !chunk || !chunk->layout() || chunk->layout()->indexOf(widget) < 0)
            widget->hide();
}

void NotificationListView::layColumn(Footer footer, bool empty) {
    std::vector<QWidget*> wanted;
    if (!empty) {
        for (std::size_t kind = 0; kind < 2; ++kind) {
            if (groups_[kind].empty()) continue;
            wanted.push_back(kind == 0 ? todayHeader_ : earlierHeader_);
            const auto used = (groups_[kind].size() + kChunkRows - 1) / kChunkRows;
            wanted.insert(wanted.end(), chunks_[kind].begin(), chunks_[kind].begin() + std::ptrdiff_t(used));
            wanted.push_back(kind == 0 ? todayGap_ : earlierGap_);
        }
        wanted.push_back(footer == Footer::loadingMore ? loadingFooter_
                         : footer == Footer::more      ? moreFooter_
                                                       : endFooter_);
    }
    appendFrom(column_, wanted, trimToCommonStart(column_, wanted));
    for (auto* widget : {todayHeader_, earlierHeader_, todayGap_, earlierGap_, loadingFooter_, moreFooter_, endFooter_})
        if (column_->indexOf(widget) < 0) widget->hide();
    for (const auto& chunks : chunks_)
        for (auto* chunk : chunks) chunk->setVisible(column_->indexOf(chunk) >= 0);
}

void NotificationListView::setNotifications(const std::vector<Notification>& list, Footer footer,
                                            const QDateTime& now) {
    // Each widget shown into a laid-out parent lays the whole column out at
    // once; the column is laid out once, after the change.
    layout()->setEnabled(false);
    const auto midnight = localMidnightMs(now);
    const auto groupOf = [midnight](const Notification& notification) {
        return !notification ? -1 : isOfToday(*notification, midnight) ? 0 : 1;
    };
    // What changed: the records from the first that differs from the shown
    // list, to the end or, when the length stays, to the last that differs
    // (the records past it keep their places, if every changed record kept
    // its group). A new day regroups everything.
    std::size_t from = 0;
    std::size_t newEnd = list.size();
    std::size_t oldEnd = shown_.size();
    if (midnight == shownMidnight_) {
        while (from < list.size() && from < shown_.size() && list[from] == shown_[from]) ++from;
        if (list.size() == shown_.size()) {
            while (newEnd > from && list[newEnd - 1] == shown_[newEnd - 1]) --newEnd;
            for (auto i = from; i < newEnd; ++i)
                if (groupOf(list[i]) != slots_[i].group) {
                    newEnd = list.size();
                    break;
                }
            oldEnd = newEnd;
        }
    }
    const bool tailKept = newEnd < list.size();
    const std::array<std::size_t, 2> before =
        from < slots_.size() ? slots_[from].before : std::array{groups_[0].size(), groups_[1].size()};

    std::vector<Entry*> left;
    for (auto i = from; i < oldEnd; ++i)
        if (const auto& slot = slots_[i]; slot.group >= 0) {
            auto* entry = groups_[std::size_t(slot.group)][slot.before[std::size_t(slot.group)]];
            entry->listed = false;
            left.push_back(entry);
        }
    if (!tailKept) {
        for (std::size_t kind = 0; kind < 2; ++kind) groups_[kind].resize(before[kind]);
        shown_.resize(from);
        slots_.resize(from);
    }
    auto counts = before;
    for (auto i = from; i < newEnd; ++i) {
        const auto& notification = list[i];
        const Slot slot{groupOf(notification), counts};
        if (slot.group >= 0) {
            const auto kind = std::size_t(slot.group);
            auto& entry = listedEntryFor(*notification);
            entry.row->show(notification, now, midnight);
            if (tailKept)
                groups_[kind][counts[kind]] = &entry;
            else
                groups_[kind].push_back(&entry);
            ++counts[kind];
        }
        if (tailKept) {
            shown_[i] = notification;
            slots_[i] = slot;
        } else {
            shown_.push_back(notification);
            slots_.push_back(slot);
        }
    }
    dropUnlisted(left);
    // Today's times move with the clock; earlier ones only with the day.
    if (now != shownNow_)
        for (auto* entry : groups_[0]) entry->row->show(entry->row->notification(), now, midnight);
    shownMidnight_ = midnight;
    shownNow_ = now;

    layChunks(before, tailKept ? counts : std::array{SIZE_MAX, SIZE_MAX});
    layColumn(footer, list.empty());
    empty_->setVisible(list.empty());
    layout()->setEnabled(true);
    layout()->invalidate();
}

}  // namespace community
