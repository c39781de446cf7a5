#include "account/install_account_core.h"

#include "account/account_sign_in_status.h"
#include "account/agreement_consent_store.h"
#include "account/saved_phone_accounts.h"
#include "app/crash/agreement_consent.h"
#include "app/router/sign_in_status.h"
#include "app/server/saved_accounts_binding.h"
#include "app/server/server_client.h"

namespace account {

namespace {
std::shared_ptr<SavedPhoneAccounts>& installedAccounts() {
    static std::shared_ptr<SavedPhoneAccounts> accounts;
    return accounts;
}
}  // namespace

void installAccountCore(app::server::ServerClient& client) {
    app::router::registerSignInStatus(std::make_shared<AccountSignInStatus>());
    app::crash::setAgreementConsentStore(&AgreementConsentStore::instance());
    installedAccounts() = std::make_shared<SavedPhoneAccounts>(*client.session().store);
    app::server::registerSavedAccountsBinding(installedAccounts());
}

std::shared_ptr<SavedPhoneAccounts> savedPhoneAccounts() { return installedAccounts(); }

}  // namespace account
