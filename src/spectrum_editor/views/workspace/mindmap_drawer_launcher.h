#pragma once

#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace editor {
class DrawerBusyFlag;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace workspace {

class MindmapDrawerHandle;

// The handle at the panel's left edge that opens the drawer of quick
// actions with the values of the moment: what may be previewed, presented,
// drafted and published, and why publishing is refused. While the drawer is
// open the handle is gone ("mindmap-drawer-hidden"); it comes back sliding
// in from −0.15 of its width over 180 ms.
class MindmapDrawerLauncher : public QWidget {
    Q_OBJECT

public:
    explicit MindmapDrawerLauncher(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] MindmapDrawerHandle* handle() const { return handle_; }
    [[nodiscard]] bool isDrawerOpen() const;
    [[nodiscard]] QSize sizeHint() const override;

private:
    void open();
    void busyChanged(bool busy);

    platform::state::ProviderWatcher* watcher_;
    editor::DrawerBusyFlag* busy_;
    MindmapDrawerHandle* handle_;
    QGraphicsOpacityEffect* fade_;
    platform::ui::Animation switch_;
    bool incoming_ = true;
};

}  // namespace workspace
