/*
 * Holds secure stores to one contract through a shared round trip: the memory double runs it
 * directly, the keychain store only where a Secret Service is on the session bus. awaitTask turns
 * each asynchronous operation into a plain result or an exception, so failures can be checked with
 * EXPECT_THROW. The case without a bus runs in a child process, because it needs an environment of
 * its own, and is judged by the child's output and the files it leaves.
 */
#include "await_task.h"

#include "platform/storage/keychain_secure_store.h"
#include "platform/storage/memory_secure_store.h"
#include "platform/storage/storage_error.h"

#include "support/temp_dir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

using storage_test::awaitTask;

// The contract every store keeps, run against the memory double here and
// against the real keyring below.
void expectRoundTrip(SecureStore& store) {
    // The store must hold nothing under this key at the start, and the removal below leaves it
    // that way again.
    const QString key = QStringLiteral("session");
    // A missing key reads as no value, not as a failure.
    EXPECT_EQ(awaitTask(store.read(key)), std::nullopt);
    awaitTask(store.write(key, QStringLiteral("token-1 密码")));
    EXPECT_EQ(awaitTask(store.read(key)), QStringLiteral("token-1 密码"));
    awaitTask(store.write(key, QStringLiteral("token-2")));
    EXPECT_EQ(awaitTask(store.read(key)), QStringLiteral("token-2"));
    EXPECT_EQ(awaitTask(store.read(QStringLiteral("other"))), std::nullopt);
    awaitTask(store.remove(key));
    EXPECT_EQ(awaitTask(store.read(key)), std::nullopt);
    // Removing a key that is already gone must succeed; a failure would leave awaitTask as an
    // exception and fail the test.
    awaitTask(store.remove(key));
}

TEST(StorageMemorySecureStore, KeepsTheStoreContract) {
    MemorySecureStore store;
    expectRoundTrip(store);
}

TEST(StorageMemorySecureStore, ScriptedFailuresFailOnlyWhatWasAsked) {
    MemorySecureStore store;
    awaitTask(store.write(QStringLiteral("k"), QStringLiteral("old")));

    store.setFailing(MemorySecureStore::Operation::Write);
    EXPECT_THROW(awaitTask(store.write(QStringLiteral("k"), QStringLiteral("new"))), SecureStoreError);
    // The failed write must leave the old value in place, and reads still work while only writes
    // are set to fail.
    EXPECT_EQ(awaitTask(store.read(QStringLiteral("k"))), QStringLiteral("old"));

    store.setUnavailable(true);
    EXPECT_THROW((void)awaitTask(store.read(QStringLiteral("k"))), SecureStoreError);
    EXPECT_THROW(awaitTask(store.remove(QStringLiteral("k"))), SecureStoreError);
    // Looks into the double directly, since read() fails while the store is unavailable.
    EXPECT_EQ(store.values().value(QStringLiteral("k")), QStringLiteral("old"));

    store.setUnavailable(false);
    awaitTask(store.remove(QStringLiteral("k")));
    EXPECT_TRUE(store.values().isEmpty());
}

// The connection is checked first because a disconnected bus has no interface object to ask. Only
// a service that is registered at this moment counts; one that could merely be started on demand
// does not.
bool secretServiceOnTheBus() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

TEST(StorageKeychainSecureStore, RoundTripThroughTheSecretService) {
    if (!secretServiceOnTheBus())
        GTEST_SKIP() << "no Secret Service on the session bus; run the tests under scripts/with-keyring";
    // A random service name per run keeps leftovers of another run from breaking the first read,
    // which expects nothing.
    KeychainSecureStore store(QStringLiteral("lorvan-storage-test-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces));
    expectRoundTrip(store);
}

using StorageKeychainFailsClosed = testing_support::TempDirTest;

// Without a session bus no keyring can answer: every operation must fail,
// nothing may be written to a file instead, and the secret never shows.
TEST_F(StorageKeychainFailsClosed, WithoutABusEveryOperationFailsAndNothingIsWritten) {
    // Lies inside the temp directory, so a file written as a fallback lands where the search at
    // the end finds it.
    const QString home = filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing listens at this path. The variable is set and not just removed, because D-Bus
    // libraries may look for a bus in other places when it is missing.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + filePath(QStringLiteral("no-bus")));
    environment.insert(QStringLiteral("HOME"), home);
    // The XDG folders take precedence over HOME, so they are redirected as well.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "DISPLAY"})
        environment.remove(QString::fromLatin1(name));

    // The random part makes sure that a match in the output can only be this secret.
    const QString secret = QStringLiteral("never-shown-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(KEYCHAIN_CHILD), {QStringLiteral("lorvan-fail-closed"), secret});
    ASSERT_TRUE(child.waitForFinished(30000)) << child.errorString().toStdString();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    // The child exits with 0 even when its operations fail, since it reports those as lines.
    // Another code means wrong arguments or a crash.
    EXPECT_EQ(child.exitCode(), 0) << err.toStdString();

    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Stops here on a wrong count, because the loop indexes three lines in the order the child
    // runs its operations.
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    for (int i = 0; i < 3; ++i) {
        const QString operation = QStringList{"write", "read", "remove"}[i];
        EXPECT_TRUE(lines[i].startsWith(operation + QStringLiteral(" failed SecureStoreError")))
            << lines[i].toStdString();
    }
    EXPECT_FALSE(out.contains(secret));
    EXPECT_FALSE(err.contains(secret));

    // Hidden entries are included because .config and .local start with a dot.
    QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << "wrote " << files.next().toStdString();
}

}  // namespace
}  // namespace platform::storage
