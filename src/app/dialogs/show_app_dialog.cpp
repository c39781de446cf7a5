#include "app/dialogs/show_app_dialog.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"

#include <QPointer>

#include <exception>

namespace app::dialogs {

namespace {

// Pops the scope pushed for the dialog, unless the container went away: a
// replaced container takes its scope state with it.
void restoreScopeAfterDialog(const QPointer<ProviderScope>& scope) {
    if (!scope) return;
    auto& container = scope->container();
    if (container.isDisposed()) return;
    try {
        container.read(activeScopeProvider.notifier())->popScope();
    } catch (const platform::StateError&) {
        if (!container.isDisposed()) throw;
    }
}

}  // namespace

QCoro::Task<QVariant> showAppDialog(platform::ui::ModalBuilder builder, QWidget* context, bool barrierDismissible) {
    platform::ui::ModalOptions options;
    options.barrierDismissible = barrierDismissible;
    options.placement = platform::ui::ModalPlacement::centre;
    return showAppModal(std::move(builder), context, options);
}

QCoro::Task<QVariant> showAppModal(platform::ui::ModalBuilder builder, QWidget* context,
                                   platform::ui::ModalOptions options) {
    const QPointer<ProviderScope> scope = ProviderScope::of(context);
    if (!scope)
        throw platform::StateError(QStringLiteral("showAppDialog: no state container above the given view."));
    // Held while the dialog is open, so the pushed scope outlives the event.
    auto keep = scope->container().listen(activeScopeProvider, [](const ActiveScopeState&) {});
    scope->container().read(activeScopeProvider.notifier())->pushDialogScope();

    QVariant value;
    std::exception_ptr failure;
    try {
        value = co_await platform::ui::showModal(context, std::move(builder), options);
    } catch (...) {
        failure = std::current_exception();
    }
    restoreScopeAfterDialog(scope);
    keep.close();
    if (failure) std::rethrow_exception(failure);
    co_return value;
}

}  // namespace app::dialogs
