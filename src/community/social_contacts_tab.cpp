/*
 * Draws the contacts page from three providers: contacts, user state and requests. The watcher
 * calls update(), which picks an error view, the skeleton or the full list and hands it to show(),
 * which swaps out the previous content. The content is built anew on each update, so what must
 * survive, the open accordion sections, is kept in the tab itself. The skeleton shares the column
 * and entry helpers with the real list, so both have the same margins.
 */
#include "community/social_contacts_tab.h"

#include "account/user_display_name.h"
#include "account/user_state.h"
#include "app/router/route_extras.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "community/left_aligned_skeleton.h"
#include "community/route_push.h"
#include "community/social/request_notifier.h"
#include "community/social/socializes.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/accordion.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace community {

namespace models = protocol::models;
using app::shared_views::SkeletonBar;

namespace {

// Used as the bottom margin of the scrolled column, so the last row can be scrolled 96 px clear of
// the lower edge.
constexpr int kRoomForTheAddButton = 96;

// The arrow at an entry's end, with the destructive count badge 6 px
// before it when there is a count.
QWidget* entryEnd(int count) {
    // Created without a parent; the tile takes it over through setTrailing().
    auto* end = new QWidget;
    auto* row = new QHBoxLayout(end);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (count > 0) {
        auto* badge = new platform::ui::Badge(QString::number(count), platform::ui::BadgeVariant::destructive);
        badge->setObjectName(QStringLiteral("access-request-badge"));
        row->addWidget(badge);
    }
    row->addWidget(new platform::ui::IconView(platform::ui::icons::chevronRight, 20));
    return end;
}

// The entry tiles; the placeholder has no "新的朋友".
platform::ui::TileGroup* entryTiles(QWidget* page, bool isAuthor, int pendingAccessCount, bool withNewFriends) {
    auto* group = new platform::ui::TileGroup;
    const auto entry = [&](const QString& title, const QString& location, int count) {
        auto* tile = new platform::ui::ListTile(title);
        tile->setTrailing(entryEnd(count));
        tile->setClickable(true);
        // `page` is the connection's context, so the connection ends with it. `location` is
        // captured by value because the click comes long after this function has returned.
        QObject::connect(tile, &platform::ui::ListTile::clicked, page, [page, location] { pushRoute(page, location); });
        group->addCustomTile(tile);
    };
    if (isAuthor) {
        entry(QStringLiteral("邀请返利"), QStringLiteral("/invite-code-management"), 0);
        entry(QStringLiteral("访问申请"), QStringLiteral("/access-request-management"), pendingAccessCount);
    }
    if (withNewFriends) entry(QStringLiteral("新的朋友"), QStringLiteral("/friend-requests"), 0);
    return group;
}

QWidget* scrolling(QWidget* column) {
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(column);
    return area;
}

// Constructing the layout on `holder` installs it there, so the holder owns the column.
QVBoxLayout* columnOf(QWidget* holder) {
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, kRoomForTheAddButton);
    column->setSpacing(0);
    return column;
}

// The manage button of a user contact, inside its tooltip; enabled only for
// a contact bound to a learner identity.
QWidget* manageButton(QWidget* page, const models::Ptr<models::Contact>& contact) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* button = platform::ui::Button::iconButton(QStringLiteral("manage_accounts"));
    button->setObjectName(QStringLiteral("contact-manage-button"));
    // Needs a contact with a non-null contacted(); update() filters out the others before any tile
    // is built.
    const bool bound = contact->contacted()->viewerId().has_value();
    button->setEnabled(bound);
    row->addWidget(button);
    // Attached to the holder, which stays enabled when the button isn't, so the text can explain
    // why the button is disabled.
    new platform::ui::Tooltip(holder, bound ? QStringLiteral("管理该用户的读者访问")
                                            : QStringLiteral("该用户暂未绑定学习者身份，无法管理读者访问"));
    // Capturing the contact pointer by value keeps it usable after the list that supplied it is
    // gone.
    QObject::connect(button, &QAbstractButton::clicked, page, [page, contact] {
        pushRoute(page, QStringLiteral("/seat-grant-management"), app::router::SeatGrantRouteExtra{nullptr, contact});
    });
    return holder;
}

// `users` selects the empty text and, together with isAuthor, whether tiles get a manage button:
// an author sees it on user contacts, never on author contacts.
QWidget* contactSection(QWidget* page, const std::vector<models::Ptr<models::Contact>>& contacts, bool users,
                        bool isAuthor) {
    if (contacts.empty()) {
        return new app::shared_views::EmptyStateView(
            {.title = users ? QStringLiteral("暂无用户联系人") : QStringLiteral("暂无作者联系人"), .compact = true});
    }
    auto* group = new platform::ui::TileGroup;
    for (const auto& contact : contacts) {
        const auto& user = contact->contacted();
        auto* tile = new platform::ui::ListTile(account::userDisplayName(user));
        // Without a user, a profile or an image the avatar gets no URL.
        tile->setLeading(new app::shared_views::UserAvatar(
            user && user->userProfile() ? user->userProfile()->imageUrl() : std::nullopt, 40));
        if (users && isAuthor) tile->setTrailing(manageButton(page, contact));
        group->addCustomTile(tile);
    }
    return group;
}

}  // namespace

