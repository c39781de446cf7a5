// Runs each secure-store operation once against whatever session bus the
// environment names, and prints one line per operation: "<op> ok" or
// "<op> failed <kind>". Used to see the store fail closed without a bus.
#include "await_task.h"

#include "platform/storage/keychain_secure_store.h"
#include "platform/storage/storage_error.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

void report(const char* operation, const std::function<void()>& run) {
    try {
        run();
        std::printf("%s ok\n", operation);
    } catch (const platform::Failure& failure) {
        std::printf("%s failed %s: %s\n", operation, qPrintable(failure.kind()), qPrintable(failure.message()));
    } catch (const std::exception& other) {
        std::printf("%s failed %s\n", operation, other.what());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: keychain_child <service> <secret>\n");
        return 2;
    }
    platform::storage::KeychainSecureStore store(QString::fromLocal8Bit(argv[1]));
    const QString secret = QString::fromLocal8Bit(argv[2]);
    const QString key = QStringLiteral("session");
    using storage_test::awaitTask;
    report("write", [&] { awaitTask(store.write(key, secret)); });
    report("read", [&] { (void)awaitTask(store.read(key)); });
    report("remove", [&] { awaitTask(store.remove(key)); });
    return 0;
}
