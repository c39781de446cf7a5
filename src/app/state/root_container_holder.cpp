/*
 * Replaces the whole state container when the signed-in identity changes. The watcher calls
 * onAuthIdentityChanged, which runs the hooks in id order and then reset; resetRootContainer goes
 * straight to reset, without the hooks. The registered holder is a plain pointer that owns
 * nothing, so the caller of createRootContainerHolder keeps the holder alive.
 */
#include "app/state/root_container_holder.h"

#include "app/server/server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/auth_identity_watcher.h"
#include "app/state/client_provider.h"
#include "platform/async/microtask.h"

#include <QDebug>

#include <exception>

namespace app::state {

namespace {

RootContainerHolder*& registered() {
    static RootContainerHolder* holder = nullptr;
    return holder;
}

std::map<int, std::function<void()>>& identityHooks() {
    // Function-local, so a hook added while another file's globals are initialised still finds a
    // constructed map.
    static std::map<int, std::function<void()>> hooks;
    return hooks;
}

}  // namespace

// createContainer reads config_ and client_, so current_ must stay declared after both.
RootContainerHolder::RootContainerHolder(app::config::AppConfig config, app::server::ServerClient& client)
    : config_(std::move(config)), client_(client), current_(createContainer()) {}

RootContainerHolder::~RootContainerHolder() {
    // The watcher's callback captures this, so the watcher goes before the other members.
    identityWatcher_.reset();
    if (registered() == this) registered() = nullptr;
}

std::vector<platform::state::Override> RootContainerHolder::overrides() const {
    return {clientProvider.overrideWithValue(&client_), app::config::appConfigProvider.overrideWithValue(config_)};
}

std::unique_ptr<platform::state::Container> RootContainerHolder::createContainer() const {
    return std::make_unique<platform::state::Container>(overrides());
}

platform::state::Subscription RootContainerHolder::addListener(Listener listener) {
    return listeners_.add(std::move(listener));
}

void RootContainerHolder::reset() {
    // Shared ownership keeps the old container alive until the microtask has run, and lets the
    // lambda be copied.
    std::shared_ptr<platform::state::Container> old(current_.release());
    current_ = createContainer();
    listeners_.notify(*current_);
    platform::async::scheduleMicrotask([old] {
        try {
            old->dispose();
        } catch (...) {
            const auto error = std::current_exception();
            qDebug().noquote() << "RootContainerHolder dispose old container failed: " +
                                      platform::describeException(error);
            qDebug().noquote() << platform::stackTraceOf(error).toString();
        }
    });
}

void RootContainerHolder::watchIdentity() {
    identityWatcher_ = std::make_unique<AuthIdentityWatcher>(client_.authSessionManager(),
                                                             [this] { onAuthIdentityChanged(*this); });
}

int addIdentityChangeHook(std::function<void()> hook) {
    static int nextId = 0;
    // Ids only grow and the map is sorted by them, so hooks run in order of registration.
    identityHooks().emplace(nextId, std::move(hook));
    return nextId++;
}

void removeIdentityChangeHook(int id) { identityHooks().erase(id); }

std::unique_ptr<RootContainerHolder> createRootContainerHolder(app::config::AppConfig config,
                                                               app::server::ServerClient& client) {
    auto holder = std::make_unique<RootContainerHolder>(std::move(config), client);
    registered() = holder.get();
    holder->watchIdentity();
    return holder;
}

void onAuthIdentityChanged(RootContainerHolder& holder) {
    // A copy, so a hook may add or remove hooks meanwhile; one removed during the pass still runs.
    const auto hooks = identityHooks();
    for (const auto& [id, hook] : hooks) hook();
    holder.reset();
}

void resetRootContainer() {
    if (auto* holder = registered()) holder->reset();
}

RootContainerHolder* registeredRootContainerHolder() { return registered(); }

}  // namespace app::state
