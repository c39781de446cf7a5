/*
 * Shows the drafts library and the published list as two tabs and keeps the open one in step with
 * the route. A click goes through select() to syncRoute(), which rewrites the location; a route
 * change comes back through setInitialTab(). Both stop when nothing differs, so the two directions
 * do not chase each other. The published body is read once, in the constructor, so it must be
 * registered before that.
 */
#include "library/pages/author_home_tabs.h"

#include "app/shared_views/shared_view_factories.h"
#include "library/pages/spectrum_library_page.h"
#include "platform/router/location.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/tab_bar.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace library::pages {

namespace {
const QString kAuthorTab = QStringLiteral("authorTab");
const QString kPublished = QStringLiteral("published");

// A function-local static exists from its first use, whatever the order of registration.
PublishedTabBody& publishedBodySlot() {
    static PublishedTabBody body;
    return body;
}
}  // namespace

void registerPublishedTabBody(PublishedTabBody body) { publishedBodySlot() = std::move(body); }
const PublishedTabBody& publishedTabBody() { return publishedBodySlot(); }

QString locationForAuthorTab(const QString& location, int tab) {
    auto parsed = platform::router::Location::parse(location);
    auto values = parsed.values;
    if (tab == 1) {
        // Returns the text untouched rather than rebuilt, so syncRoute() sees no difference and
        // does not navigate.
        if (values.value(kAuthorTab) == kPublished) return location;
        values.set(kAuthorTab, kPublished);
    } else {
        if (values.value(kAuthorTab) != kPublished) return location;
        values.remove(kAuthorTab);
    }
    return platform::router::buildLocation(parsed.path, values);
}

AuthorHomeTabs::AuthorHomeTabs(platform::state::Container& container, int initialTab, QWidget* parent)
    : Themed(parent), container_(container), initialTab_(std::clamp(initialTab, 0, 1)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new platform::ui::TabBar({{QStringLiteral("未发布"), {}, {}}, {QStringLiteral("已发布"), {}, {}}},
                                     platform::ui::TabBarForm::top);
    tabs_->tabButton(1)->setObjectName(QStringLiteral("author_tab_published"));
    column->addWidget(tabs_);
    pages_ = new QStackedLayout;
    column->addLayout(pages_, 1);
    pages_->addWidget(new SpectrumLibraryPage(container));
    pages_->addWidget(app::shared_views::pageOrComingSoon(publishedTabBody(), container, QStringLiteral("已发布"),
                                                          "publishedTabBody"));
    connect(tabs_, &platform::ui::TabBar::tabActivated, this, [this](int tab) { select(tab, true); });
    // The route already names this tab, so it is not written back.
    select(initialTab_, false);
}

void AuthorHomeTabs::setInitialTab(int initialTab) {
    initialTab = std::clamp(initialTab, 0, 1);
    // Compares with the last value from the route, not with the open tab. Opened at 0 and clicked
    // to 1, a repeated 0 is ignored and the clicked tab stays.
    if (initialTab == initialTab_) return;
    initialTab_ = initialTab;
    if (currentTab() != initialTab) select(initialTab, true);
}

void AuthorHomeTabs::jumpToDraftsTab() { select(0, true); }

int AuthorHomeTabs::currentTab() const { return tabs_->currentIndex(); }

void AuthorHomeTabs::select(int tab, bool sync) {
    // Bar and stack hold separate indexes and must change together.
    tabs_->setCurrentIndex(tab);
    pages_->setCurrentIndex(tab);
    if (sync) syncRoute(tab);
}

void AuthorHomeTabs::syncRoute(int tab) {
    auto* router = platform::router::PageHost::routerOf(this);
    // Outside a routed page the tabs still switch, just without a route to update.
    if (router == nullptr) return;
    const QString current = router->currentLocation();
    const QString next = locationForAuthorTab(current, tab);
    if (next != current) router->go(next);
}

}  // namespace library::pages
