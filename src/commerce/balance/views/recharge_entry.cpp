/*
 * Turns a feature's shortage of balance into one of two modals, picked by the user state, and
 * reports a three-way result. Both show functions end in openRechargeOrUnsupportedDialog: one
 * finds the container from the widget, the other reads the user state from a container it is
 * given. That state is read once, before a dialog opens.
 */
#include "commerce/balance/views/recharge_entry.h"

#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/views/recharge_dialog.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"

#include <QPointer>

namespace commerce::balance {

platform::ui::Dialog* buildReaderPaymentUnsupportedDialog() {
    auto* dialog = platform::ui::noticeDialog(QStringLiteral("暂不支持"),
                                              QStringLiteral("目前暂不开放读者应用内付费功能，仅作者可付费并购买服务"));
    dialog->setObjectName(QStringLiteral("reader_payment_unsupported_dialog"));
    return dialog;
}

QCoro::Task<RechargeResult> openRechargeOrUnsupportedDialog(QWidget* context,
                                                            platform::state::AsyncValue<account::UserValue> userState,
                                                            RechargeRequest request) {
    const QPointer<QWidget> view(context);
    if (userHasAuthorRole(userState)) {
        auto* container = app::dialogs::ProviderScope::containerOf(context);
        // Thrown inside a coroutine, so it reaches whoever awaits the task.
        // showRechargeDialogIfAuthor makes the same lookup first and ends with none instead.
        if (!container) throw platform::StateError(QStringLiteral("the recharge dialog needs a state container"));
        const QVariant result = co_await app::dialogs::showAppDialog(
            [container, request] { return new RechargeDialog(*container, request); }, context);
        // Closing without a result must stay apart from false: toBool() on an invalid QVariant
        // also gives false, which would report an unconfirmed order. So invalid gives none, and
        // QVariant(false) gives false.
        if (!result.isValid()) co_return std::nullopt;
        co_return result.toBool();
    }
    // An author whose user record has not arrived must not read that
    // readers cannot pay.
    if (userState.isLoading() || !view) co_return std::nullopt;
    (void)co_await app::dialogs::showAppDialog([] { return buildReaderPaymentUnsupportedDialog(); }, context);
    co_return std::nullopt;
}

QCoro::Task<RechargeResult> showRechargeDialogIfAuthor(QWidget* context, std::optional<std::int64_t> currentBalance,
                                                       std::optional<QString> reasonText,
                                                       std::optional<std::int64_t> requiredAmount, bool commercialOnly) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    if (!container) co_return std::nullopt;
    // Designated initializers must follow the member order of RechargeRequest.
    co_return co_await showRechargeDialogForCurrentUser(context, *container,
                                                        {.requiredAmount = requiredAmount,
                                                         .currentBalance = currentBalance,
                                                         .commercialOnly = commercialOnly,
                                                         .reasonText = std::move(reasonText)});
}

QCoro::Task<RechargeResult> showRechargeDialogForCurrentUser(QWidget* context, platform::state::Container& container,
                                                             RechargeRequest request) {
    // The container passed in serves only to read the user state; an author's dialog gets the one
    // found from context.
    co_return co_await openRechargeOrUnsupportedDialog(context, container.read(account::userStateProvider),
                                                       std::move(request));
}

}  // namespace commerce::balance
