#include "session_io_fixture.h"

#include "account/pages/fake_page_context.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/server/session_calls.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace session_io_testing;
using testing_support::awaitTask;

// The real stand-in program on a data folder, restarted between close and
// reopen. The folder is seeded here with the readable spectrum only, so the
// program finds it filled and seeds nothing itself.
class DevserverRoundTripTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(filePath(QStringLiteral("client")));
        QDir().mkpath(filePath(QStringLiteral("data")));
        testing_support::AccountModel accounts;
        testing_support::SpectrumModel seed(
            accounts, {.databasePath = filePath(QStringLiteral("data/spectra.sqlite"))});
        seed.addSpectrum(kAuthor, testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(kAuthor)})
                                      .editSpectrum->toJson());
        seed.setBalance(kAuthor, 500, 0);
    }
    void TearDown() override {
        closeRoute();
        client.reset();
        stopServer();
        platform::storage::AppDirectories::setRootForTesting({});
    }

    void startServer() {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::MergedChannels);
        server->start(QStringLiteral(DEVSERVER), {QStringLiteral("--data-dir"), filePath(QStringLiteral("data"))});
        ASSERT_TRUE(server->waitForStarted(10000));
        static const QRegularExpression listening(QStringLiteral(R"(listening on (http://127\.0\.0\.1:\d+/))"));
        QString output;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(server->readAll());
                return listening.match(output).hasMatch();
            },
            180000))
            << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("五千节点"))) << "the program seeded a filled folder";
        address = listening.match(output).captured(1);
        client = app::server::createServerClient(
            address, {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                      .connectivityMonitor = std::make_unique<server_testing::ScriptedMonitor>()});
        // The seeded author's session on the stand-in.
        awaitTask(client->authSessionManager().updateSignedInUser(server_testing::makeGrant(
            QStringLiteral("dev-access-token"), std::nullopt, std::nullopt, protocol::Uuid::parse(kAuthor))));
        container = std::make_unique<platform::state::Container>(
            std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(client.get())});
    }
    void stopServer() {
        if (!server) return;
        server->terminate();
        if (!server->waitForFinished(10000)) server->kill();
        server.reset();
    }
    // The release goes out on its own when the route closes; it is given
    // time to end before the client goes (the child records no calls to wait for).
    void closeRoute() {
        scope.reset();
        QTest::qWait(1500);
        if (container) container->dispose();
        container.reset();
    }
    void open() {
        scope = std::make_unique<editor::EditorSessionScope>(
            *container, app::router::MindmapEditArguments{.spectrumId = kSpectrumId, .editorSessionId = kSessionId});
    }

    std::unique_ptr<QProcess> server;
    QString address;
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<platform::state::Container> container;
    std::unique_ptr<editor::EditorSessionScope> scope;
};

TEST_F(DevserverRoundTripTest, EditSaveSyncCloseRestartTheServerAndReopen) {
    startServer();
    open();
    auto state = awaitTask(container->read(editor::editMindmapProvider.future()));
    auto notifier = container->read(editor::editMindmapProvider.notifier());
    const auto first = state.snapshot().nodes()[0];
    notifier->upsertNode(first->copyWith({.title = QStringLiteral("改过的标题")}), std::nullopt);
    auto page = std::make_shared<account_pages_testing::FakePageContext>();
    auto service = container->read(editor::mindmapSaveServiceProvider.notifier());
    awaitTask(service->runSaveCommand(page));
    awaitTask(service->sync(false, page));
    EXPECT_EQ(page->toasts.last(), QStringLiteral("同步成功"));
    EXPECT_EQ(notifier->currentState()->spectrum()->spectrumVersion(), 4);
    closeRoute();
    client.reset();

    stopServer();
    startServer();
    open();
    const auto reopened = awaitTask(container->read(editor::editMindmapInitProvider.future()));
    EXPECT_EQ(reopened.record->spectrum()->spectrumVersion(), 4);
    const auto version = awaitTask(editor::calls::getEditSpectrumVersion(*client, kSpectrumId));
    EXPECT_EQ(version, 4);
    state = awaitTask(container->read(editor::editMindmapProvider.future()));
    EXPECT_TRUE(state.isSynced());
    EXPECT_EQ(state.findNode(first->id())->title(), QStringLiteral("改过的标题"));
}

}  // namespace
