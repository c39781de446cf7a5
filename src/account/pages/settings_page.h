/*
 * Declares a page whose parts are set up in the constructor and then handed out through read-only
 * accessors.
 */
#pragma once

#include "platform/ui/page_scaffold.h"

namespace platform::state {
class Container;
}

namespace account::pages {

class AccountSettingsSection;
class AppearanceSection;
class UpdateCheckTile;

// "/settings", "设置中心": the account, the appearance and the update check.
class SettingsPage : public platform::ui::PageScaffold {
    Q_OBJECT

public:
    explicit SettingsPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] AccountSettingsSection* accountSection() const { return account_; }
    [[nodiscard]] AppearanceSection* appearanceSection() const { return appearance_; }
    [[nodiscard]] UpdateCheckTile* updateTile() const { return update_; }

private:
    // These pointers do not own the sections; the widget tree does, so they hold only as long as
    // the page's content does.
    AccountSettingsSection* account_;
    AppearanceSection* appearance_;
    UpdateCheckTile* update_;
};

}  // namespace account::pages
