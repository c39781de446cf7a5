/*
 * Defines the provider that asks the server for the user's invite bind status and turns every
 * failure into null.
 */
#include "commerce/invites/invite_bind_status.h"

#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/rpc/auth_session_manager.h"

namespace commerce::invites {

const platform::state::FutureProvider<models::Ptr<models::InviteBindStatusResult>> inviteBindStatusProvider{
    QStringLiteral("inviteBindStatusProvider"),
    [](platform::state::Ref& ref) -> QCoro::Task<models::Ptr<models::InviteBindStatusResult>> {
        auto* client = ref.watch(app::state::clientProvider);
        if (!client || !client->authSessionManager().isSignedIn()) co_return models::Ptr<models::InviteBindStatusResult>();
        try {
            // Awaited inside the try, so a failure during the call is caught as well. Readers then
            // get an ordinary null, which the "me" page takes as unable to bind.
            co_return co_await client->user().getInviteBindStatus();
        } catch (...) {
            co_return models::Ptr<models::InviteBindStatusResult>();
        }
    },
    app::state::catalogueOptions("inviteBindStatusProvider")};

}  // namespace commerce::invites
