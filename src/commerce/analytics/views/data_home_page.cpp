/*
 * Shows the data tab of the home, as either the author's dashboard or the reader's grid of
 * learning spectra. Both pages here follow the same cycle: a ProviderWatcher is given update() as
 * its callback, and update() watches its providers and swaps in a newly built child widget. The
 * role switch does not rebuild anything itself; it writes isAuthorProvider, which DataHomePage
 * watches, and the change comes back through update(). Old children are hidden at once and deleted
 * later, since an update can start inside one of their own events.
 */
#include "commerce/analytics/views/data_home_page.h"

#include "account/pages/user_type_providers.h"
#include "account/user_state.h"
#include "app/shared_views/role_view_switch.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/analytics/views/author_data_page.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "content/format/plain_text.h"
#include "learning/views/account_menu_button.h"
#include "learning/views/spectrum_card.h"
#include "learning/views/spectrum_cover_url.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace commerce::analytics::views {

StudentDataPage::StudentDataPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // An empty placeholder, because update() removes and hides body_ without a null check.
    body_ = new QWidget;
    column_->addWidget(body_);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // A separate step after the assignment, because update() reads watcher_, column_ and body_;
    // all three must be set before it runs.
    watcher_->refresh();
}

void StudentDataPage::update() {
    const auto accesses = watcher_->watch(studentDataAccessesProvider);
    QWidget* next = nullptr;
    const auto* loaded = accesses.valueOrNull();
    // A value is shown only once loading has ended, so a reload brings back the skeleton even if
    // older data is at hand. A settled value also wins over an error, which is looked at only when
    // there is no value.
    if (loaded && !accesses.isLoading()) {
        if (loaded->empty()) {
            next = new QWidget;
            auto* centre = new QVBoxLayout(next);
            centre->addWidget(new app::shared_views::EmptyStateView({.title = QStringLiteral("暂无学习题谱"), .compact = true}),
                              0, Qt::AlignCenter);
        } else {
            auto* scroll = new platform::ui::ScrollArea;
            auto* grid = new QWidget;
            auto* cells = new QGridLayout(grid);
            cells->setContentsMargins(16, 16, 16, 16);
            cells->setSpacing(8);
            cells->setColumnStretch(0, 1);
            cells->setColumnStretch(1, 1);
            // The card callbacks hold a guarded pointer, which turns null when the page is
            // destroyed, and their own copy of the path, so they rely on nothing local to this
            // function.
            QPointer<StudentDataPage> self(this);
            int index = 0;
            for (const auto& learning : *loaded) {
                // A learning spectrum without its spectrum takes no room.
                if (!learning->spectrum() || !learning->id()) continue;
                const auto& spectrum = *learning->spectrum();
                const QString path = QStringLiteral("/data/student/") + QString::number(*learning->id());
                auto* card = spectrumCardOf(container_, spectrum, [self, path] {
                    if (self) pushRoute(self, path);
                });
                // The index counts placed cards, not entries, so skipped entries leave no gap.
                // Index 3 lands in row 1, column 1.
                cells->addWidget(card, index / 2, index % 2, Qt::AlignTop);
                ++index;
            }
            // An empty row past the last card takes the spare height and keeps the cards at the
            // top. With 3 cards the rows used are 0 and 1, and the stretch goes to row 2.
            cells->setRowStretch(index / 2 + 1, 1);
            scroll->setWidget(grid);
            next = scroll;
        }
    } else if (accesses.hasError() && !accesses.isLoading()) {
        next = errorBody(accesses.error(), accesses.stackTrace());
    } else {
        next = new app::shared_views::SpectrumGridSkeleton(QMargins(16, 16, 16, 16));
    }
    // Taking a widget out of a layout does not delete it or change its parent, so it is also
    // hidden and scheduled for deletion. body_ then points at the new widget, ready for the next
    // swap.
    column_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
    body_ = next;
    column_->addWidget(body_, 1);
}

DataHomePage::DataHomePage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void DataHomePage::update() {
    const auto user = watcher_->watch(account::userStateProvider);
    const auto* record = user.valueOrNull();
    // Three things can be absent: the loaded value, the record it points to and the author id. Any
    // of them missing makes the user a reader.
    const bool isAuthor = record != nullptr && *record && (*record)->authorId().has_value();
    // The short circuit means the stored view choice is neither watched nor obeyed for a user who
    // is not an author.
    const bool authorView = isAuthor && watcher_->watch(account::pages::isAuthorProvider);
    // Updates that change neither flag keep the current page and whatever state its widgets hold.
    // shownFor_ starts empty, so the first call builds. Going from (true, false) to (true, true)
    // rebuilds.
    if (shownFor_ == std::pair(isAuthor, authorView)) return;
    shownFor_ = std::pair(isAuthor, authorView);
    // The switch that asked for this may still be in its click: the old
    // page goes after the event.
    if (page_ != nullptr) {
        // Hidden widgets take no room in a layout, so the old page can stay in column_ until it is
        // deleted.
        page_->hide();
        page_->deleteLater();
    }
    // The old switch goes away with the old page; clearing the pointer keeps hasRoleSwitch() right
    // when the new page has none.
    roleSwitch_ = nullptr;
    page_ = new QWidget;
    auto* column = bareColumn(page_, 0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("数据界面"));
    header->addLeading(new learning::views::AccountMenuButton(container_));
    if (isAuthor) {
        auto* toggle = new app::shared_views::RoleViewSwitch(authorView, [this](bool on) {
            container_.read(account::pages::isAuthorProvider.notifier())->set(on);
        });
        roleSwitch_ = toggle;
        header->addTrailing(toggle);
    }
    column->addWidget(header);
    if (authorView) column->addWidget(new AuthorDataPage(container_), 1);
    else column->addWidget(new StudentDataPage(container_), 1);
    // authorView is part of the compared pair, so shown_ cannot fall behind when the function
    // returns early.
    shown_ = authorView;
    column_->addWidget(page_);
}

}  // namespace commerce::analytics::views
