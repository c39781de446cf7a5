#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <set>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace community {

// The placeholder of the contacts while they load: an author's two entry
// tiles (without "新的朋友") and six skeleton rows, 96 px free below.
class SocialContactsSkeleton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SocialContactsSkeleton(bool isAuthor, int pendingAccessCount, QWidget* parent = nullptr);
};

// The "联系人" tab: the entry tiles (an author's "邀请返利" and "访问申请"
// with its pending count, everyone's "新的朋友"), then the contacts in two
// sections, "用户" and "作者", both closed at first. An author manages a
// user contact's reader access from its row.
class SocialContactsTab : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SocialContactsTab(platform::state::Container& container, QWidget* parent = nullptr);

private:
    void update();
    void show(QWidget* content);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    std::set<int> openSections_;
};

}  // namespace community
