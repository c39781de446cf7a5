#pragma once

#include "app/dialogs/single_child_widget.h"

namespace platform::state {
class Container;
}

namespace app::version {
class ResumeWatcher;
}

namespace app::shell {

// Shows its child unchanged and starts the version gate's refresh, without
// waiting for it, each time the application returns to the foreground.
class AppResumeWatcher : public app::dialogs::SingleChildWidget {
    Q_OBJECT

public:
    AppResumeWatcher(platform::state::Container& container, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] app::version::ResumeWatcher* lifecycle() const { return watcher_; }

private:
    app::version::ResumeWatcher* watcher_;
};

}  // namespace app::shell
