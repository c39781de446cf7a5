#pragma once

#include "platform/ui/list_tile.h"

#include <functional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace admin {

// The me page's way into the console ("管理员工作台"): shown only while the
// held admin status says operator; pressing it closes the sheet and goes to
// "/admin". The console's own gate still asks the server.
class AdminMeEntry : public platform::ui::ListTile {
    Q_OBJECT

public:
    AdminMeEntry(platform::state::Container& container, std::function<void(const QString&)> closeSheetAndGo,
                 QWidget* parent = nullptr);

private:
    platform::state::ProviderWatcher* watcher_ = nullptr;
};

}  // namespace admin
