/*
 * Chooses what the phone sign-in page shows from the session, the auth gate and the user state.
 * PhoneAuthPage shows either the status check or a PhoneAuthStepSwitcher, which in turn shows
 * either the pending screen or the screen of the current step. The switcher also asks for the user
 * state again after an error or an empty result, once for each. Both widgets recompute their
 * content from watched providers and hand it to a CrossFade under a string key.
 */
#include "account/sign_in/phone_auth_page.h"

#include "account/auth_gate.h"
#include "account/auth_navigation.h"
#include "account/sign_in/account_status_screens.h"
#include "account/sign_in/cross_fade.h"
#include "account/sign_in/password_login_screen.h"
#include "account/sign_in/password_reset_screen.h"
#include "account/sign_in/sms_login_screen.h"
#include "account/user_state.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/provider_watcher.h"

#include <QPointer>
#include <QVBoxLayout>

namespace account::sign_in {

using app::router::PhoneFlowScreen;

namespace {

// The session is read, not watched, so its value is sampled anew whenever a caller runs.
bool isSignedIn(platform::state::Container& container) {
    return container.read(app::state::clientProvider)->authSessionManager().isSignedIn();
}

// The reset and setup steps keep their own screens whatever the account status is, so a status
// change does not replace a form being filled in.
bool takesStatusScreens(PhoneFlowScreen step) {
    return step == PhoneFlowScreen::smsLogin || step == PhoneFlowScreen::passwordLogin;
}

QVBoxLayout* fill(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

QWidget* buildStepScreen(platform::state::Container& container, PhoneFlowScreen step) {
    switch (step) {
    case PhoneFlowScreen::smsLogin: return new SmsLoginScreen(container);
    case PhoneFlowScreen::passwordLogin: return new PasswordLoginScreen(container);
    case PhoneFlowScreen::passwordReset: return new PasswordResetScreen(container);
    case PhoneFlowScreen::passwordSetup: return new PasswordSetupScreen(container);
    }
    // Reached only by a value outside the four enumerators; the switch has no default, which lets
    // compilers warn about a new one.
    return new SmsLoginScreen(container);
}

PhoneAuthStepSwitcher::PhoneAuthStepSwitcher(platform::state::Container& container, PhoneFlowScreen step,
                                             QWidget* parent)
    : QWidget(parent), container_(container), step_(step), fade_(new CrossFade) {
    fill(this)->addWidget(fade_);
    // Predicts whether the first react() will ask again. The first content is then already the
    // busy variant, instead of showing the idle one for a frame.
    refreshing_ = wouldRequestAgain();
    const QPointer<PhoneAuthStepSwitcher> guard(this);
    platform::async::addPostFrameCallback([guard] {
        if (guard) guard->react();
    });
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateContent(); });
    watcher_->refresh();
    // The reaction follows every change of the user state, after the change
    // has been published.
    userListener_ = container.listen(userStateProvider, [guard](const auto&) {
        platform::async::scheduleMicrotask([guard] {
            if (guard) guard->react();
        });
    });
}

// Applies the same conditions as react() without changing anything, so the two have to be changed
// together.
bool PhoneAuthStepSwitcher::wouldRequestAgain() const {
    if (!isSignedIn(container_) || container_.read(authGateProvider).phoneBound != true) return false;
    const auto user = container_.read(userStateProvider);
    if (app::router::userHasAnyRole(user) || user.isLoading()) return false;
    if (user.hasError()) return !retriedAfterError_;
    return user.hasValue() && !user.value() && !retriedAfterEmpty_;
}

// Error and empty result have separate flags. After an error, a retry that returns an empty user
// still earns a second retry, but another empty result ends in the last branch and the pending
// screen turns idle. While the state is loading, refreshing_ stays as it is.
void PhoneAuthStepSwitcher::react() {
    if (!isSignedIn(container_) || container_.read(authGateProvider).phoneBound != true) return;
    const auto user = container_.read(userStateProvider);
    if (app::router::userHasAnyRole(user)) {
        refreshing_ = false;
    } else if (!user.isLoading()) {
        if (user.hasError() && !retriedAfterError_) {
            // The flags are set before the invalidation, so an update that it brings about already
            // sees the busy state.
            retriedAfterError_ = refreshing_ = true;
            container_.invalidate(userStateProvider);
        } else if (!user.hasError() && user.hasValue() && !user.value() && !retriedAfterEmpty_) {
            retriedAfterEmpty_ = refreshing_ = true;
            container_.invalidate(userStateProvider);
        } else {
            refreshing_ = false;
        }
    }
    // refreshing_ is a plain member that no watcher follows, so its change has to be shown by an
    // explicit call.
    updateContent();
}

void PhoneAuthStepSwitcher::updateContent() {
    // Both providers are watched before the condition is formed, because its short-circuit could
    // otherwise skip one and miss later changes.
    const auto user = watcher_->watch(userStateProvider);
    const auto gate = watcher_->watch(authGateProvider);
    const bool pending = isSignedIn(container_) && gate.phoneBound == true && !app::router::userHasAnyRole(user) &&
                         takesStatusScreens(step_);
    if (pending) {
        const bool busy = refreshing_ || user.isLoading();
        // The key differs with the busy flag because the screen receives that flag only through
        // its constructor.
        fade_->show(busy ? QStringLiteral("pending:busy") : QStringLiteral("pending"),
                    [this, busy] { return new AccountStatusPendingScreen(container_, busy); });
    } else {
        fade_->show(QStringLiteral("step"), [this] { return buildStepScreen(container_, step_); });
    }
}

PhoneAuthPage::PhoneAuthPage(platform::state::Container& container, const platform::router::Location& location,
                             QWidget* parent)
    : QWidget(parent), container_(container), step_(phoneFlowScreenOf(location)), fade_(new CrossFade) {
    fill(this)->addWidget(fade_);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateContent(); });
    watcher_->refresh();
}

void PhoneAuthPage::updateContent() {
    const auto gate = watcher_->watch(authGateProvider);
    // With the reset or setup step this is false from the start, so the switcher appears without
    // waiting for the gate.
    const bool checking = isSignedIn(container_) && !gate.phoneBound && takesStatusScreens(step_);
    if (checking) {
        fade_->show(gate.checking ? QStringLiteral("checking:busy") : QStringLiteral("checking"),
                    [this, busy = gate.checking] { return new AccountStatusCheckingScreen(container_, busy); });
    } else {
        // The step stays fixed for the switcher's content here; user state changes are handled
        // inside it, as this page watches only the gate.
        fade_->show(QStringLiteral("switcher"), [this] { return new PhoneAuthStepSwitcher(container_, step_); });
    }
}

}  // namespace account::sign_in
