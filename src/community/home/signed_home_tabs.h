#pragma once

#include "platform/router/location.h"
#include "platform/ui/themed.h"
#include "protocol/uuid.h"

#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TabBar;
}
namespace app::dialogs {
class PageContext;
}

namespace community::home {

// The page of "/" for a signed-in user: the selected tab's page above the
// tab bar ("数据界面", "题谱", "社交"). A failing user state, or a user who
// has chosen no role yet, gets a centred spinner instead.
class SignedHomeTabs : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SignedHomeTabs(platform::state::Container& container, platform::router::Location location,
                   QWidget* parent = nullptr);
    ~SignedHomeTabs() override;

    [[nodiscard]] platform::ui::TabBar* tabBar() const { return tabBar_; }
    [[nodiscard]] QWidget* currentPage() const { return page_; }
    [[nodiscard]] int shownTab() const { return shownTab_; }

private:
    void update();
    void showTab(int index);
    void showSpinner();
    void dropPage();
    void handlePublishedLink(bool userHasValue, bool isAuthorUser, int selected, bool authorView);
    void finishPublishedLink();
    void noticeUserChange(const std::optional<protocol::Uuid>& userId, bool hasUser);
    void subscribeHooks();
    void showUnreadDot(int count);

    platform::state::Container& container_;
    platform::router::Location location_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    platform::ui::TabBar* tabBar_;
    QWidget* page_ = nullptr;
    int shownTab_ = -1;
    // The published-spectra link: the location handled last and whether a
    // handling waits for the frame.
    std::optional<QString> lastHandledLocation_;
    bool linkPending_ = false;
    // The user the page saw last, for the manifesto's trigger.
    bool built_ = false;
    std::optional<protocol::Uuid> lastUserId_;
    // What the community's hooks started; they end with the home.
    std::unique_ptr<app::dialogs::PageContext> pageContext_;
    std::shared_ptr<void> unreadSubscription_;
    std::shared_ptr<void> contactEvents_;
};

}  // namespace community::home
