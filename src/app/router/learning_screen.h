#pragma once

#include "platform/router/route_state.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QStackedLayout;

namespace platform::router {
class Router;
}

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace app::router {

// The screen of "/learning/:accessId". The learning page reads its access id
// from routeLearningAccessIdProvider, so this screen copies the route's id
// there after the current frame, shows a loading page until the provider
// holds it, and then shows the learning page (from the screen registry, or
// the not-found page while none is registered).
class LearningScreen : public QWidget {
    Q_OBJECT

public:
    LearningScreen(platform::state::Container& container, platform::router::Router& router,
                   platform::router::RouteState state, std::int64_t accessId, QWidget* parent = nullptr);
    ~LearningScreen() override;

    [[nodiscard]] std::int64_t accessId() const { return accessId_; }
    // The router showing this screen for another id: a pending copy for the
    // old id is dropped, and the next build schedules one for the new id.
    void setAccessId(std::int64_t accessId);

    [[nodiscard]] bool showsLearningPage() const;
    [[nodiscard]] std::optional<std::int64_t> pendingAccessId() const { return pendingAccessId_; }

private:
    void updateFromState();
    void copyAfterFrame(std::int64_t id);
    void showLearningPage();
    void showLoadingPage();

    platform::state::Container& container_;
    QPointer<platform::router::Router> router_;
    platform::router::RouteState state_;
    std::int64_t accessId_;
    std::optional<std::int64_t> pendingAccessId_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QPointer<QWidget> learningPage_;
};

}  // namespace app::router
