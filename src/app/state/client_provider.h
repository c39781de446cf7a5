#pragma once

#include "app/server/server_client.h"
#include "app/state/root_provider.h"

namespace app::state {

// The one server client of the run, owned by start-up; the root container
// overrides this with it.
inline const platform::state::Provider<app::server::ServerClient*> clientProvider =
    rootProvider<app::server::ServerClient*>("clientProvider");

// The client through the notifier's own container, without subscribing.
template <class Notifier>
[[nodiscard]] app::server::ServerClient& readClient(const Notifier& notifier) {
    return *notifier.ref().read(clientProvider);
}

}  // namespace app::state
