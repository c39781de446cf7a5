#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace commerce::balance {

// The invite-code binding dialog, which the invitations' library fills.
// Without it the recharge dialog never shows its invite hint.
using InviteCodeBindDialog = std::function<QCoro::Task<>(QWidget* context)>;
void registerInviteCodeBindDialog(InviteCodeBindDialog dialog);
[[nodiscard]] const InviteCodeBindDialog& inviteCodeBindDialog();

}  // namespace commerce::balance
