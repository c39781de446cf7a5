// Started by off_thread_exit_test: the application goes while a worker is
// still busy with work a coroutine awaits. Prints what the worker and the
// coroutine got to, so the test can tell a resumed wait from a lost one.
#include "platform/async/off_thread.h"
#include "platform/async/unawaited.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QCoro::Task<> awaitSlowWork() {
    try {
        co_await platform::async::runOffThread([] {
            QThread::msleep(300);
            say("work finished");
        });
        say("resumed with the answer");
    } catch (const platform::async::CancelledError&) {
        say("resumed as cancelled");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::async::startDetached(awaitSlowWork(), QStringLiteral("slow work"));
    QTimer::singleShot(20, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
