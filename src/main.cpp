#include "account/install_account_core.h"
#include "account/pages/install_account_pages.h"
#include "account/sign_in/install_sign_in.h"
#include "app/config/config_loading.h"
#include "app/crash/crash_reporter.h"
#include "app/dialogs/report_error.h"
#include "app/media/media_base_url.h"
#include "app/root/root_scope.h"
#include "app/startup/lorvan_application.h"
#include "app/startup/quit_guards.h"
#include "app/startup/run_startup.h"
#include "community/home/install_signed_home.h"
#include "community/install_community.h"
#include "content/format/media_references.h"
#include "content/format/silent_report.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/media/media_engine.h"
#include "solution_flow/model/solution_flow_model_logic.h"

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
    box->addButton(QStringLiteral("知道了"), QMessageBox::AcceptRole);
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
    app::startup::LorvanApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorvan"));
    QApplication::setApplicationVersion(QStringLiteral(LORVAN_VERSION));
    app::startup::installUnhandledErrorHook();
    // The root view with its wrappers replaces start-up's bare window.
    app::root::installRootView();
    // The router's first build reads the sign-in status, so the account core
    // registers before start-up.
    account::installAccountCore();
    account::sign_in::installSignInScreens();
    account::pages::installAccountPages();
    community::installCommunityViews();
    community::home::installSignedHome();
    // An open editor saves its unsaved edits and releases its lock before the window closes.
    app::startup::installQuitGuards();
    // The editing session's save check validates flows through this model.
    solution_flow::model::registerSolutionFlowModel();
    // What the stored-format readers swallow on purpose still reaches the log.
    content::format::setSilentReportHandler([](const QString& label, std::exception_ptr error) {
        app::dialogs::reportError(std::move(error), label, app::dialogs::ErrorDisplayMode::silent);
    });
    app::config::setServerUrlOverride(qEnvironmentVariable("SERVER_URL"));
    app::startup::setMediaEngineInitializer(&platform::media::initializeMediaEngine);
    // Both the players and the stored-content readers resolve "/api/media/" paths
    // against the server address.
    app::startup::setMediaBaseUrlHandler([](const QString& address) {
        app::media::setMediaBaseUrl(address);
        content::format::setMediaBaseUrl(address.trimmed().isEmpty()
                                             ? std::nullopt
                                             : std::optional<QString>(address.trimmed()));
    });
    // Inside the event loop, so that an early exit is not lost.
    QTimer::singleShot(0, [] { platform::async::startDetached(start(), QStringLiteral("start-up")); });
    const int status = QApplication::exec();
    runtime.reset();
    return status;
}
