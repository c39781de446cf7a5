#pragma once

#include <memory>

namespace account {

class SavedPhoneAccounts;

// Registers the account core's implementations of what the shell declares,
// once, before start-up builds the client and the root view: the sign-in
// status the redirect reads, the consent test of the crash upload, and the
// saved accounts the cache guard binds and forgets.
void installAccountCore();

// The saved phone accounts over the secure store of the run's client (the
// client of the registered root container holder); nullptr before there is
// one.
[[nodiscard]] std::shared_ptr<SavedPhoneAccounts> savedPhoneAccounts();

}  // namespace account
