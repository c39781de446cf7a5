/*
 * Builds two screens for an unsettled account status and the sign-out path they share. Both get
 * their content from buildStatus, which shows either a spinner or a message with retry and
 * sign-out buttons; the choice is fixed at construction, so another state needs a new screen.
 * Retry refreshes the auth gate on one screen and invalidates the user state on the other.
 * Sign-out goes from the button to a confirmation dialog and then to signOutAndGoToLogin, with
 * guarded pointers for widgets that may be destroyed during a wait.
 */
#include "account/sign_in/account_status_screens.h"

#include "account/auth_gate.h"
#include "app/dialogs/page_context.h"
#include "account/sign_out_this_device.h"
#include "account/user_state.h"
#include "app/dialogs/pop_captured_route.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/router/auth_locations.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace account::sign_in {

namespace {

// The centred column both screens show; gives the two buttons when not busy.
std::pair<platform::ui::Button*, platform::ui::Button*> buildStatus(QWidget* screen, bool busy, const QString& busyText,
                                                                    const QString& failedText) {
    auto* layout = new QVBoxLayout(screen);
    // This stretch and its equal at the end of either branch keep the content vertically centred.
    layout->addStretch(1);
    if (busy) {
        layout->addWidget(new platform::ui::ProgressSpinner, 0, Qt::AlignCenter);
        auto* text = new platform::ui::Label(busyText, platform::ui::TextRole::bodyMedium,
                                             platform::ui::ColorRole::mutedForeground);
        layout->addWidget(text, 0, Qt::AlignCenter);
        layout->addStretch(1);
        // The null pair doubles as the busy signal: the constructors test the first pointer and
        // connect nothing.
        return {nullptr, nullptr};
    }
    layout->addWidget(new platform::ui::Label(failedText), 0, Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* retry = new platform::ui::Button(QStringLiteral("重试"));
    auto* signOut = new platform::ui::Button(QStringLiteral("退出登录"), platform::ui::ButtonVariant::secondary);
    row->addWidget(retry);
    row->addWidget(signOut);
    row->addStretch(1);
    // Adding the row to the screen's layout is what makes both buttons children of the screen;
    // until then they have no parent.
    layout->addLayout(row);
    layout->addStretch(1);
    return {retry, signOut};
}

// A click handler cannot await, so the dialog's task is started detached, with a name to identify
// it.
void openSignOut(QWidget* screen, platform::state::Container& container) {
    platform::async::startDetached(showSignOutDialog(screen, container), QStringLiteral("showSignOutDialog"));
}

}  // namespace

AccountStatusCheckingScreen::AccountStatusCheckingScreen(platform::state::Container& container, bool checking,
                                                         QWidget* parent)
    : QWidget(parent) {
    std::tie(retry_, signOut_) = buildStatus(this, checking, QStringLiteral("正在校验账号状态…"),
                                             QStringLiteral("暂时无法确认账号状态，请检查网络后重试"));
    // Both buttons are null or both are set, so testing one is enough before connecting either.
    if (!retry_) return;
    // The container is captured by reference and must outlive the screen. The connection itself
    // ends with the screen, its context object.
    connect(retry_, &QAbstractButton::clicked, this, [&container] {
        platform::async::startDetached(container.read(authGateProvider.notifier())->forceRefresh(),
                                       QStringLiteral("AuthGate.forceRefresh"));
    });
    connect(signOut_, &QAbstractButton::clicked, this, [this, &container] { openSignOut(this, container); });
}

AccountStatusPendingScreen::AccountStatusPendingScreen(platform::state::Container& container, bool busy,
                                                       QWidget* parent)
    : QWidget(parent) {
    std::tie(retry_, signOut_) = buildStatus(this, busy, QStringLiteral("账号状态待确认，请稍候…"),
                                             QStringLiteral("账号状态待确认，请检查网络后重试"));
    if (!retry_) return;
    // Invalidating discards the provider's current value, so the user state is computed anew; no
    // task has to be started here.
    connect(retry_, &QAbstractButton::clicked, this, [&container] { container.invalidate(userStateProvider); });
    connect(signOut_, &QAbstractButton::clicked, this, [this, &container] { openSignOut(this, container); });
}

QCoro::Task<> showSignOutDialog(QWidget* page, platform::state::Container& container) {
    // The page may be destroyed while the dialog is open; the guard then turns null instead of
    // dangling in the confirm handler.
    const QPointer<QWidget> guard(page);
    co_await app::dialogs::showAppDialog(
        [guard, &container] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("退出登录"), QStringLiteral("确定要退出当前账号吗？"));
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::secondary);
            auto* confirm = new platform::ui::Button(QStringLiteral("退出登录"), platform::ui::ButtonVariant::destructive);
            confirm->setLeadingIcon(QStringLiteral("logout"));
            // Confirm is added as a plain action, unlike cancel: the dialog stays open while the
            // sign-out runs, and signOutAndGoToLogin closes it afterwards.
            QObject::connect(confirm, &QAbstractButton::clicked, confirm, [confirm, guard, &container] {
                // The button stands in for the dialog it sits in: once it is destroyed, the
                // guarded pointer made from it turns null.
                platform::async::startDetached(signOutAndGoToLogin(confirm, guard, container),
                                               QStringLiteral("signOutAndGoToLogin"));
            });
            dialog->addAction(confirm);
            return dialog;
        },
        page);
}

QCoro::Task<> signOutAndGoToLogin(QPointer<QWidget> dialog, QPointer<QWidget> page,
                                  platform::state::Container& container) {
    // Read before the wait: the sign-out replaces the root container.
    auto* client = container.read(app::state::clientProvider);
    // Nothing after this wait may use the container reference, because the container it names may
    // have been replaced.
    co_await signOutThisDevice(client->authSessionManager());
    // The dialog can be closed during the wait. The device is signed out all the same, but no
    // route is popped and no navigation follows.
    if (!dialog) co_return;
    // The dialog's route goes first, so that the navigation below starts from the page and not
    // from beneath an open dialog.
    app::dialogs::popCapturedRoute(dialog)();
    app::dialogs::WidgetPageContext(page).go(app::router::smsSignInLocation());
}

}  // namespace account::sign_in
