#pragma once

#include <qcoro/qcorotask.h>

namespace platform::rpc {
class AuthSessionManager;
}

namespace account {

// Ends this device's session on the server and clears the local session in
// every case. True when the server confirmed, false otherwise; never fails.
[[nodiscard]] QCoro::Task<bool> signOutThisDevice(platform::rpc::AuthSessionManager& sessionManager);

}  // namespace account
