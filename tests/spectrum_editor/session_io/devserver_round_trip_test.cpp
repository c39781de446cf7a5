#include "session_io_fixture.h"

#include "account/pages/fake_page_context.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/server/session_calls.h"
#include "support/server/spectrum_store.h"

#include <QProcess>
#include <QRandomGenerator>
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

    void startServer(QStringList extra = {}) {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::MergedChannels);
        server->start(QStringLiteral(DEVSERVER), QStringList{QStringLiteral("--data-dir"), filePath(QStringLiteral("data"))} + extra);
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
    // SIGKILL: no chance to finish what it was doing.
    void killServer() {
        server->kill();
        ASSERT_TRUE(server->waitForFinished(10000));
        server.reset();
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

// The stand-in killed at a random moment of a sync, then restarted on its
// folder: the sync fails with the client's text and leaves the author's
// work in the cache; the server holds version n or n + 1 with every content
// its spectrum references; and the way on works: at n the same work syncs,
// at n + 1 (it was stored, the answer lost) the server holds the edit and
// the reopen raises the version conflict.
TEST_F(DevserverRoundTripTest, AServerKilledMidSyncLosesNothingAndTheRetrySucceeds) {
    QRandomGenerator random(20261227);
    std::int64_t version = 3;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString title = QStringLiteral("杀掉之前的标题 %1").arg(round);
        // The middle round is killed once the sync is stored, before its
        // answer leaves; the others at a random moment.
        const bool afterTheStore = round == 1;
        startServer(afterTheStore ? QStringList{QStringLiteral("--sync-answer-delay"), QStringLiteral("60000")}
                                  : QStringList{});
        open();
        auto state = awaitTask(container->read(editor::editMindmapProvider.future()));
        ASSERT_EQ(state.spectrum()->spectrumVersion(), version);
        auto notifier = container->read(editor::editMindmapProvider.notifier());
        const auto first = state.snapshot().nodes()[0];
        notifier->upsertNode(first->copyWith({.title = title}), std::nullopt);
        auto page = std::make_shared<account_pages_testing::FakePageContext>();
        auto service = container->read(editor::mindmapSaveServiceProvider.notifier());
        awaitTask(service->runSaveCommand(page));

        auto sync = service->sync(false, page);
        if (afterTheStore) {
            // SQLite lets this process read while the server writes.
            testing_support::SpectrumStore watching(filePath(QStringLiteral("data/spectra.sqlite")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return watching.header(kSpectrumId)->version == version + 1; }, 60000));
        } else {
            QTest::qWait(int(random.bounded(400)));
        }
        killServer();
        EXPECT_THROW(awaitTask(std::move(sync), 60000), std::exception);
        ASSERT_FALSE(page->toasts.isEmpty());
        EXPECT_TRUE(page->toasts.last().startsWith(QStringLiteral("同步失败: "))) << page->toasts.last().toStdString();
        EXPECT_FALSE(notifier->currentState()->isSyncing());
        // What was saved before is still in the cache.
        const auto cached = awaitTask(editor::MindmapLocalCacheStore().read(kSpectrumId));
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->editSpectrum->spectrum()->spectrumVersion(), version);
        closeRoute();
        client.reset();

        {
            // Every content the stored spectrum references is there.
            testing_support::SpectrumStore store(filePath(QStringLiteral("data/spectra.sqlite")));
            const auto row = store.spectrum(kSpectrumId);
            ASSERT_TRUE(row);
            ASSERT_TRUE(row->version == version || row->version == version + 1) << row->version;
            const auto record = protocol::models::EditSpectrum::fromJson(row->doc);
            for (const auto& node : record->spectrum()->nodes())
                for (const auto& problem : node->problems())
                    if (problem->contentId())
                        EXPECT_TRUE(store.content(problem->contentId()->toString())) << problem->contentId()->toString().toStdString();
        }

        startServer();
        const auto onServer = awaitTask(editor::calls::getEditSpectrumVersion(*client, kSpectrumId));
        open();
        if (onServer == version) {
            state = awaitTask(container->read(editor::editMindmapProvider.future()));
            EXPECT_EQ(state.findNode(first->id())->title(), title) << "the cached work is what opens";
            page = std::make_shared<account_pages_testing::FakePageContext>();
            service = container->read(editor::mindmapSaveServiceProvider.notifier());
            awaitTask(service->sync(false, page));
            EXPECT_EQ(page->toasts.last(), QStringLiteral("同步成功"));
        } else {
            (void)awaitTask(container->read(editor::editMindmapInitProvider.future()));
            const auto conflict = container->read(editor::mindmapVersionConflictProvider);
            ASSERT_TRUE(conflict);
            EXPECT_EQ(conflict->cloudVersion, version + 1);
            // Keeping the server's copy loses nothing: it holds the edit.
            const auto stored = awaitTask(editor::calls::findEditSpectrumNodes(*client, kSpectrumId, kSessionId));
            const auto& nodes = stored->spectrum()->nodes();
            EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return node->title() == title; }));
            // This round ends with the server's copy.
            QFile::remove(editor::MindmapLocalCacheStore::fileFor(kSpectrumId));
        }
        version += 1;
        EXPECT_EQ(awaitTask(editor::calls::getEditSpectrumVersion(*client, kSpectrumId)), version);
        closeRoute();
        client.reset();
        stopServer();
    }
}

}  // namespace
