#pragma once

#include "platform/ui/themed.h"

#include "platform/state/subscription.h"

#include <QWidget>

#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class ListTile;
}  // namespace platform::ui

namespace account::pages {

// The account part of the settings page, following the user state: the
// picture, the name (renamed through its dialog), the e-mail, and "销毁账户".
class AccountSettingsSection : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AccountSettingsSection(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::ListTile* nameTile() const { return nameTile_; }
    [[nodiscard]] platform::ui::ListTile* emailTile() const { return emailTile_; }
    [[nodiscard]] platform::ui::Button* deleteButton() const { return delete_; }

private:
    void refresh();
    void clear();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    // The account state the rename starts from lives while the section shows.
    std::optional<platform::state::Subscription> keepAccount_;
    QWidget* content_ = nullptr;
    platform::ui::ListTile* nameTile_ = nullptr;
    platform::ui::ListTile* emailTile_ = nullptr;
    platform::ui::Button* delete_ = nullptr;
};

}  // namespace account::pages
