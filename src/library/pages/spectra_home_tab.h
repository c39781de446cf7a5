#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class PageHeader;
}

namespace library::pages {

class AuthorHomeTabs;

// The second tab of the signed-in home: for an author in the author's view
// the two author tabs, else the reader's spectra under "我的题谱". The
// header carries the account menu and, for an author, the role switch.
class SpectraHomeTab : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // `initialAuthorTab`: 1 when the location asks for the published tab.
    SpectraHomeTab(platform::state::Container& container, int initialAuthorTab, QWidget* parent = nullptr);

    [[nodiscard]] AuthorHomeTabs* authorTabs() const { return authorTabs_; }

private:
    void update();
    void rebuild(bool hasAuthorRole, bool authorView);

    platform::state::Container& container_;
    int initialAuthorTab_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* shown_ = nullptr;
    AuthorHomeTabs* authorTabs_ = nullptr;
    std::optional<std::pair<bool, bool>> shownFor_;
};

}  // namespace library::pages
