#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class ListTile;
}

namespace account::pages {

// "当前版本 …" / "检查更新": the running version, and on a press the
// manual update check against the version gate's verdict.
class UpdateCheckTile : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit UpdateCheckTile(platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::ListTile* tile() const { return tile_; }

private:
    void refresh();
    void check();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    platform::ui::ListTile* tile_;
    QWidget* placeholder_;
};

}  // namespace account::pages
