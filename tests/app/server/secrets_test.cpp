/*
 * Plants random tokens and a password in sessions and calls, then searches the captured log and
 * the files on disk for them. Three situations are covered: a working store in memory with a
 * server that echoes what it was sent, a store that refuses to work, and the real system keyring
 * when the session bus offers one. Each value is unique to its run, so a match can be blamed on
 * the code under test. The log capture must start before the client is used, because lines written
 * earlier would not be searched.
 */
#include "server_fixture.h"

#include "app/errors/log_app_error.h"
#include "app/errors/to_app_error.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/keychain_secure_store.h"
#include "support/server/captured_log.h"
#include "support/temp_dir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

using namespace std::chrono_literals;
using server_testing::Grant;
using server_testing::makeGrant;
using testing_support::RecordedRequest;
using testing_support::Response;

namespace {

// The random part keeps files left by earlier runs from matching, and the prefix shows in a
// failure message which kind of value leaked.
QString secret(const char* what) { return QString::fromLatin1(what) + QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Every file under `root` that holds one of `secrets`.
QStringList filesHolding(const QString& root, const QStringList& secrets) {
    QStringList found;
    // Hidden and system entries are asked for explicitly, since configuration and keyring files
    // are often dot files, which a plain QDir::Files listing leaves out.
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        for (const auto& text : secrets) {
            // The search is for the UTF-8 bytes of the value as they stand. A file that holds two
            // of the values is listed twice, which does no harm because callers compare the result
            // with an empty list.
            if (bytes.contains(text.toUtf8())) found << path;
        }
    }
    return found;
}

// The places a careless store could have written to: the program's own
// directories (under the test's root) and the standard locations.
QStringList placesToScan(const QString& root) {
    QStringList places{root};
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
                                QStandardPaths::GenericConfigLocation, QStandardPaths::CacheLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // Qt returns an empty path when it cannot determine a location. QDir would take that for
        // the current directory, so it has to be ruled out before exists() is asked.
        if (!path.isEmpty() && QDir(path).exists()) places << path;
    }
    return places;
}

class Secrets : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        // The base class goes first because path() depends on the temporary directory it sets up.
        // The root must then be in place before a client is made.
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
        ASSERT_TRUE(server.listen());
    }
    // The root is set through a static function and would outlive this test object, so it is
    // replaced here.
    void TearDown() override { platform::storage::AppDirectories::setRootForTesting(QString()); }

    std::unique_ptr<app::server::ServerClient> makeClient(std::unique_ptr<platform::storage::SecureStore> store) {
        return app::server::createServerClient(server.url().toString(),
                                               {.secureStore = std::move(store),
                                                .connectivityMonitor = std::make_unique<server_testing::ScriptedMonitor>()});
    }

    // Maps and logs a failure the way screens do.
    static void report(const std::exception_ptr& error) {
        app::errors::logAppError(*app::errors::toAppError(error), QStringLiteral("SecretsTest"));
    }

    void expectNowhere(const testing_support::CapturedLog& log, const QStringList& secrets) {
        for (const auto& text : secrets) EXPECT_FALSE(log.contains(text)) << text.toStdString();
        for (const auto& place : placesToScan(path()))
            EXPECT_EQ(filesHolding(place, secrets), QStringList()) << place.toStdString();
    }

    testing_support::TestServer server;
};

