#include "app/router/start_location.h"
#include "app/startup/lorvan_application.h"
#include "app/startup/quit_guards.h"
#include "app/startup/run_startup.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/log/safe_log_handler.h"
#include "platform/media/media_engine.h"
#include "platform/ui/kit_texts.h"
#include "program/install_program.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

std::optional<app::startup::AppRuntime> runtime;

// A missing address cannot be worked around: say so and leave with 1.
void stopForMissingAddress() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QCoreApplication::exit(1);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("题谱"),
                                QString::fromLatin1(app::startup::kMissingServerAddressMessage));
    box->addButton(platform::ui::kitText::dismiss, QMessageBox::AcceptRole);
    QObject::connect(box, &QMessageBox::finished, [] { QCoreApplication::exit(1); });
    box->open();
}

QCoro::Task<> start() {
    try {
        runtime = co_await app::startup::runStartup();
        // The players' library loads once the first frame is painted, so
        // that its many dependencies never hold up the first window.
        platform::async::addPostFrameCallback(&platform::media::preloadMediaEngine);
    } catch (const app::startup::MissingServerAddressError&) {
        platform::async::reportUnhandledError(std::current_exception(), QStringLiteral("start-up"));
        qDebug().noquote() << app::startup::kMissingServerAddressMessage;
        stopForMissingAddress();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything can log: every line is redacted and cut.
    platform::log::installSafeLogHandler();
    app::startup::LorvanApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorvan"));
    QApplication::setApplicationVersion(QStringLiteral(LORVAN_VERSION));
    program::installProgram();
    // "--open <path>": the screen to land on after signing in.
    app::router::setStartLocation(app::router::startLocationArgument(QCoreApplication::arguments()));
    // Inside the event loop, so that an early exit is not lost.
    QTimer::singleShot(0, [] { platform::async::startDetached(start(), QStringLiteral("start-up")); });
    const int status = QApplication::exec();
    runtime.reset();
    return status;
}
