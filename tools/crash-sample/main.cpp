// crash_sample ["message"]: writes one crash file as CrashReporter does
// (redacted and cut) under the program's support folder, and prints where.
#include "app/crash/crash_reporter.h"
#include "platform/async/unawaited.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {

// Both ways out end the event loop that main waits in: success quits with exit code 0, a failed
// write exits with 1. A path that made neither call would leave the process running. The message
// is taken by value because the coroutine can suspend at the co_await and must own its text.
QCoro::Task<> record(QString message) {
    try {
        const QString path = co_await app::crash::CrashReporter::writeCrashFile(
            message, QStringLiteral("#0 crash_sample::record(QString)\n"
                                    "#1 crash_sample::main\n"
                                    "#2 upload https://cdn.example.com/a.png?token=secret-token-123\n"
                                    "#3 __libc_start_main"));
        std::printf("crash file written: %s\n", qUtf8Printable(path));
    } catch (...) {
        std::fprintf(stderr, "crash_sample: the crash file could not be written\n");
        QCoreApplication::exit(1);
        co_return;
    }
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The program's name: its support folder is where the start-up upload looks.
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LORVAN_VERSION));
    const QStringList arguments = QCoreApplication::arguments();
    // arguments[0] is the program itself; without a real argument, the time of day tells one
    // sample from the next.
    const QString message = arguments.size() > 1 ? arguments[1]
                                                 : QStringLiteral("StateError: 示例崩溃（crash_sample %1）")
                                                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
    // quit and exit do nothing before exec has started the loop, so the work begins from a zero
    // timer.
    QTimer::singleShot(0, [message] { platform::async::startDetached(record(message), QStringLiteral("crash_sample")); });
    return QCoreApplication::exec();
}
