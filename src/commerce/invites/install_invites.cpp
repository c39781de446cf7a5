#include "commerce/invites/install_invites.h"

#include "account/pages/me_page_services.h"
#include "commerce/balance/views/invite_code_bind_slot.h"
#include "commerce/invites/invite_bind_status.h"
#include "commerce/invites/invite_code_bind_dialog.h"
#include "platform/state/container.h"

namespace commerce::invites {

void installInvites() {
    commerce::balance::registerInviteCodeBindDialog(showInviteCodeBindDialog);
    account::pages::registerMePageInviteServices(
        [](platform::state::Container& container) -> QCoro::Task<bool> {
            // Asked anew each time the page asks (when it opens, which is the
            // account menu's refresh, and after the binding dialog closes).
            container.invalidate(inviteBindStatusProvider);
            const auto status = co_await container.read(inviteBindStatusProvider.future());
            co_return status && status->canBind();
        },
        showInviteCodeBindDialog);
}

}  // namespace commerce::invites
