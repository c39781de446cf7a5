#pragma once

#include "app/config/app_config.h"
#include "platform/state/container.h"
#include "platform/state/observer_list.h"

#include <functional>
#include <memory>
#include <vector>

namespace app::server {
class ServerClient;
}

namespace app::state {

class AuthIdentityWatcher;

// Holds the root state container of the run and replaces it by a fresh one
// with the same client and configuration whenever the signed-in identity
// changes, so that no state of one user reaches the next.
class RootContainerHolder {
public:
    using Listener = std::function<void(platform::state::Container&)>;

    RootContainerHolder(app::config::AppConfig config, app::server::ServerClient& client);
    ~RootContainerHolder();
    RootContainerHolder(const RootContainerHolder&) = delete;
    RootContainerHolder& operator=(const RootContainerHolder&) = delete;

    [[nodiscard]] platform::state::Container& container() const { return *current_; }
    [[nodiscard]] const app::config::AppConfig& config() const { return config_; }
    [[nodiscard]] app::server::ServerClient& client() const { return client_; }

    // Told with the new container each time it is replaced, until the
    // subscription closes.
    [[nodiscard]] platform::state::Subscription addListener(Listener listener);

    // A fresh container becomes current at once; the old one is disposed in
    // a microtask, after the work that asked for the reset.
    void reset();

    // The overrides of every container: clientProvider, then appConfigProvider.
    [[nodiscard]] std::vector<platform::state::Override> overrides() const;

    // Watches the client's session; made by createRootContainerHolder.
    void watchIdentity();

private:
    std::unique_ptr<platform::state::Container> createContainer() const;

    app::config::AppConfig config_;
    app::server::ServerClient& client_;
    std::unique_ptr<platform::state::Container> current_;
    platform::state::ObserverList<platform::state::Container&> listeners_;
    std::unique_ptr<AuthIdentityWatcher> identityWatcher_;
};

// Run, in order, before the container is replaced on an identity change
// (the solution flow empties its viewport memory here). Each returns an id
// for removeIdentityChangeHook.
int addIdentityChangeHook(std::function<void()> hook);
void removeIdentityChangeHook(int id);

// The holder with its identity watcher, registered as the one that
// resetRootContainer resets.
[[nodiscard]] std::unique_ptr<RootContainerHolder> createRootContainerHolder(app::config::AppConfig config,
                                                                             app::server::ServerClient& client);
// The hooks, then the registered holder's reset.
void onAuthIdentityChanged(RootContainerHolder& holder);
// Resets the registered holder; nothing when there is none (sign-out uses it).
void resetRootContainer();
// The registered holder or nullptr.
[[nodiscard]] RootContainerHolder* registeredRootContainerHolder();

}  // namespace app::state
