/*
 * Connects the balance code to the parts of the program that use it, by handing them objects and
 * callbacks they call later. Nothing is loaded or shown by the registrations' own bodies here:
 * balances are read and dialogs opened when a page or the editor asks. The callbacks find their
 * state container through the argument they are given, not through a global. Toasts are the
 * exception, since they have no page, and so look for a visible window themselves.
 */
#include "commerce/balance/views/install_balance.h"

#include "account/pages/me_page_services.h"
#include "app/dialogs/page_context.h"
#include "app/dialogs/provider_scope.h"
#include "app/router/router_kept_providers.h"
#include "app/router/screen_registry.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/payment_toasts.h"
#include "commerce/balance/recharge_recovery_controller.h"
#include "commerce/balance/views/balance_transaction_export_page.h"
#include "commerce/balance/views/balance_transaction_page.h"
#include "commerce/balance/views/recharge_entry.h"
#include "platform/state/container.h"
#include "platform/ui/text_toast_host.h"
#include "spectrum_editor/session/services/session_interfaces.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace commerce::balance {

namespace {

class BalanceRechargeOffer final : public editor::RechargeOffer {
public:
    QCoro::Task<std::optional<bool>> showRechargeDialogIfAuthor(std::shared_ptr<app::dialogs::PageContext> page,
                                                               std::optional<std::int64_t> balance, QString reason,
                                                               std::int64_t requiredPoints) override {
        // No value means that no dialog was opened, because the page is missing, hidden or has no
        // view to open it over.
        if (!page || !page->isShown() || !page->view()) co_return std::nullopt;
        // The qualified name is needed: the bare one would find this method and not the free
        // function.
        co_return co_await commerce::balance::showRechargeDialogIfAuthor(page->view(), balance, reason, requiredPoints);
    }
};

// The root's text toasts: the one host the application window holds.
platform::ui::TextToastHost* visibleApplicationHost() {
    // Hidden windows are passed over, so before the main window shows this gives null and the
    // caller tries again.
    for (auto* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (auto* host = window->findChild<platform::ui::TextToastHost*>()) return host;
    }
    return nullptr;
}

// The recovery's first poll runs when the router is built, which can be
// before the window shows: a note found then waits for the window (a few
// seconds at most) instead of being lost.
void showOnApplicationHost(const QString& text) {
    // With 50 pauses of 200 ms there are up to 51 looks over about 10 seconds; after that the text
    // is dropped.
    constexpr int kTries = 50;
    constexpr int kPauseMs = 200;
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [text, weak = std::weak_ptr(attempt)](int left) {
        if (auto* host = visibleApplicationHost()) return host->showText(text);
        // The function holds itself weakly, as a strong pointer inside it would be a cycle that is
        // never freed. Between tries the timer's lambda holds the strong one, so the last try lets
        // it go.
        const auto again = weak.lock();
        if (left <= 0 || !again) return;
        QTimer::singleShot(kPauseMs, qApp, [again, left] { (*again)(left - 1); });
    };
    (*attempt)(kTries);
}

}  // namespace

void installBalance() {
    editor::registerRechargeOffer(std::make_shared<BalanceRechargeOffer>());
    account::pages::registerMePageBalanceServices(
        [](platform::state::Container& container) -> QCoro::Task<std::optional<account::pages::AuthorBalanceView>> {
            const auto balance = co_await container.read(authorBalanceProvider.future());
            // An unknown balance is passed on as no value, not as zeros.
            if (!balance) co_return std::nullopt;
            co_return account::pages::AuthorBalanceView{QString::number(balance->balance()),
                                                        QString::number(balance->commercialBalance()),
                                                        QString::number(balance->promotionalBalance())};
        },
        [](QWidget* context) -> QCoro::Task<bool> {
            auto* container = app::dialogs::ProviderScope::containerOf(context);
            if (!container) co_return false;
            const auto result = co_await showRechargeDialogForCurrentUser(context, *container);
            // The balance shown is out of date only after a paid recharge. A result of false and
            // no result at all both leave it alone and are reported as false.
            if (result == true) container->invalidate(authorBalanceProvider);
            co_return result == true;
        });
    app::router::registerScreen(app::router::screens::balanceTransactions,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new BalanceTransactionPage(context.container);
                                });
    app::router::registerScreen(app::router::screens::balanceTransactionExport,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new BalanceTransactionExportPage(context.container);
                                });
    (void)app::router::keepProviderAliveWithRouter(rechargeRecoveryControllerProvider);
    setApplicationToast(showOnApplicationHost);
}

}  // namespace commerce::balance
