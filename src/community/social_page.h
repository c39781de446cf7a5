#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

class QStackedWidget;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class TabBar;
}  // namespace platform::ui

namespace community {

// The signed-in home's third tab: "消息" (the notifications) and "联系人"
// (the contacts), under a header with the account menu, and over both a
// round button that opens the add-contact sheet.
class SocialPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SocialPage(platform::state::Container& container, QWidget* parent = nullptr);

    void showTab(int index);
    [[nodiscard]] int currentTab() const;
    [[nodiscard]] platform::ui::Button* addButton() const { return add_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openAddContact();

    platform::state::Container& container_;
    platform::ui::TabBar* tabs_;
    QStackedWidget* pages_;
    platform::ui::Button* add_;
};

}  // namespace community
