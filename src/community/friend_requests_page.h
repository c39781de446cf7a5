#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <set>

class QVBoxLayout;

namespace app::dialogs {
class WidgetPageContext;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace community {

class FriendRequestsSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit FriendRequestsSkeleton(QWidget* parent = nullptr);
};

// The route "/friend-requests": the user's friend requests in the state's
// order; a received one can be accepted ("同意"), a message shows in full
// after "展开".
class FriendRequestsPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit FriendRequestsPage(platform::state::Container& container, QWidget* parent = nullptr);
    ~FriendRequestsPage() override;

private:
    void update();
    void show(QWidget* content);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    std::shared_ptr<app::dialogs::WidgetPageContext> page_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    // The rows expanded when they were last built, to fade only a row that turned.
    std::optional<std::set<int>> shownExpanded_;
};

}  // namespace community
