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

// "退出登录" of the sign-out dialog: ends this device's session (the local
// one in every case), opens the SMS sign-in step, closes the dialog and the
// sheet, and renews the application's state.
QCoro::Task<> signOutFromMePage(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> dialog);

}  // namespace account::pages