TEST_F(Secrets, NoTokenReachesALogLineOrAFile) {
    const QString access1 = secret("access-"), refresh1 = secret("refresh-");
    const QString access2 = secret("access-"), refresh2 = secret("refresh-");
    const QString password = secret("password-");
    const QStringList secrets{access1, refresh1, access2, refresh2, password};

    testing_support::CapturedLog log;
    auto client = makeClient(std::make_unique<platform::storage::MemorySecureStore>());
    auto& session = client->authSessionManager();
    // The handler tells the two refresh tokens apart. refresh1 is exchanged for access2 and
    // refresh2; anything else, refresh2 included, gets a 401 whose message repeats the token. The
    // lambda refers to locals of the test, so it must not be called once the body has ended.
    server.on("jwtRefresh", "refreshAccessToken", [&](const RecordedRequest& request) {
        return request.args.value("refreshToken", "") == refresh1.toStdString()
                   ? testing_support::recordReply(makeGrant(access2, refresh2, 3600s))
                   : Response::error(401, "ServerException", {{"message", request.args.value("refreshToken", "")}});
    });
    // Answers echo what they were sent, as a careless server would.
    server.on("user", "save", [](const RecordedRequest& request) {
        return Response::error(500, "NoSuchRecord", {{"echo", request.args}, {"authorization", request.authorization().toStdString()}});
    });
    server.on("user", "findSelf", [&](const RecordedRequest& request) {
        // Only the renewed token gets a value, so a result of 1 proves that access1 was replaced
        // before the call was answered.
        return request.authorization() == ("Bearer " + access2).toUtf8() ? Response::json(1) : Response::empty(401);
    });

    // Sign-in, then a call that renews the key first.
    testing_support::awaitTask(session.updateSignedInUser(makeGrant(access1, refresh1, 10s)));
    EXPECT_EQ(testing_support::awaitTask(client->user().call<std::int64_t>(QStringLiteral("findSelf"))), 1);
    // A failing call carrying a password argument.
    try {
        // The scripted 500 sends back both the password and the authorization header, so the error
        // handed to report() really contains values that must not be logged.
        testing_support::awaitTask(client->user().call<void>(
            QStringLiteral("save"), platform::rpc::CallArguments().add("password", password)));
        ADD_FAILURE() << "no error";
    } catch (...) {
        report(std::current_exception());
    }
    // Exhaustion: the renewed grant's refresh token is refused.
    testing_support::awaitTask(session.refreshKey(true));
    // The forced refresh sent refresh2 although access2 had about an hour left. The 401 it
    // received ends the session.
    EXPECT_FALSE(session.isSignedIn());
    try {
        testing_support::awaitTask(client->user().call<std::int64_t>(QStringLiteral("findSelf")));
    } catch (...) {
        report(std::current_exception());
    }
    // An empty log would pass the search without proving anything.
    ASSERT_FALSE(log.lines().isEmpty());
    expectNowhere(log, secrets);
}

TEST_F(Secrets, AKeyringThatFailsKeepsTheGrantOutOfEveryFile) {
    const QString access = secret("access-"), refresh = secret("refresh-");
    auto memory = std::make_unique<platform::storage::MemorySecureStore>();
    // The store has to be made unavailable before it is moved into the client, since the local
    // pointer is null afterwards.
    memory->setUnavailable(true);
    testing_support::CapturedLog log;
    auto client = makeClient(std::move(memory));
    try {
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(makeGrant(access, refresh, 3600s)));
        ADD_FAILURE() << "signed in without a keyring";
    } catch (...) {
        report(std::current_exception());
    }
    // A grant that could not be stored must not stay in use from memory either.
    EXPECT_FALSE(client->authSessionManager().isSignedIn());
    expectNowhere(log, {access, refresh});
}

bool secretServiceOnTheBus() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The order of the conditions matters: interface() is null without a connection and must be
    // tested before it is used. A query that fails yields false, so the test is then skipped
    // rather than failed.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

TEST_F(Secrets, TheSystemKeyringNeverLeavesTheGrantInAPlainFile) {
    if (!secretServiceOnTheBus())
        GTEST_SKIP() << "no Secret Service on the session bus; run the tests under scripts/with-keyring";
    const QString access = secret("access-"), refresh = secret("refresh-");
    // A service name of its own keeps this run's entry apart from those of other runs and
    // programs.
    const QString service = QStringLiteral("lorvan-session-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto client = makeClient(std::make_unique<platform::storage::KeychainSecureStore>(service));
    auto& session = client->authSessionManager();
    testing_support::awaitTask(session.updateSignedInUser(makeGrant(access, refresh, 3600s)));
    // Reading back from the keyring makes the token check below speak for the stored copy, not for
    // the one left in memory by signing in.
    testing_support::awaitTask(session.restore());
    ASSERT_TRUE(session.isSignedIn());
    EXPECT_EQ(session.currentGrant()->token(), access);

    // Under scripts/with-keyring HOME is a throwaway directory, keyring included.
    if (!qEnvironmentVariableIsEmpty("LORVAN_KEYRING_HOME"))
        EXPECT_EQ(filesHolding(qEnvironmentVariable("HOME"), {access, refresh}), QStringList());
    for (const auto& place : placesToScan(path())) EXPECT_EQ(filesHolding(place, {access, refresh}), QStringList());
    // A null grant signs out. The restore after it shows that the keyring entry is gone as well,
    // so nothing of this run stays behind.
    testing_support::awaitTask(session.updateSignedInUser(nullptr));
    testing_support::awaitTask(session.restore());
    EXPECT_FALSE(session.isSignedIn());
}

}  // namespace
