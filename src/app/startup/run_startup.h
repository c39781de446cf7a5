#pragma once

#include "app/config/app_config.h"
#include "app/server/create_server_client.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/secure_store.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace app::state {
class RootContainerHolder;
}

namespace app::startup {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kAuthInitializeLimit = 8s;
inline constexpr char kMissingServerAddressMessage[] = "SERVER_URL is empty. Set SERVER_URL env or app_config.apiUrl.";

// What start-up leaves running for the rest of the process.
struct AppRuntime {
    AppRuntime();
    ~AppRuntime();
    AppRuntime(AppRuntime&&) noexcept;
    AppRuntime& operator=(AppRuntime&&) noexcept;

    app::config::AppConfig config;
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<app::state::RootContainerHolder> holder;
    std::unique_ptr<QWidget> rootView;
};

// The media engine's one-time initialisation, registered by the media layer;
// a throw is logged and start-up goes on.
void setMediaEngineInitializer(std::function<void()> initialize);

// Where step 11 hands the server address (the media layer's setMediaBaseUrl).
void setMediaBaseUrlHandler(std::function<void(const QString&)> handler);
[[nodiscard]] bool hasMediaEngineInitializer();
[[nodiscard]] bool hasMediaBaseUrlHandler();

// The display name of the platform the program runs on ("Linux", "macOS").
[[nodiscard]] QString platformDisplayName();

// Thrown at step 9 when the merged configuration has no server address.
class MissingServerAddressError : public platform::StateError {
public:
    MissingServerAddressError() : StateError(QString::fromLatin1(kMissingServerAddressMessage)) {}
};

// Initialises the auth session within 8 s; never throws.
[[nodiscard]] QCoro::Task<> initializeAuthOnStartup(app::server::ServerClient& client);

// Every start-up step up to the attached root view and the two follow-ups;
// throws MissingServerAddressError when no address is configured.
// `services` replaces the client's keyring and connectivity (tests).
[[nodiscard]] QCoro::Task<AppRuntime> runStartup(app::server::ServerClientServices services = {});

}  // namespace app::startup
