#include "account/sign_out_this_device.h"

#include "platform/core/failure.h"
#include "platform/rpc/auth_session_manager.h"

#include <QDebug>

namespace account {

QCoro::Task<bool> signOutThisDevice(platform::rpc::AuthSessionManager& sessionManager) {
    // The session manager's own device sign-out: the server call, then the
    // local sign-out whatever the server said, then the server's failure.
    try {
        co_await sessionManager.signOutDevice();
        co_return true;
    } catch (...) {
    }
    if (sessionManager.isSignedIn()) {
        // The local sign-out itself failed (the keyring refused to forget
        // the record); the session must still end in memory.
        try {
            co_await sessionManager.updateSignedInUser(nullptr);
        } catch (...) {
            qDebug().noquote() << QStringLiteral("[signOutThisDevice] failed to clear local auth: ") +
                                      platform::describeException(std::current_exception());
        }
    }
    co_return false;
}

}  // namespace account
