#include "account/install_account_core.h"

#include "account/account_sign_in_status.h"
#include "account/agreement_consent_store.h"
#include "account/saved_phone_accounts.h"
#include "app/crash/agreement_consent.h"
#include "app/router/sign_in_status.h"
#include "app/server/saved_accounts_binding.h"
#include "app/server/server_client.h"
#include "app/state/root_container_holder.h"

namespace account {

namespace {

// The cache guard's view of the saved accounts. It is registered before the
// client exists, so it finds the client's secure store at each call.
class RunSavedAccountsBinding final : public app::server::SavedAccountsBinding {
public:
    QCoro::Task<bool> bindMostRecentToAuthUser(QString authUserId) override {
        const auto accounts = savedPhoneAccounts();
        if (!accounts) co_return false;
        co_return co_await accounts->bindMostRecentToAuthUser(std::move(authUserId));
    }
    QCoro::Task<> forgetMostRecentPassword() override {
        const auto accounts = savedPhoneAccounts();
        if (accounts) co_await accounts->forgetMostRecentPassword();
    }
};

}  // namespace

void installAccountCore() {
    app::router::registerSignInStatus(std::make_shared<AccountSignInStatus>());
    app::crash::setAgreementConsentStore(&AgreementConsentStore::instance());
    app::server::registerSavedAccountsBinding(std::make_shared<RunSavedAccountsBinding>());
}

std::shared_ptr<SavedPhoneAccounts> savedPhoneAccounts() {
    auto* holder = app::state::registeredRootContainerHolder();
    if (!holder) return nullptr;
    auto* store = holder->client().session().store.get();
    if (!store) return nullptr;
    return std::make_shared<SavedPhoneAccounts>(*store);
}

}  // namespace account
