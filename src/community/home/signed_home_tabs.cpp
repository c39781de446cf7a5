/*
 * Shows one of three tab pages above a bottom tab bar, or a spinner without the bar until the user
 * is known. A tap only writes the page index provider; the watcher then runs update(), and
 * showTab() builds the page for that index and drops the old one. The same pass notices a new
 * user, for whom the manifesto is scheduled, and a location that asks for the published list,
 * whose provider changes wait until after the frame. The registered hooks feed the unread dot and
 * the contact events.
 */
#include "community/home/signed_home_tabs.h"

#include "account/pages/first_use_manifesto_schedule.h"
#include "account/pages/user_type_providers.h"
#include "account/user_state.h"
#include "app/shared_views/shared_view_factories.h"
#include "community/home/home_hooks.h"
#include "community/home/signed_home_page_index.h"
#include "app/dialogs/page_context.h"
#include "platform/ui/badge.h"
#include "library/pages/spectra_home_tab.h"
#include "platform/async/frame_scheduler.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/tab_bar.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace community::home {

namespace {

const QString kAuthorTab = QStringLiteral("authorTab");
const QString kPublished = QStringLiteral("published");

std::vector<platform::ui::TabBarItem> homeTabs() {
    return {
        {QStringLiteral("数据界面"), QStringLiteral("insights"), QStringLiteral("查看题谱数据与读者访问、进展统计。")},
        {QStringLiteral("题谱"), QStringLiteral("account_tree"), QStringLiteral("查看和编辑你的题谱，管理知识树与发布状态。")},
        {QStringLiteral("社交"), QStringLiteral("forum"),
         QStringLiteral("查看消息和联系人，管理好友请求、访问申请与读者访问。")},
    };
}

bool asksForPublished(const platform::router::Location& location) {
    return location.values.value(kAuthorTab) == kPublished;
}

}  // namespace

