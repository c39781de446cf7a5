#pragma once

#include "app/router/screen_registry.h"
#include "platform/state/subscription.h"

#include <vector>

namespace platform::state {
class Container;
}

namespace editor {

// The editing session of one open editor route. The workspace page makes
// it from the route's arguments: it sets the route inputs and keeps the
// session's providers alive; destroying it closes the route, which disposes
// the load and so releases the edit lock. While it lives, quitting the
// program first saves what is unsaved and releases the lock.
class EditorSessionScope {
public:
    EditorSessionScope(platform::state::Container& container, const app::router::MindmapEditArguments& arguments);
    ~EditorSessionScope();
    EditorSessionScope(const EditorSessionScope&) = delete;
    EditorSessionScope& operator=(const EditorSessionScope&) = delete;

private:
    std::vector<platform::state::Subscription> kept_;
    int quitGuard_ = 0;
};

}  // namespace editor
