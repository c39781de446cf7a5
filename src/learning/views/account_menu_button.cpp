/*
 * Opens the account sheet, either from the person button or for another caller of
 * openAccountMenu(). A click cannot wait for a coroutine, so the button starts it detached.
 */
#include "learning/views/account_menu_button.h"

#include "account/pages/me_page.h"
#include "app/version/app_version_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/icons.h"

#include <QPointer>

namespace learning::views {

QCoro::Task<> openAccountMenu(QWidget* caller, platform::state::Container& container) {
    // Reading a future provider starts its build; the value is not waited for.
    static_cast<void>(container.read(app::version::appVersionProvider));
    co_await account::pages::showMePage(caller, container);
}

AccountMenuButton::AccountMenuButton(platform::state::Container& container, QWidget* parent)
    : Button(QString(), platform::ui::ButtonVariant::ghost, parent) {
    setObjectName(QStringLiteral("account-menu-button"));
    setSize(platform::ui::ButtonSize::icon);
    setLeadingIcon(platform::ui::icons::person);
    setIconPixelSize(22);
    setAccessibleName(QStringLiteral("我的"));
    // The lambda refers to the container itself, which must therefore outlive the button. Passing
    // `this` as the context ends the connection together with the button.
    connect(this, &QAbstractButton::clicked, this, [this, &container] {
        platform::async::startDetached(openAccountMenu(this, container), QStringLiteral("account menu"));
    });
}

}  // namespace learning::views
