/*
 * Runs the whole start-up against local test servers and a temporary directory, and checks its
 * results, its log lines and its time limit. The fixture points the asset and data roots at that
 * directory, a test writes `config.json` there, and `runStartup` merges it with the copy that the
 * server gives. A separate test covers the order in which a runtime lets go of its view and client
 * when it is assigned over.
 */
#include "app/startup/run_startup.h"

#include "app/config/config_loading.h"
#include "app/crash/crash_reporter.h"
#include "app/startup/lorvan_application.h"
#include "app/state/root_container_holder.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "support/server/await_task.h"
#include "support/server/captured_log.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <clocale>

namespace {

using namespace std::chrono_literals;
using platform::json::Json;
using testing_support::Response;

class RunStartupTest : public testing_support::TempDirTest {
protected:
    // The base class goes first because `path()` is used right after it. The URL override is
    // cleared so that the address can only come from the configuration a test writes.
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(server.listen());
        platform::storage::AppDirectories::setRootForTesting(path());
        app::config::setAssetRootForTesting(path());
        app::config::setServerUrlOverride(std::nullopt);
    }
    // Both roots are set through static or free functions and would otherwise carry over into
    // later tests in the same process.
    void TearDown() override {
        app::config::setAssetRootForTesting({});
        platform::storage::AppDirectories::setRootForTesting({});
    }
    // The file is flushed and closed when `file` goes out of scope, so start-up finds it complete.
    // The return type must stay void, as `ASSERT_TRUE` leaves the function with a bare return.
    void writeLocal(const Json& json) {
        QFile file(filePath("config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::json::encodeBytes(json));
    }
    // Built anew for each run, because the store has a single owner and is moved into the client.
    // It keeps secrets in memory and leaves the system's store alone.
    app::server::ServerClientServices memoryServices() {
        app::server::ServerClientServices services;
        services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
        return services;
    }
    testing_support::TestServer server;
};

// A view that still reads the client as it goes, as the root view's screens
// do, and notes whether the client was already gone by then.
class ClientReadingView : public QWidget {
public:
    ClientReadingView(const app::server::ServerClient& client, const bool& clientGone, bool& clientGoneFirst)
        : client_(client), clientGone_(clientGone), clientGoneFirst_(clientGoneFirst) {}
    ~ClientReadingView() override {
        // Noted before the client is touched. If the client were already gone, the next line skips
        // the read, and the wrong order shows as a failed expectation instead of an access to a
        // dead object.
        clientGoneFirst_ = clientGone_;
        if (!clientGone_) (void)client_.serverAddress();
    }

private:
    const app::server::ServerClient& client_;
    const bool& clientGone_;
    bool& clientGoneFirst_;
};

// Part of what the client owns; says when the client goes.
class GoneFlaggingStore : public platform::storage::MemorySecureStore {
public:
    explicit GoneFlaggingStore(bool& gone) : gone_(gone) {}
    // The client's session owns this store, so its destruction marks the end of the client.
    ~GoneFlaggingStore() override { gone_ = true; }

private:
    bool& gone_;
};

TEST(AppRuntimeTest, MoveAssignmentLetsTheOldViewsGoBeforeTheirClient) {
    bool oldClientGone = false;
    // Starts as true, so the test also fails if the old view is never destroyed and records
    // nothing.
    bool clientGoneBeforeView = true;
    app::startup::AppRuntime runtime;
    runtime.client = std::make_unique<app::server::ServerClient>(QStringLiteral("http://127.0.0.1:9/old/"));
    runtime.client->session().store = std::make_unique<GoneFlaggingStore>(oldClientGone);
    runtime.rootView = std::make_unique<ClientReadingView>(*runtime.client, oldClientGone, clientGoneBeforeView);

    app::startup::AppRuntime next;
    next.client = std::make_unique<app::server::ServerClient>(QStringLiteral("http://127.0.0.1:9/new/"));
    // `next` has no view, so the old one has to go during this assignment. Were the client
    // replaced first, the old view would find `oldClientGone` true and record it; with the view
    // released first it records false, and only then does the flag change.
    runtime = std::move(next);

    EXPECT_TRUE(oldClientGone);
    EXPECT_FALSE(clientGoneBeforeView);
    ASSERT_TRUE(runtime.client);
    EXPECT_EQ(runtime.client->serverAddress(), QStringLiteral("http://127.0.0.1:9/new/"));
    EXPECT_FALSE(runtime.rootView);
}

// The OpenHarmony steps are skipped without a line: the local configuration
// is the first step.
TEST_F(RunStartupTest, RunsTheStepsInOrderAndAttachesTheRootViewForTheServersAddress) {
    // Two servers make the move visible: the local file names `server`, whose copy of the
    // configuration names `other`, and `other` is the address that must end up in the config and
    // in the client's log line.
    testing_support::TestServer other;
    ASSERT_TRUE(other.listen());
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}});
    server.on("app/assets/assets/config.json", QString(),
              Response::json(Json{{"apiUrl", platform::json::toStdString(other.url().toString())}}));
    testing_support::CapturedLog log;
    auto runtime = testing_support::awaitTask(app::startup::runStartup(memoryServices()));
    ASSERT_TRUE(runtime.rootView);
    EXPECT_TRUE(runtime.rootView->isVisible());
    EXPECT_EQ(runtime.config.apiUrl, other.url().toString());
    const QStringList expected{
        "⏳ Startup: local app config load",
        "✅ Startup: local app config load",
        "⏳ Startup: merged app config load",
        "🌐 Config: server copy moves apiUrl to " + other.url().toString(),
        "✅ Startup: merged app config load",
        "🌐 RPC client initialized with URL: " + other.url().toString(),
        "🧭 Platform: " + app::startup::platformDisplayName(),
        "🔐 Auth session manager: AuthSessionManager",
    };
    // Guards the indexing below. Further lines may follow, as only the leading ones are compared.
    ASSERT_GE(log.lines().size(), expected.size()) << log.text().toStdString();
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(log.lines()[i], expected[i]) << i;
}

