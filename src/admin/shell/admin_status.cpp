/*
 * Defines the provider through which the console's gate and the me page's entry share one answer
 * about the user's rights.
 */
#include "admin/shell/admin_status.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"

namespace admin {

const platform::state::FutureProvider<protocol::models::Ptr<protocol::models::AdminStatus>> adminStatusProvider{
    QStringLiteral("adminStatusProvider"),
    [](platform::state::Ref& ref) -> QCoro::Task<protocol::models::Ptr<protocol::models::AdminStatus>> {
        // Watching the client, not just reading it, makes the status depend on it, so a replaced
        // client leads to a new question.
        auto* client = ref.watch(app::state::clientProvider);
        co_return co_await client->adminStatus().getCurrentAdminStatus();
    },
    app::state::catalogueOptions("adminStatusProvider")};

}  // namespace admin
