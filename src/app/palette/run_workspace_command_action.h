#pragma once

#include "app/palette/command_palette_items.h"

#include <QPointer>
#include <QWidget>

namespace platform::state {
class Container;
}

namespace app::palette {

// Answers a command's key combination: runs the command, without waiting for
// it, unless the view sits on a route covered by another one or one of the
// application's dialogs is open.
class RunWorkspaceCommandAction {
public:
    RunWorkspaceCommandAction(platform::state::Container& container, QPointer<QWidget> view)
        : container_(&container), view_(std::move(view)) {}

    // True when the command was started.
    bool invoke(const RunWorkspaceCommandIntent& intent) const;

private:
    platform::state::Container* container_;
    QPointer<QWidget> view_;
};

// Whether `view` belongs to a routed page that is not the top one of its
// page host (a page covered by another).
[[nodiscard]] bool isOnCoveredRoute(const QWidget* view);

}  // namespace app::palette
