/*
 * Builds the list of friend requests as a widget tree that is thrown away and made anew whenever
 * the watched state changes. The watcher calls update(), which picks an error view, a skeleton, an
 * empty notice or the rows, and hands it to show() to replace the last one. A tap does not change
 * the widgets itself: it calls the request notifier, whose new state comes back through the
 * watcher. What has to outlive a rebuild, the set of rows last shown expanded, is kept in the
 * page.
 */
#include "community/friend_requests_page.h"

#include "account/user_display_name.h"
#include "account/user_state.h"
#include "app/dialogs/page_context.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "community/left_aligned_skeleton.h"
#include "community/social/request_notifier.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace community {

namespace models = protocol::models;
using app::shared_views::SkeletonBar;

namespace {

constexpr int kCrossFadeMs = 200;

// The message in one line (cut with an ellipsis) or whole, faded in over
// 200 ms when `changed` (it just turned), with "展开" or "收起" below it.
QWidget* messageView(const QString& message, bool expanded, bool changed, std::function<void()> toggle) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* text = new platform::ui::Label(message, platform::ui::TextRole::bodySmall);
    text->setColorRole(platform::ui::ColorRole::mutedForeground);
    // The limit and the wrapping turn together: one line without wrapping, or 0 for no limit, with
    // wrapping.
    text->setMaxLines(expanded ? 0 : 1);
    text->setWordWrap(expanded);
    if (changed) {
        // The label takes ownership of the effect and is the animation's parent, so both go with
        // it when a rebuild replaces the row in the middle of a fade.
        auto* fade = new QGraphicsOpacityEffect(text);
        text->setGraphicsEffect(fade);
        auto* animation = new QPropertyAnimation(fade, "opacity", text);
        animation->setDuration(kCrossFadeMs);
        // From 0.4 and not from 0, so the message never vanishes when it turns.
        animation->setStartValue(0.4);
        animation->setEndValue(1.0);
        animation->start();
    }
    column->addWidget(text);
    auto* button = new platform::ui::Button(expanded ? QStringLiteral("收起") : QStringLiteral("展开"),
                                            platform::ui::ButtonVariant::ghost);
    button->setSize(platform::ui::ButtonSize::small);
    // The handler owns its copy of the callback, and with the holder as context the connection
    // ends with the row.
    QObject::connect(button, &QAbstractButton::clicked, holder, [toggle = std::move(toggle)] { toggle(); });
    column->addWidget(button, 0, Qt::AlignLeft);
    return holder;
}

}  // namespace

// Five placeholder rows with the margins of the real list and its 40-pixel avatar, so little moves
// when the rows take their place.
FriendRequestsSkeleton::FriendRequestsSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("friend-request-skeleton"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    auto* group = new platform::ui::TileGroup;
    for (int i = 0; i < 5; ++i) {
        auto* tile = new platform::ui::ListTile;
        tile->setObjectName(QStringLiteral("friend-request-skeleton-tile-%1").arg(i));
        tile->setLeading(new SkeletonBar(40, 40, 20));
        tile->setTitleWidget(leftAlignedSkeleton(120, 14, 4));
        tile->setSubtitleWidget(leftAlignedSkeleton(200, 12, 4));
        tile->setTrailing(new SkeletonBar(56, 32, 6));
        tile->setEnabled(false);
        group->addCustomTile(tile);
    }
    column->addWidget(group);
    column->addStretch(1);
}

