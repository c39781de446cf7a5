#include "app/startup/run_startup.h"

#include "app/config/config_loading.h"
#include "app/crash/crash_reporter.h"
#include "app/startup/root_view.h"
#include "app/startup/startup_step.h"
#include "app/state/root_container_holder.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/rpc/redacted_url.h"
#include "platform/storage/secure_store.h"

#include <QDebug>

#include <clocale>

namespace app::startup {

namespace {

std::function<void()>& mediaInitializer() {
    static std::function<void()> initialize;
    return initialize;
}

std::function<void(const QString&)>& mediaBaseUrlHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

// The four platform steps before the configuration exist for OpenHarmony
// only, where the preference store, the clipboard bridge and the secure
// store need migrating; Qt has no such target, so on this program's
// platforms they are neither run nor logged.
constexpr bool kOpenHarmonyBuild = false;

QCoro::Task<bool> preferenceStoreSupported() { co_return true; }
QCoro::Task<> nothingToDo() { co_return; }

QCoro::Task<> runOpenHarmonySteps() {
    const bool supported = co_await runStartupStep<bool>(3s, QStringLiteral("OHOS preference store support probe"),
                                                         false, preferenceStoreSupported());
    if (supported) {
        co_await runOptionalStartupStep(nothingToDo(), QStringLiteral("OHOS preference store fallback migration"));
    }
    // Both start before either is awaited.
    auto clipboard = runOptionalStartupStep(nothingToDo(), QStringLiteral("OHOS rich-text clipboard bridge support"));
    auto secure = runOptionalStartupStep(nothingToDo(), QStringLiteral("OHOS auth secure storage migration"));
    co_await std::move(clipboard);
    co_await std::move(secure);
}

void initializeMediaEngine() {
    // libmpv reads numbers with the C locale; QApplication has set the
    // user's by now.
    std::setlocale(LC_NUMERIC, "C");
    if (!mediaInitializer()) return;
    try {
        mediaInitializer()();
    } catch (...) {
        const auto error = std::current_exception();
        qDebug().noquote() << "⚠️ Media engine initialization skipped: " + platform::describeException(error);
        qDebug().noquote() << "Stack trace: " + platform::stackTraceOf(error).toString();
    }
}

}  // namespace

AppRuntime::AppRuntime() = default;
AppRuntime::~AppRuntime() = default;
AppRuntime::AppRuntime(AppRuntime&&) noexcept = default;
// The views use the holder's state and the client until they are gone, so
// the old ones go first, then the holder, then the client: the destructor's
// order, not the members' order of declaration that a defaulted assignment
// would follow.
AppRuntime& AppRuntime::operator=(AppRuntime&& other) noexcept {
    if (this == &other) return *this;
    rootView.reset();
    holder.reset();
    client.reset();
    config = std::move(other.config);
    client = std::move(other.client);
    holder = std::move(other.holder);
    rootView = std::move(other.rootView);
    return *this;
}

void setMediaEngineInitializer(std::function<void()> initialize) { mediaInitializer() = std::move(initialize); }
void setMediaBaseUrlHandler(std::function<void(const QString&)> handler) { mediaBaseUrlHandler() = std::move(handler); }
bool hasMediaEngineInitializer() { return static_cast<bool>(mediaInitializer()); }
bool hasMediaBaseUrlHandler() { return static_cast<bool>(mediaBaseUrlHandler()); }

QString platformDisplayName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::kernelType();
#endif
}

QCoro::Task<> initializeAuthOnStartup(app::server::ServerClient& client) {
    try {
        co_await platform::async::withTimeout(client.authSessionManager().initialize(), kAuthInitializeLimit);
        qDebug().noquote() << "✅ Auth initialized successfully";
    } catch (const platform::TimeoutError&) {
        qDebug().noquote() << "⚠️ Auth initialization timed out, continue with app UI";
    } catch (...) {
        const auto error = std::current_exception();
        qDebug().noquote() << "❌ Auth initialization failed: " + platform::describeException(error);
        qDebug().noquote() << "Stack trace: " + platform::stackTraceOf(error).toString();
    }
}

QCoro::Task<AppRuntime> runStartup(app::server::ServerClientServices services) {
    initializeMediaEngine();

    if (kOpenHarmonyBuild) co_await runOpenHarmonySteps();

    const auto local = co_await runStartupStep<app::config::AppConfig>(
        3s, QStringLiteral("local app config load"), app::config::AppConfig{}, app::config::loadLocalAppConfig());
    AppRuntime runtime;
    runtime.config = co_await runStartupStep<app::config::AppConfig>(5s, QStringLiteral("merged app config load"),
                                                                     local, app::config::loadMergedAppConfig());

    const QString address = runtime.config.apiUrl.value_or(QString()).trimmed();
    if (address.isEmpty()) throw MissingServerAddressError();

    runtime.client = app::server::createServerClient(address, std::move(services));
    // Media paths under "/api/media/" resolve against the server.
    if (mediaBaseUrlHandler()) mediaBaseUrlHandler()(address);
    runtime.holder = app::state::createRootContainerHolder(runtime.config, *runtime.client);

    // Scheme, host and path: user info or a query in the setting is no business of the log.
    qDebug().noquote() << "🌐 RPC client initialized with URL: " + platform::rpc::redactedUrl(QUrl(address));
    qDebug().noquote() << "🧭 Platform: " + platformDisplayName();
    qDebug().noquote() << "🔐 Auth session manager: AuthSessionManager";

    runtime.rootView = makeRootView(*runtime.holder);
    runtime.rootView->show();

    platform::async::startDetached(initializeAuthOnStartup(*runtime.client), QStringLiteral("auth initialization"));
    platform::async::startDetached(app::crash::uploadPendingCrashReports(*runtime.client, runtime.config),
                                   QStringLiteral("crash upload"));
    co_return runtime;
}

}  // namespace app::startup
