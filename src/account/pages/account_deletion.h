#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace platform::state {
class Container;
}

namespace app::dialogs {
class PageContext;
}

namespace account::pages {

// The long press of the deletion dialog: deletes the account on the server,
// ends the session on this device only (no sign-out call follows), closes
// the dialog, says "账户已销毁", opens the SMS sign-in step and renews the
// application's state. A refusal shows the server's message, any other
// failure "操作失败，请稍后重试"; the account and the session stay as they
// were when the failure happened.
QCoro::Task<> deleteAccountConfirmed(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page,
                                     std::shared_ptr<app::dialogs::PageContext> dialog);

}  // namespace account::pages
