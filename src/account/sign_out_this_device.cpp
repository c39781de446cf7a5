#include "account/sign_out_this_device.h"

#include "platform/rpc/auth_session_manager.h"

namespace account {

QCoro::Task<bool> signOutThisDevice(platform::rpc::AuthSessionManager& sessionManager) {
    // The session manager's own device sign-out: the server call, then the
    // local sign-out whatever the server said (the session in memory goes
    // even when the keyring refuses to forget its copy), then the failure.
    try {
        co_await sessionManager.signOutDevice();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

}  // namespace account
