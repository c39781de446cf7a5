#pragma once

#include "platform/state/subscription.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace app::state {
class RootContainerHolder;
}

namespace app::startup {

// Makes the window that start-up attaches as the root view. The navigation
// layer registers its root scope here; until then a bare window stands in.
using RootViewFactory = std::function<std::unique_ptr<QWidget>(app::state::RootContainerHolder&)>;
void setRootViewFactory(RootViewFactory factory);
[[nodiscard]] bool hasRootViewFactory();
[[nodiscard]] std::unique_ptr<QWidget> makeRootView(app::state::RootContainerHolder& holder);

// The stand-in root view: a titled window that runs the post-frame callbacks
// after each paint and rebuilds its content whenever the holder gets a new
// container.
class BareRootWindow : public QWidget {
public:
    explicit BareRootWindow(app::state::RootContainerHolder& holder);
    ~BareRootWindow() override;

    [[nodiscard]] int rebuildCount() const { return rebuilds_; }

protected:
    void paintEvent(class QPaintEvent* event) override;

private:
    void rebuild();

    app::state::RootContainerHolder& holder_;
    platform::state::Subscription listenerId_;
    int rebuilds_ = 0;
    QWidget* content_ = nullptr;
};

}  // namespace app::startup
