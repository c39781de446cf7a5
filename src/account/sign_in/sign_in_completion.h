#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Ref;
}

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

// Completes an SMS sign-in that needs no password: the grant goes to the
// session manager, the method is remembered, the pending setup is dropped,
// and a page still shown moves on. A failure of the call or of storing the
// session reaches the caller.
QCoro::Task<> finishSmsLogin(app::dialogs::PageContext& page, const platform::state::Ref& ref, QString loginToken, QString phone);

// Asks the gate again for the new user, then, while the page is shown, goes
// where nextLocationAfterAuth leads; stays while an answer is still missing
// (the page then shows the status screens and the redirect moves on).
QCoro::Task<> navigateAfterSignIn(app::dialogs::PageContext& page, const platform::state::Ref& ref);

// The second half of the above, once the gate has answered: goes where
// nextLocationAfterAuth leads while the page and the caller's state live.
void goToNextLocation(app::dialogs::PageContext& page, const platform::state::Ref& ref);

}  // namespace account::sign_in