SocialContactsSkeleton::SocialContactsSkeleton(bool isAuthor, int pendingAccessCount, QWidget* parent)
    : Themed(parent) {
    setObjectName(QStringLiteral("social-contacts-skeleton"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget;
    auto* column = columnOf(holder);
    // For anyone else the group would be empty, since the placeholder leaves out the friends
    // entry.
    if (isAuthor) {
        column->addWidget(entryTiles(this, true, pendingAccessCount, false));
        column->addSpacing(12);
    }
    for (int i = 0; i < 6; ++i) {
        auto* tile = new platform::ui::ListTile;
        tile->setObjectName(QStringLiteral("social-contact-skeleton-tile-%1").arg(i));
        tile->setLeading(new SkeletonBar(24, 24, 12));
        tile->setTitleWidget(leftAlignedSkeleton(120, 14, 4));
        // Placeholder rows stand for no contact, so they don't react to input.
        tile->setEnabled(false);
        column->addWidget(tile);
    }
    column->addStretch(1);
    outer->addWidget(scrolling(holder));
}

SocialContactsTab::SocialContactsTab(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("social-contacts-tab"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // column_ has to exist by now, because the callback runs update(), which adds its content to
    // that layout.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void SocialContactsTab::show(QWidget* content) {
    if (content_) {
        content_->hide();
        // deleteLater() waits for the event loop, so old content is not destroyed in the middle of
        // one of its own signals. Hiding it first takes it out of view and out of the layout's
        // space at once.
        content_->deleteLater();
    }
    content_ = content;
    column_->addWidget(content_);
    content_->show();
}

void SocialContactsTab::update() {
    // All three are watched before the first return, so a change in any of them counts whichever
    // view is on screen.
    const auto contacts = watcher_->watch(social::socializesProvider);
    const auto userState = watcher_->watch(account::userStateProvider);
    const auto requests = watcher_->watch(social::requestProvider);
    const auto* user = userState.valueOrNull();
    // Two null checks: valueOrNull() gives a pointer to the value, and the value is itself a
    // pointer that may be null.
    const bool isAuthor = user && *user && (*user)->authorId().has_value();
    // Stays 0 until the requests have a value, so no badge appears before then.
    const int pending = requests.hasValue() ? social::pendingAccessCount(requests.value()) : 0;

    // An error during a reload falls through to the skeleton instead.
    if (contacts.hasError() && !contacts.isLoading()) {
        show(new app::shared_views::AsyncErrorView(contacts.error(), contacts.stackTrace()));
        return;
    }
    // The `loaded` test covers the state after Socializes::clear(): it has a value, but its empty
    // list doesn't mean that the user has no contacts.
    if (!contacts.hasValue() || contacts.isLoading() || !contacts.value().loaded) {
        show(new SocialContactsSkeleton(isAuthor, pending));
        return;
    }
    std::vector<models::Ptr<models::Contact>> users;
    std::vector<models::Ptr<models::Contact>> authors;
    for (const auto& contact : contacts.value().contacts) {
        // Entries without a user are dropped here, which the sections below rely on. The rest keep
        // their order within each group; having an author id decides the group.
        if (!contact || !contact->contacted()) continue;
        (contact->contacted()->authorId() ? authors : users).push_back(contact);
    }
    auto* holder = new QWidget;
    auto* column = columnOf(holder);
    column->addWidget(entryTiles(this, isAuthor, pending, true));
    column->addSpacing(12);
    auto* accordion = new platform::ui::Accordion;
    accordion->setObjectName(QStringLiteral("social-contacts-accordion"));
    accordion->addSection(QStringLiteral("用户"), contactSection(this, users, true, isAuthor));
    accordion->addSection(QStringLiteral("作者"), contactSection(this, authors, false, isAuthor));
    // The accordion is new each time, so the sections the user had open are restored from
    // openSections_. This comes before the connect, so restoring them doesn't trigger the handler
    // that records changes.
    accordion->setOpenSections(openSections_);
    connect(accordion, &platform::ui::Accordion::openSectionsChanged, this,
            [this, accordion] { openSections_ = accordion->openSections(); });
    column->addWidget(accordion);
    column->addStretch(1);
    show(scrolling(holder));
}

}  // namespace community
