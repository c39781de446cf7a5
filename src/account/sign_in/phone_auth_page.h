#pragma once

#include "app/router/auth_locations.h"
#include "platform/router/location.h"
#include "platform/state/subscription.h"

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}

namespace account::sign_in {

class CrossFade;

// Chooses, for a signed-in session whose user record is missing, between
// the pending screen and the step; re-requests the record once after a
// failed load and once after an empty answer.
class PhoneAuthStepSwitcher : public QWidget {
    Q_OBJECT

public:
    PhoneAuthStepSwitcher(platform::state::Container& container, app::router::PhoneFlowScreen step,
                          QWidget* parent = nullptr);

    [[nodiscard]] bool refreshing() const { return refreshing_; }
    [[nodiscard]] bool retriedAfterError() const { return retriedAfterError_; }
    [[nodiscard]] bool retriedAfterEmpty() const { return retriedAfterEmpty_; }
    [[nodiscard]] CrossFade* content() const { return fade_; }

private:
    [[nodiscard]] bool wouldRequestAgain() const;
    void react();
    void updateContent();

    platform::state::Container& container_;
    app::router::PhoneFlowScreen step_;
    bool refreshing_ = false;
    bool retriedAfterError_ = false;
    bool retriedAfterEmpty_ = false;
    CrossFade* fade_;
    platform::state::ProviderWatcher* watcher_;
    platform::state::Subscription userListener_;
};

// The page of "/phone-auth": the step of its location, or the checking
// screen while a signed-in session's phone binding has no answer.
class PhoneAuthPage : public QWidget {
    Q_OBJECT

public:
    PhoneAuthPage(platform::state::Container& container, const platform::router::Location& location,
                  QWidget* parent = nullptr);

    [[nodiscard]] app::router::PhoneFlowScreen step() const { return step_; }
    [[nodiscard]] CrossFade* content() const { return fade_; }

private:
    void updateContent();

    platform::state::Container& container_;
    app::router::PhoneFlowScreen step_;
    CrossFade* fade_;
    platform::state::ProviderWatcher* watcher_;
};

// The step screen of `step`.
[[nodiscard]] QWidget* buildStepScreen(platform::state::Container& container, app::router::PhoneFlowScreen step);

}  // namespace account::sign_in
