#pragma once

#include "account/user_state.h"
#include "commerce/balance/views/recharge_request.h"
#include "platform/state/async_value.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Dialog;
}

// The one road by which a feature that runs short of balance offers a
// recharge: the recharge dialog for an author, the reader dialog for
// anyone else. The entries themselves never toast.
namespace commerce::balance {

// The dialog for an author; for another user whose state has loaded, the
// reader dialog (result none); nothing while the state is still loading
// or the view is gone.
QCoro::Task<RechargeResult> openRechargeOrUnsupportedDialog(QWidget* context,
                                                            platform::state::AsyncValue<account::UserValue> userState,
                                                            RechargeRequest request);

// Reads the user state through the container of the view itself.
QCoro::Task<RechargeResult> showRechargeDialogIfAuthor(QWidget* context, std::optional<std::int64_t> currentBalance,
                                                       std::optional<QString> reasonText,
                                                       std::optional<std::int64_t> requiredAmount,
                                                       bool commercialOnly = false);

// For callers that hold the container.
QCoro::Task<RechargeResult> showRechargeDialogForCurrentUser(QWidget* context, platform::state::Container& container,
                                                             RechargeRequest request = {});

// "暂不支持" with one "知道了".
[[nodiscard]] platform::ui::Dialog* buildReaderPaymentUnsupportedDialog();

}  // namespace commerce::balance