FriendRequestsPage::FriendRequestsPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    setObjectName(QStringLiteral("friend-requests-page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new platform::ui::PageHeader;
    header->addLeading(new app::shared_views::AppBackButton);
    column->addWidget(header);
    body_ = new QVBoxLayout;
    column->addLayout(body_, 1);
    // update() reads through watcher_ and puts its widget into body_, so the first refresh waits
    // until both are set.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

FriendRequestsPage::~FriendRequestsPage() = default;

// Puts the content in place of the last one. The old widget is hidden at once but deleted later: a
// click on one of its own buttons can change the state and lead here while that button is still
// handling the click.
void FriendRequestsPage::show(QWidget* content) {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    body_->addWidget(content_, 1);
    content_->show();
}

void FriendRequestsPage::update() {
    // Both providers are watched ahead of the early returns, so each pass depends on the same two,
    // whichever view it ends in.
    const auto userState = watcher_->watch(account::userStateProvider);
    const auto requests = watcher_->watch(social::requestProvider);
    // An error counts only when no load is running; then it wins even over a value still held.
    // During a retry the page shows the rows if there is a value, else the skeleton.
    if (requests.hasError() && !requests.isLoading()) {
        show(new app::shared_views::AsyncErrorView(requests.error(), requests.stackTrace()));
        return;
    }
    if (!requests.hasValue()) {
        show(new FriendRequestsSkeleton);
        return;
    }
    const auto& state = requests.value();
    if (state.friendRequests.empty()) {
        auto* empty = new app::shared_views::EmptyStateView({.title = QStringLiteral("暂无新的好友请求")});
        // The text's label is made inside the view, so it is reached through the children; a
        // second label there would be restyled too.
        for (auto* label : empty->findChildren<platform::ui::Label*>()) {
            label->setPixelSize(16);
            label->setColorRole(platform::ui::ColorRole::mutedForeground);
        }
        // At its own height where the rows would start: stretched over the
        // page, its panel left the icon in a corner and the text mid-page.
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(16, 12, 16, 12);
        column->addWidget(empty);
        column->addStretch(1);
        show(holder);
        return;
    }
    // Two things can be missing here: the value, while the user loads, and the user within it.
    // Either leaves `me` empty, and then no row counts as received.
    const auto* user = userState.valueOrNull();
    const auto me = user && *user ? (*user)->id() : std::nullopt;
    auto notifier = container_.read(social::requestProvider.notifier());
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 12);
    auto* group = new platform::ui::TileGroup;
    for (int i = 0; i < int(state.friendRequests.size()); ++i) {
        const auto& request = state.friendRequests[std::size_t(i)];
        const auto& sender = request->sendBy();
        auto* tile = new platform::ui::ListTile(account::userDisplayName(sender));
        tile->setObjectName(QStringLiteral("friend-request-tile-%1").arg(i));
        tile->setLeading(new app::shared_views::UserAvatar(
            sender && sender->userProfile() ? sender->userProfile()->imageUrl() : std::nullopt, 40));
        // Every change of the requests builds the rows again; only a row
        // whose message just turned fades.
        const bool expanded = state.expandedIndexes.contains(i);
        // Nothing fades in the first build, when shownExpanded_ is still empty. If row 1 was
        // expanded last time and rows 1 and 3 are now, only row 3 differs and fades.
        tile->setSubtitleWidget(messageView(request->message(), expanded,
                                            shownExpanded_ && expanded != shownExpanded_->contains(i),
                                            [notifier, i] { notifier->toggleExpanded(i); }));
        // Only a request sent to this user gets "已添加" or the button; the others get the arrow
        // icon.
        if (me && request->sendToId() == *me) {
            if (request->accepted()) {
                auto* added = new platform::ui::Label(QStringLiteral("已添加"), platform::ui::TextRole::bodyMedium);
                added->setColorRole(platform::ui::ColorRole::mutedForeground);
                tile->setTrailing(added);
            } else {
                // An id in handledIds while accepted() is still false means the accept is under
                // way: the button is disabled against a second tap, with a spinner beside it. A
                // request without an id cannot be looked up and keeps its button enabled.
                const bool running = request->id() && state.handledIds.contains(*request->id());
                auto* accept = new platform::ui::Button(QStringLiteral("同意"), platform::ui::ButtonVariant::secondary);
                accept->setObjectName(QStringLiteral("friend-request-accept"));
                accept->setEnabled(!running);
                if (running) {
                    auto* spinner = new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small);
                    auto* box = new QWidget;
                    auto* row = new QHBoxLayout(box);
                    row->setContentsMargins(0, 0, 0, 0);
                    row->setSpacing(6);
                    row->addWidget(spinner);
                    row->addWidget(accept);
                    tile->setTrailing(box);
                } else {
                    accept->setLeadingIcon(platform::ui::icons::check);
                    tile->setTrailing(accept);
                }
                // `request` refers into the state's list, but the capture copies it, so the
                // handler does not depend on that list staying. The task runs detached: the click
                // does not wait for it to finish.
                connect(accept, &QAbstractButton::clicked, this, [this, notifier, request] {
                    platform::async::startDetached(notifier->acceptFriendRequest(request, page_));
                });
            }
        } else {
            tile->setTrailing(new platform::ui::IconView(QStringLiteral("call_made"), 18));
        }
        group->addCustomTile(tile);
    }
    // Stored after the loop, which still compares with the old set. The other views return earlier
    // and leave it alone, so it describes the rows last built, not the last pass.
    shownExpanded_ = state.expandedIndexes;
    column->addWidget(group);
    column->addStretch(1);
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(holder);
    show(area);
}

}  // namespace community
