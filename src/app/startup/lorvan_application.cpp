/*
 * Keeps the event loop going when an event handler throws, and routes failures to the crash
 * reporter. notify passes what it catches to reportCaughtError, while failures of detached tasks
 * reach the reporter through the sink set in installUnhandledErrorHook, without the stderr text.
 * installStartup has to run before runStartup, which calls the registered media initializer as its
 * first step.
 */
#include "app/startup/lorvan_application.h"

#include "app/crash/crash_reporter.h"
#include "app/pointer/pointer_dispatch_hook.h"
#include "app/startup/run_startup.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/media/media_engine.h"

#include <cstdio>

namespace app::startup {

LorvanApplication::LorvanApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LorvanApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Pointer events pass through the pointer-kind tracking, when it is
        // installed, so that hit tests see the batch's pointer.
        if (const auto& pointerHook = app::pointer::pointerDispatchHook(); pointerHook && event->isPointerEvent()) {
            // The lambda holds receiver and event by reference, so the hook can use it only until
            // this call returns.
            return pointerHook(event, [&]() { return QApplication::notify(receiver, event); });
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCaughtError(std::current_exception(), QStringLiteral("an event handler"));
        // False reports the event as not handled; letting the exception go on would unwind through
        // Qt's event loop, which does not support that.
        return false;
    }
}

void reportCaughtError(std::exception_ptr error, const QString& context) {
    const QString text = platform::describeException(error);
    const QString trace = platform::stackTraceOf(error).toString();
    std::fprintf(stderr, "══╡ EXCEPTION CAUGHT IN %s ╞══\n%s\n%s\n", qUtf8Printable(context.toUpper()),
                 qUtf8Printable(text), qUtf8Printable(trace));
    std::fflush(stderr);
    // An empty trace is recorded as absent, not as an empty string.
    app::crash::CrashReporter::recordError(text, trace.isEmpty() ? std::nullopt : std::optional<QString>(trace));
}

void installUnhandledErrorHook() {
    platform::async::setUnhandledErrorSink([](std::exception_ptr error, const QString&) {
        const QString trace = platform::stackTraceOf(error).toString();
        app::crash::CrashReporter::recordError(platform::describeException(error),
                                               trace.isEmpty() ? std::nullopt : std::optional<QString>(trace));
    });
}

void installStartup() {
    installUnhandledErrorHook();
    setMediaEngineInitializer(&platform::media::initializeMediaEngine);
}

}  // namespace app::startup