TEST_F(RunStartupTest, AServerThatNeverAnswersDelaysTheRootViewByTheFetchLimitOnly) {
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}, {"agreementText", "local"}});
    // The answer is due after 60 s, far beyond the 4 s the test allows, so start-up can only
    // finish by giving up on the fetch.
    server.on("app/assets/assets/config.json", QString(), Response::json(Json::object()).after(60s));
    testing_support::CapturedLog log;
    QElapsedTimer timer;
    timer.start();
    auto runtime = testing_support::awaitTask(app::startup::runStartup(memoryServices()));
    EXPECT_LT(timer.elapsed(), 4000);
    // The lower bound shows that the server was really waited for and not skipped.
    EXPECT_GE(timer.elapsed(), 1900);
    ASSERT_TRUE(runtime.rootView);
    EXPECT_EQ(runtime.config.agreementText, QStringLiteral("local"));
    // Giving up on the fetch still ends the step with its success line, and the local values
    // stand.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("✅ Startup: merged app config load"))) << log.text().toStdString();
}

TEST_F(RunStartupTest, AFailingMediaEngineIsLoggedAndStartUpGoesOn) {
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}});
    app::startup::setMediaEngineInitializer([] { throw platform::StateError(QStringLiteral("no engine here")); });
    testing_support::CapturedLog log;
    // Takes the numeric locale from the environment, which may differ from "C". The check after
    // the run shows that start-up leaves it at "C" even when the media engine fails.
    std::setlocale(LC_NUMERIC, "");
    auto runtime = testing_support::awaitTask(app::startup::runStartup(memoryServices()));
    // The initializer stays set beyond this run, so it is taken out before another test can meet
    // it.
    app::startup::setMediaEngineInitializer({});
    EXPECT_TRUE(runtime.rootView);
    // A null locale only asks for the current one and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    ASSERT_GE(log.lines().size(), 3);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("⚠️ "))) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral("no engine here"))) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[1].startsWith(QStringLiteral("Stack trace: ")));
    // The OpenHarmony steps are not run here: the configuration comes next.
    EXPECT_EQ(log.lines()[2], QStringLiteral("⏳ Startup: local app config load"));
}

TEST_F(RunStartupTest, MissingAddressStopsBeforeTheClientAndErrorsFromHooksLeaveCrashFiles) {
    // Blanks alone count as a missing address, just as an absent key would.
    writeLocal(Json{{"apiUrl", "   "}});
    EXPECT_THROW((void)testing_support::awaitTask(app::startup::runStartup(memoryServices())),
                 app::startup::MissingServerAddressError);
    app::startup::reportCaughtError(std::make_exception_ptr(platform::StateError("painted wrong")),
                                    QStringLiteral("painting"));
    const auto files = QDir(app::crash::CrashReporter::crashDirectory()).entryList({"*.json"}, QDir::Files);
    // The run that threw and the error reported afterwards leave one file between them.
    ASSERT_EQ(files.size(), 1);
}

}  // namespace
