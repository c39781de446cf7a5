#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class Label;
}

namespace account::sign_in {

// Shown while the phone binding of a new session has no answer: progress
// while the gate checks, else retry and sign-out.
class AccountStatusCheckingScreen : public QWidget {
    Q_OBJECT

public:
    AccountStatusCheckingScreen(platform::state::Container& container, bool checking, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* retryButton() const { return retry_; }
    [[nodiscard]] platform::ui::Button* signOutButton() const { return signOut_; }

private:
    platform::ui::Button* retry_ = nullptr;
    platform::ui::Button* signOut_ = nullptr;
};

// Shown while the user record of a bound session is missing.
class AccountStatusPendingScreen : public QWidget {
    Q_OBJECT

public:
    AccountStatusPendingScreen(platform::state::Container& container, bool busy, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* retryButton() const { return retry_; }
    [[nodiscard]] platform::ui::Button* signOutButton() const { return signOut_; }

private:
    platform::ui::Button* retry_ = nullptr;
    platform::ui::Button* signOut_ = nullptr;
};

// "退出登录" / "确定要退出当前账号吗？" over `page`.
QCoro::Task<> showSignOutDialog(QWidget* page, platform::state::Container& container);

// Signs this device out (never fails) and, while the dialog is shown,
// closes it and opens the SMS step on the page's router.
QCoro::Task<> signOutAndGoToLogin(QPointer<QWidget> dialog, QPointer<QWidget> page,
                                  platform::state::Container& container);

}  // namespace account::sign_in
