/*
 * Constructing the struct does the whole set-up, and the client is already signed in when the
 * constructor returns. The account model and the client's session are given the same token and
 * user id, which is what ties the two ends together. A benchmark then puts spectra into the model
 * with addSpectrum and opens them through containers from newContainer, so its reads go through
 * the client to the listening server.
 */
#pragma once

// The in-process server with the spectrum model, one signed-in author and a
// client for it, in a folder of its own: what the benchmarks of the editing
// session open their spectra against.
#include "app/server/create_server_client.h"
#include "app/state/client_provider.h"
#include "platform/json/json.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace bench_support {

inline const QString kBenchAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

// Overrides nothing, so the client gets the base class's default behaviour.
class BenchConnectedMonitor final : public platform::rpc::ConnectivityMonitor {};

struct AuthorSpectrumServer {
    AuthorSpectrumServer() {
        platform::storage::AppDirectories::setRootForTesting(folder.path());
        editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
        // Later steps need the server's URL and a constructor has no result to report failure
        // with, so a failed listen ends the process.
        if (!server.listen()) std::abort();
        // The author id differs from the auth user id: records are owned by kBenchAuthor, as
        // addSpectrum writes it.
        accounts.addAuthUser(QStringLiteral("author-token"), kBenchAuthor).authorId =
            QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
        accounts.install(server);
        model = std::make_unique<testing_support::SpectrumModel>(accounts, testing_support::SpectrumModel::Options{});
        model->install(server);
        client = app::server::createServerClient(server.url().toString(),
                                                 {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                                  .connectivityMonitor = std::make_unique<BenchConnectedMonitor>()});
        // Waits for the sign-in to finish, so no benchmark starts with a client that is still
        // signed out. The token must stay equal to the one registered with the account model
        // above.
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(
            protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"),
                                                 .token = QStringLiteral("author-token"),
                                                 .authUserId = protocol::Uuid::parse(kBenchAuthor),
                                                 .scopeNames = std::vector<QString>{QStringLiteral("user")}})));
    }

    // Stores an edit spectrum's JSON as the author's spectrum `spectrumId`
    // (its record `recordId`, version 1).
    void addSpectrum(platform::json::Json doc, std::int64_t spectrumId, std::int64_t recordId) {
        // doc is this function's own copy, so a caller can pass the same JSON again under other
        // ids. The spectrum id goes in twice, on the record and on the nested spectrum, and the
        // two must agree.
        doc["id"] = recordId;
        doc["spectrumId"] = spectrumId;
        doc["ownerId"] = kBenchAuthor.toStdString();
        doc["spectrum"]["id"] = spectrumId;
        doc["spectrum"]["spectrumVersion"] = 1;
        model->addSpectrum(kBenchAuthor, doc);
    }

    // A state container that reaches the server through the author's client.
    [[nodiscard]] std::unique_ptr<platform::state::Container> newContainer() const {
        // The override holds a bare pointer to the client, so a container must not outlive this
        // struct.
        return std::make_unique<platform::state::Container>(
            std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(client.get())});
    }

    // Members are destroyed in reverse order: the client goes first, then the models and the
    // server, and the folder is removed last, when nothing here uses it any more. Keep the folder
    // first when adding members.
    QTemporaryDir folder;
    testing_support::TestServer server;
    testing_support::AccountModel accounts;
    std::unique_ptr<testing_support::SpectrumModel> model;
    std::unique_ptr<app::server::ServerClient> client;
};

}  // namespace bench_support
