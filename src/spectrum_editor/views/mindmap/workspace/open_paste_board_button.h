#pragma once

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
}

namespace workspace {

// "打开暂存库": the staging icon; a press opens the staging-library dialog
// (with its guide the first time), one dialog at a time.
class OpenPasteBoardButton : public QWidget {
    Q_OBJECT

public:
    explicit OpenPasteBoardButton(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* button() const { return button_; }

private:
    platform::state::ProviderWatcher* watcher_;
    platform::ui::Button* button_;
    bool opening_ = false;
};

}  // namespace workspace
