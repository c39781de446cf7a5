/*
 * Shows either the author's tabs or the reader's spectra, and swaps the whole view when the answer
 * changes. The watcher calls update(), which reduces the signed-in user and the role flag to a
 * pair of booleans, and rebuild() runs only when that pair differs from the one on screen. The
 * role switch does not touch the view itself: it writes the provider, and the change comes back
 * through the watcher.
 */
#include "library/pages/spectra_home_tab.h"

#include "account/pages/user_type_providers.h"
#include "account/user_state.h"
#include "app/shared_views/role_view_switch.h"
#include "app/shared_views/shared_view_factories.h"
#include "learning/views/account_menu_button.h"
#include "library/pages/author_home_tabs.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/page_scaffold.h"
#include "spectrum_editor/views/library/find_spectrum_button.h"

#include <QVBoxLayout>

namespace library::pages {

SpectraHomeTab::SpectraHomeTab(platform::state::Container& container, int initialAuthorTab, QWidget* parent)
    : Themed(parent), container_(container), initialAuthorTab_(initialAuthorTab) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The column is set up before this because update() can end in rebuild(), which adds the view
    // to it.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void SpectraHomeTab::update() {
    const auto user = watcher_->watch(account::userStateProvider);
    const auto* record = user.valueOrNull();
    // No value, an empty record and a record without an author id all give false, and the tests
    // run in that order so nothing null is dereferenced.
    const bool hasAuthorRole = record != nullptr && *record && (*record)->authorId().has_value();
    // The role flag is read only for an author. A reader whose flag happens to be on still gets
    // the pair (false, false) and so the reader's view.
    const bool authorView = hasAuthorRole && watcher_->watch(account::pages::isAuthorProvider);
    // The stored pair starts empty, so the first call builds a view even for (false, false). Later
    // user changes that leave both flags alone keep the current widgets and their state.
    if (shownFor_ == std::pair(hasAuthorRole, authorView)) return;
    shownFor_ = std::pair(hasAuthorRole, authorView);
    rebuild(hasAuthorRole, authorView);
}

void SpectraHomeTab::rebuild(bool hasAuthorRole, bool authorView) {
    // The switch that asked for this change may still be in its click, so
    // the old view goes after the event.
    if (shown_ != nullptr) {
        shown_->hide();
        shown_->deleteLater();
    }
    // The old tabs go with the old view, so the pointer is cleared at once. It stays null in the
    // reader's view, and callers of authorTabs() must allow for that.
    authorTabs_ = nullptr;
    shown_ = new QWidget;
    auto* column = new QVBoxLayout(shown_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new platform::ui::PageHeader(authorView ? QString() : QStringLiteral("我的题谱"));
    header->addLeading(new learning::views::AccountMenuButton(container_));
    if (!authorView) header->addTrailing(new spectrum_editor::views::library::FindSpectrumButton);
    if (hasAuthorRole) {
        // The switch depends on the role, not on the view, so an author in the reader's view can
        // still switch back.
        header->addTrailing(new app::shared_views::RoleViewSwitch(authorView, [this](bool on) {
            container_.read(account::pages::isAuthorProvider.notifier())->set(on);
            if (on) return;
            // Leaving the author's view drops the published tab from the address.
            if (auto* router = platform::router::PageHost::routerOf(this)) {
                const QString current = router->currentLocation();
                const QString next = locationForAuthorTab(current, 0);
                if (next != current) router->go(next);
            }
        }));
    }
    column->addWidget(header);
    if (authorView) {
        authorTabs_ = new AuthorHomeTabs(container_, initialAuthorTab_);
        column->addWidget(authorTabs_, 1);
    } else {
        column->addWidget(app::shared_views::pageOrComingSoon(app::shared_views::sharedViewFactories().readerSpectraView,
                                                              container_, QStringLiteral("我的题谱"),
                                                              "readerSpectraView"),
                          1);
    }
    column_->addWidget(shown_);
}

}  // namespace library::pages
