// The program's own start-up, as main.cpp runs it (the safe log handler,
// installProgram(), the start location, then runStartup inside the event
// loop), up to the first painted frame of its root view; an in-memory
// keyring stands in for the Secret Service, which a benchmark machine need
// not run.
#include "first_frame_report.h"

#include "app/router/start_location.h"
#include "app/startup/lorvan_application.h"
#include "app/startup/run_startup.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/log/safe_log_handler.h"
#include "platform/media/media_engine.h"
#include "platform/storage/memory_secure_store.h"
#include "program/install_program.h"

#include <QTimer>

#include <memory>
#include <optional>

namespace {

std::optional<app::startup::AppRuntime> runtime;

QCoro::Task<> start() {
    app::server::ServerClientServices services;
    services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
    runtime = co_await app::startup::runStartup(std::move(services));
    platform::async::addPostFrameCallback(&platform::media::preloadMediaEngine);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::installSafeLogHandler();
    app::startup::LorvanApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorvan-bench"));
    QApplication::setApplicationVersion(QStringLiteral(LORVAN_VERSION));
    bench_startup::reportFirstFrame();
    program::installProgram();
    app::router::setStartLocation(app::router::startLocationArgument(QCoreApplication::arguments()));
    QTimer::singleShot(0, [] { platform::async::startDetached(start(), QStringLiteral("start-up")); });
    const int status = QApplication::exec();
    runtime.reset();
    return status;
}
