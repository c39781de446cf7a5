#pragma once

#include "app/root/app_key_provider.h"
#include "platform/state/subscription.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace app::state {
class RootContainerHolder;
}
namespace platform::state {
class Container;
class Subscription;
}  // namespace platform::state
namespace app::dialogs {
class ProviderScope;
}

namespace app::root {

class AppRoot;

// The root window. It places the holder's current state container around
// AppRoot, and builds both anew whenever the holder gets a new container or
// the container's app key changes, so nothing of one signed-in user survives
// into the next. It also drives the frame scheduler: after each frame it runs
// the post-frame callbacks, and a queued callback asks it for a frame.
class RootScope : public QWidget {
    Q_OBJECT

public:
    explicit RootScope(app::state::RootContainerHolder& holder, QWidget* parent = nullptr);
    ~RootScope() override;

    [[nodiscard]] AppRoot* appRoot() const { return appRoot_; }
    [[nodiscard]] app::dialogs::ProviderScope* providerScope() const { return scope_; }
    [[nodiscard]] int rebuildCount() const { return rebuilds_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(platform::state::Container& container);

    app::state::RootContainerHolder& holder_;
    platform::state::Subscription listenerId_;
    app::dialogs::ProviderScope* scope_ = nullptr;
    AppRoot* appRoot_ = nullptr;
    std::unique_ptr<platform::state::Subscription> appKeySubscription_;
    int rebuilds_ = 0;
};

// Registers RootScope as start-up's root view and the update-required screen
// in the screen registry, and loads Qt's Chinese standard texts.
void installRootView();

}  // namespace app::root