SignedHomeTabs::SignedHomeTabs(platform::state::Container& container, platform::router::Location location,
                               QWidget* parent)
    : Themed(parent), container_(container), location_(std::move(location)) {
    setObjectName(QStringLiteral("signed-home-tabs"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    tabBar_ = new platform::ui::TabBar(homeTabs(), platform::ui::TabBarForm::bottom);
    column_->addWidget(tabBar_);
    connect(tabBar_, &platform::ui::TabBar::tabActivated, this,
            [this](int index) { container_.read(signedHomePageIndexProvider.notifier())->set(index); });
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
    // Set only after the first refresh: noticeUserChange() then merely records a user already
    // there, and schedules the manifesto for one who arrives or changes later.
    built_ = true;
    subscribeHooks();
}

// The hooks' subscriptions end before the context they were given.
SignedHomeTabs::~SignedHomeTabs() {
    contactEvents_.reset();
    unreadSubscription_.reset();
}

void SignedHomeTabs::subscribeHooks() {
    const auto& hooks = homeHooks();
    if (hooks.unreadNotificationCount) {
        // The hook may hold this callback longer than the page lives; the QPointer turns a late
        // count into nothing.
        unreadSubscription_ = hooks.unreadNotificationCount(container_, [self = QPointer<SignedHomeTabs>(this)](int count) {
            if (self) self->showUnreadDot(count);
        });
    }
    if (hooks.subscribeContactEvents) {
        // The hook takes the context by reference, so it is made first and has to outlive the
        // subscription.
        pageContext_ = std::make_unique<app::dialogs::WidgetPageContext>(this);
        contactEvents_ = hooks.subscribeContactEvents(*pageContext_, container_);
    }
}

void SignedHomeTabs::showUnreadDot(int count) {
    constexpr int socialTab = 2;
    if (count <= 0) {
        tabBar_->setBadge(socialTab, nullptr);
        return;
    }
    // The dot shows no number, so a count going from 3 to 5 leaves the present one in place.
    if (tabBar_->badge(socialTab) != nullptr) return;
    auto* dot = new platform::ui::Badge(QString(), platform::ui::BadgeVariant::destructive);
    // A plain dot: no text and no padding, at its fixed size.
    dot->setStyle({.radius = 4, .padding = QMargins()});
    dot->setFixedSize(8, 8);
    dot->setObjectName(QStringLiteral("home-social-unread-dot"));
    tabBar_->setBadge(socialTab, dot);
}

void SignedHomeTabs::update() {
    const auto state = watcher_->watch(account::userStateProvider);
    const int selected = watcher_->watch(signedHomePageIndexProvider);
    const bool authorView = watcher_->watch(account::pages::isAuthorProvider);
    // `value` tells whether the user state has an answer at all, `user` whether that answer holds
    // a user.
    const auto* value = state.valueOrNull();
    const account::UserValue user = value != nullptr ? *value : nullptr;
    // This and the link come before the spinner's early return, so both also see the passes in
    // which no tab is shown.
    noticeUserChange(user ? user->id() : std::nullopt, user != nullptr);
    handlePublishedLink(value != nullptr, user && user->authorId().has_value(), selected, authorView);

    // A reload keeps the view of the value it has.
    if (value == nullptr || (user && !user->authorId() && !user->viewerId())) {
        // A user with neither an author id nor a viewer id waits here as well, while an answer
        // without a user goes on to the tabs.
        showSpinner();
        return;
    }
    showTab(selected);
}

void SignedHomeTabs::showTab(int index) {
    // The provider accepts any number: 7 becomes 2 and -1 becomes 0. A -1 must not get through, as
    // it marks the spinner in shownTab_.
    index = std::clamp(index, 0, 2);
    tabBar_->setVisible(true);
    tabBar_->setCurrentIndex(index);
    // A pass caused by something else, such as new user data, keeps the page and what it holds.
    if (shownTab_ == index && page_ != nullptr) return;
    dropPage();
    shownTab_ = index;
    auto& factories = app::shared_views::sharedViewFactories();
    switch (index) {
    case dataTab:
        page_ = app::shared_views::pageOrComingSoon(factories.homeDataTab, container_, QStringLiteral("数据界面"),
                                                    "homeDataTab");
        break;
    case spectraTab:
        page_ = new library::pages::SpectraHomeTab(container_, asksForPublished(location_) ? 1 : 0);
        break;
    default:
        page_ = app::shared_views::pageOrComingSoon(factories.homeSocialTab, container_, QStringLiteral("社交"),
                                                    "homeSocialTab");
        break;
    }
    // Index 0 puts the page above the bar, and the stretch gives it the height the bar leaves.
    column_->insertWidget(0, page_, 1);
}

void SignedHomeTabs::dropPage() {
    // A control of the old page may be what changed the tab, so the page
    // goes after the event.
    if (page_ == nullptr) return;
    // Once hidden, the old page takes no room in the column while it waits there for its deletion.
    page_->hide();
    page_->deleteLater();
    page_ = nullptr;
}

void SignedHomeTabs::showSpinner() {
    tabBar_->setVisible(false);
    // Repeated passes while the user loads keep the spinner that is already turning.
    if (shownTab_ == -1 && page_ != nullptr) return;
    dropPage();
    shownTab_ = -1;
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("signed-home-spinner"));
    auto* centre = new QVBoxLayout(page_);
    centre->addWidget(new platform::ui::ProgressSpinner, 0, Qt::AlignCenter);
    column_->insertWidget(0, page_, 1);
}

// Carries out a link to the published list once per location. With the social tab selected and an
// author in the reader's view, both are switched after the frame; if the user then picks another
// tab, lastHandledLocation_ keeps the link from pulling them back.
void SignedHomeTabs::handlePublishedLink(bool userHasValue, bool isAuthorUser, int selected, bool authorView) {
    if (!asksForPublished(location_)) {
        lastHandledLocation_.reset();
        linkPending_ = false;
        return;
    }
    const bool needsChange = selected != spectraTab || (isAuthorUser && !authorView);
    if (!userHasValue || !needsChange || lastHandledLocation_ == location_.toString() || linkPending_) {
        // Settled without a change: the location counts as handled.
        if (userHasValue && !needsChange) lastHandledLocation_ = location_.toString();
        return;
    }
    linkPending_ = true;
    // Writing now would change the watched providers while update() is still working with the
    // values it read. The page may be gone by the time the callback runs.
    platform::async::addPostFrameCallback([page = QPointer<SignedHomeTabs>(this)] {
        if (page) page->finishPublishedLink();
    });
}

void SignedHomeTabs::finishPublishedLink() {
    // The writes below rebuild this page at once; the flag stays set until
    // they are done, so those rebuilds do not queue the link a second time.
    struct ClearPending {
        bool& flag;
        // In a destructor, so the early return below clears the flag too.
        ~ClearPending() { flag = false; }
    } clearPending{linkPending_};
    if (!asksForPublished(location_)) return;
    // Read afresh, as the user and the selection may have changed since the link was queued.
    const auto state = container_.read(account::userStateProvider);
    const auto* value = state.valueOrNull();
    const bool isAuthorUser = value != nullptr && *value && (*value)->authorId().has_value();
    if (container_.read(signedHomePageIndexProvider) != spectraTab) {
        container_.read(signedHomePageIndexProvider.notifier())->set(spectraTab);
    }
    if (isAuthorUser && !container_.read(account::pages::isAuthorProvider)) {
        container_.read(account::pages::isAuthorProvider.notifier())->set(true);
    }
    // Handled only if both settings now read back as wanted; otherwise the location stays open and
    // a later pass can queue it again.
    if (value != nullptr && container_.read(signedHomePageIndexProvider) == spectraTab &&
        (!isAuthorUser || container_.read(account::pages::isAuthorProvider))) {
        lastHandledLocation_ = location_.toString();
    }
}

// A missing user clears the remembered id, so the same user signing in again counts as a change. A
// user without an id never does.
void SignedHomeTabs::noticeUserChange(const std::optional<protocol::Uuid>& userId, bool hasUser) {
    const bool changed = hasUser && userId.has_value() && userId != lastUserId_;
    lastUserId_ = hasUser ? userId : std::nullopt;
    if (!built_ || !changed) return;
    // Only the id was passed in, and the schedule needs the whole user.
    const auto state = container_.read(account::userStateProvider);
    if (const auto* value = state.valueOrNull(); value != nullptr && *value) {
        account::pages::scheduleFirstUseManifesto(this, **value);
    }
}

}  // namespace community::home
