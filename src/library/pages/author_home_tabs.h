#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class TabBar;
}

namespace library::pages {

// The body of the "已发布" tab, registered by the publishing part; without it
// the tab says that its function comes later.
using PublishedTabBody = std::function<QWidget*(platform::state::Container& container)>;
void registerPublishedTabBody(PublishedTabBody body);
[[nodiscard]] const PublishedTabBody& publishedTabBody();

// The location with the "authorTab" parameter set for the published tab
// (index 1) or removed for the drafts tab; every other parameter stays.
[[nodiscard]] QString locationForAuthorTab(const QString& location, int tab);

// The author's view of the spectra tab: "未发布" (0, the drafts library) and
// "已发布" (1). The open tab is mirrored in the route's "authorTab" query.
class AuthorHomeTabs : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    AuthorHomeTabs(platform::state::Container& container, int initialTab, QWidget* parent = nullptr);

    // The route changed: move to its tab when that differs (clamped to 0..1).
    void setInitialTab(int initialTab);
    void jumpToDraftsTab();
    [[nodiscard]] int currentTab() const;

private:
    void select(int tab, bool syncRoute);
    void syncRoute(int tab);

    platform::state::Container& container_;
    platform::ui::TabBar* tabs_;
    QStackedLayout* pages_;
    int initialTab_;
};

}  // namespace library::pages
