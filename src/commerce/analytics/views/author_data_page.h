#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class PullToRefresh;
class TabBar;
}  // namespace platform::ui

class QVBoxLayout;

namespace commerce::analytics::views {

// The author's dashboard: the summary tiles over three tabs (reader access,
// consumption, reader data), each showing its own loading and failure, in a
// column that a pull (or F5) refreshes.
class AuthorDataPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AuthorDataPage(platform::state::Container& container, QWidget* parent = nullptr);

    void selectTab(int index);
    [[nodiscard]] int currentTab() const { return tab_; }
    [[nodiscard]] QWidget* summary() const { return summary_; }
    [[nodiscard]] QWidget* tabBody() const { return body_; }
    [[nodiscard]] platform::ui::PullToRefresh* refresher() const { return refresher_; }

private:
    void update();
    void replace(QWidget*& slot, QWidget* next, int position);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::PullToRefresh* refresher_;
    platform::ui::TabBar* tabs_;
    QVBoxLayout* column_;
    QWidget* summary_ = nullptr;
    QWidget* body_ = nullptr;
    int tab_ = 0;
};

}  // namespace commerce::analytics::views
