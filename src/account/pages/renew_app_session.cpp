/*
 * Resets the root container before renewing the app key; with a null notifier only the reset
 * happens.
 */
#include "account/pages/renew_app_session.h"

#include "app/root/app_key_provider.h"
#include "app/state/root_container_holder.h"

namespace account::pages {

void renewAppSession(const std::shared_ptr<app::root::AppKeyNotifier>& appKey) {
    app::state::resetRootContainer();
    if (appKey) appKey->renew();
}

}  // namespace account::pages
