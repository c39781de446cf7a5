// The client of a run that is killed in the middle of a payment: it signs
// in against the test's server, creates a QR recharge order through the
// recharge dialog's controller (which remembers it as pending), follows it
// as the QR dialog does (the payment stream and the status query), prints
// "order <outTradeNo>" and waits to be killed.
#include "app/server/create_server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "commerce/balance/qr_recharge_controller.h"
#include "commerce/balance/recharge_dialog_controller.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"

#include <QCoreApplication>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

namespace models = protocol::models;

// Overrides nothing, so connectivity is whatever the base class reports by default.
class QuietMonitor final : public platform::rpc::ConnectivityMonitor {};

// Member order matters: destruction runs from the bottom up, so the subscription goes before the
// container it came from, and the container before the client, which it holds only as a raw
// pointer through clientProvider.
struct Run {
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<platform::state::Container> container;
    std::optional<platform::state::Subscription> following;
};

// Runs on the event loop as a detached coroutine. The strings come by value and so live in its
// frame across each co_await; run comes by reference and must outlive it, which holds while main
// sits in exec.
QCoro::Task<> payHalfway(Run& run, QString token, QString authUserId, std::int64_t amountCents) {
    try {
        co_await run.client->authSessionManager().updateSignedInUser(models::AuthGrant::create(
            {.authStrategy = QStringLiteral("jwt"), .token = token, .refreshToken = QStringLiteral("refresh-") + token,
             .authUserId = protocol::Uuid::parse(authUserId), .scopeNames = std::vector<QString>{QStringLiteral("user")}}));
        auto controller = run.container->read(commerce::balance::rechargeDialogControllerProvider.notifier());
        const auto order = co_await controller->createOrder(amountCents, models::PaymentClientChannel::qr, std::nullopt);
        // Kept in run rather than in a local, which would end with this coroutine while the
        // process still waits.
        run.following = run.container->listen(
            commerce::balance::qrRechargeControllerProvider(commerce::balance::QrRechargeOrder{
                .qrCode = order->qrCode().value_or(QString()),
                .outTradeNo = order->outTradeNo(),
                .amountCents = order->amountCents(),
                .points = order->points()}),
            [](const auto&) {});
        std::printf("order %s\n", qPrintable(order->outTradeNo()));
        // Stdout is a pipe under the parent and so fully buffered; unflushed, the line would be
        // lost with SIGKILL.
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the order failed: %s\n", error.what());
        std::fflush(stderr);
        // _Exit flushes no stdio buffers, hence the flush above. Without an exit the event loop
        // would run on and the parent would wait out its limit.
        std::_Exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: recharge_kill_child <server url> <support folder> <token> <auth user id> <cents>\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto arg = [&](int index) { return QString::fromLocal8Bit(argv[index]); };
    // Set before the client and container exist, so that what they store lands in the folder the
    // parent reads afterwards.
    platform::storage::AppDirectories::setRootForTesting(arg(2));
    Run run;
    run.client = app::server::createServerClient(
        arg(1), {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                 .connectivityMonitor = std::make_unique<QuietMonitor>()});
    run.container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
        app::state::clientProvider.overrideWithValue(run.client.get()),
        app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{})});
    platform::async::startDetached(payHalfway(run, arg(3), arg(4), arg(5).toLongLong()),
                                   QStringLiteral("recharge_kill_child"));
    // Nothing here calls quit: the loop runs until the process is killed or payHalfway exits with
    // 3.
    return application.exec();
}
