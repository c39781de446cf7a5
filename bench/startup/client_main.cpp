// The client's start-up as the program runs it, up to the attached root
// view (the program's own, with its wrappers), with an in-memory keyring so that no Secret Service is asked; then
// it says so and leaves.
#include "app/config/config_loading.h"
#include "app/root/root_scope.h"
#include "app/startup/lorvan_application.h"
#include "app/startup/run_startup.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/media/media_engine.h"
#include "platform/storage/memory_secure_store.h"

#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

std::optional<app::startup::AppRuntime> runtime;

QCoro::Task<> start() {
    app::server::ServerClientServices services;
    services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
    runtime = co_await app::startup::runStartup(std::move(services));
    platform::async::addPostFrameCallback(&platform::media::preloadMediaEngine);
    // One turn of the loop, so that the first frame is painted.
    QTimer::singleShot(0, [] {
        std::puts("attached");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    app::startup::LorvanApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorvan-bench"));
    app::startup::installUnhandledErrorHook();
    app::root::installRootView();
    app::config::setServerUrlOverride(qEnvironmentVariable("SERVER_URL"));
    app::startup::setMediaEngineInitializer(&platform::media::initializeMediaEngine);
    QTimer::singleShot(0, [] { platform::async::startDetached(start(), QStringLiteral("start-up")); });
    const int status = QApplication::exec();
    runtime.reset();
    return status;
}
