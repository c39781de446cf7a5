/*
 * Gives a test a complete editing session over a local test server. Set-up builds from the bottom
 * up, from folders and server through models and signed-in client to the container, and the route
 * is opened only when a test calls for it. Tear-down goes the other way and waits for calls in
 * between, since the container holds a plain pointer to the client and the scope a reference to
 * the container. Tests open a spectrum, await its load or state, and then look at the recorded
 * requests or the cache file.
 */
#pragma once

#include "app/server/server_client.h"
#include "app/server/server_fixture.h"
#include "app/state/client_provider.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/editor_session_scope.h"
#include "support/calls_settled.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/spectrum_model.h"
#include "support/temp_dir.h"

#include <QTest>

#include <memory>

namespace session_io_testing {

// Must stay a well-formed UUID, because set-up parses it for the owner and for the sign-in.
inline const QString kAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
inline const QString kOtherAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3306");
inline constexpr std::int64_t kSpectrumId = 1001;
inline const QString kSessionId = QStringLiteral("5b1c7a0e-2f0d-4c3e-9a7b-6d1e8f2a4c01");

// Everything an editing session meets: the test server with the spectrum
// model over the seeded physics spectrum, a signed-in client of the
// author, a container with the client, and the application's folders in
// a temporary directory.
class SessionIoTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Redirected before anything else is built, so that no later step reads or writes the
        // user's real folders.
        platform::storage::AppDirectories::setRootForTesting(path());
        // The server must listen first, as its URL goes into the media addresses and the client
        // below.
        ASSERT_TRUE(server.listen());
        accounts.addAuthUser(QStringLiteral("author-token"), kAuthor).authorId =
            QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
        accounts.addAuthUser(QStringLiteral("other-token"), kOtherAuthor).authorId =
            QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c9");
        accounts.install(server);
        model = std::make_unique<testing_support::SpectrumModel>(accounts, modelOptions());
        model->install(server);
        physics = testing_support::buildPhysicsSpectrum(
            {.ownerId = protocol::Uuid::parse(kAuthor), .mediaBaseUrl = server.url().toString() + "api/media/"});
        model->addSpectrum(kAuthor, physics.editSpectrum->toJson());
        // The starting balance that tests measure charges against.
        model->setBalance(kAuthor, 500, 0);
        client = app::server::createServerClient(
            server.url().toString(), {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                      .connectivityMonitor = std::make_unique<server_testing::ScriptedMonitor>()});
        // Awaited so that the first call made through the container is already signed in as the
        // author.
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(server_testing::makeGrant(
            QStringLiteral("author-token"), std::nullopt, std::nullopt, protocol::Uuid::parse(kAuthor))));
        // The override passes a plain pointer, so the client has to outlive the container.
        container = std::make_unique<platform::state::Container>(
            std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(client.get())});
    }

    void TearDown() override {
        // The release of an open route goes out on its own; it is let
        // finish before the client goes.
        const bool wasOpen = scope != nullptr;
        // Counted before the scope goes, because the release may be sent while it is being
        // destroyed. The wait is then for a higher number, and its outcome is ignored: after three
        // seconds tear-down simply goes on.
        const auto released = callsTo("spectrum", "releaseEditSpectrumLock");
        scope.reset();
        if (wasOpen) (void)QTest::qWaitFor([&] { return callsTo("spectrum", "releaseEditSpectrumLock") > released; }, 3000);
        QTest::qWait(30);
        // The null checks matter when set-up stopped early at a failed assertion, since tear-down
        // runs even then.
        if (client) testing_support::waitForCallsToSettle(*client, 10000);
        if (container) container->dispose();
        container.reset();
        QTest::qWait(20);
        // Waits again because disposing the container can itself set off calls, and these still
        // need the client.
        if (client) testing_support::waitForCallsToSettle(*client, 10000);
        client.reset();
        // Reset last, when nothing writes any more, so the next test does not inherit this folder.
        platform::storage::AppDirectories::setRootForTesting({});
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual testing_support::SpectrumModel::Options modelOptions() {
        return {.probeWait = std::chrono::milliseconds(300)};
    }

    // Returns without waiting for the load; awaitLoad or awaitState does that. Passing nullopt
    // opens the route without a session id.
    void open(std::int64_t spectrumId = kSpectrumId, std::optional<QString> sessionId = kSessionId) {
        scope = std::make_unique<editor::EditorSessionScope>(
            *container, app::router::MindmapEditArguments{.mode = app::MindmapEditorMode::editable,
                                                          .spectrumId = spectrumId,
                                                          .editorSessionId = std::move(sessionId)});
    }

    editor::LoadedEditSpectrum awaitLoad() {
        return testing_support::awaitTask(container->read(editor::editMindmapInitProvider.future()));
    }
    editor::EditMindmapState awaitState() {
        return testing_support::awaitTask(container->read(editor::editMindmapProvider.future()));
    }
    // Counts the requests received so far, so a test can compare the numbers before and after a
    // step.
    [[nodiscard]] std::size_t callsTo(const char* endpoint, const char* method) const {
        return server.requestsTo(QString::fromLatin1(endpoint), QString::fromLatin1(method)).size();
    }
    // A file that is missing or cannot be opened gives the same empty result as an empty file.
    [[nodiscard]] static QByteArray cacheBytes(std::int64_t spectrumId = kSpectrumId) {
        QFile file(editor::MindmapLocalCacheStore::fileFor(spectrumId));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so even without the explicit resets the scope goes
    // before the container, the container before the client and the client before the server.
    testing_support::TestServer server;
    testing_support::AccountModel accounts;
    std::unique_ptr<testing_support::SpectrumModel> model;
    testing_support::PhysicsSpectrum physics;
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<platform::state::Container> container;
    std::unique_ptr<editor::EditorSessionScope> scope;
};

}  // namespace session_io_testing
