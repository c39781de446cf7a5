/*
 * Keeps the one program-wide binding in a function-local static; callers get their own shared_ptr,
 * so replacing it does not destroy one in use.
 */
#include "app/server/saved_accounts_binding.h"

namespace app::server {

namespace {

std::shared_ptr<SavedAccountsBinding>& registered() {
    static std::shared_ptr<SavedAccountsBinding> binding;
    return binding;
}

}  // namespace

void registerSavedAccountsBinding(std::shared_ptr<SavedAccountsBinding> binding) {
    registered() = std::move(binding);
}

std::shared_ptr<SavedAccountsBinding> savedAccountsBinding() { return registered(); }

}  // namespace app::server
