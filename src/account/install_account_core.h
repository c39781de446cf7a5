#pragma once

#include <memory>

namespace app::server {
class ServerClient;
}

namespace account {

class SavedPhoneAccounts;

// Registers the account core's implementations of what the shell declares,
// once at start-up, after the client is made and before the root view: the
// sign-in status the redirect reads, the consent test of the crash upload,
// and the saved accounts the cache guard binds and forgets (over the
// client's secure store, which must outlive it).
void installAccountCore(app::server::ServerClient& client);

// The saved accounts installAccountCore made; nullptr before.
[[nodiscard]] std::shared_ptr<SavedPhoneAccounts> savedPhoneAccounts();

}  // namespace account
