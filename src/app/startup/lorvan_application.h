#pragma once

#include <QApplication>

namespace app::startup {

// The toolkit error hook: every exception that leaves an event handler is
// written to standard error and recorded as a crash file instead of ending
// the process.
class LorvanApplication : public QApplication {
public:
    LorvanApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs the platform error hook: failed tasks nobody awaits are recorded.
void installUnhandledErrorHook();

// What start-up's own library registers: the error hook above and the media
// engine's initialisation.
void installStartup();

// The report of an exception caught by a hook: standard error, then the
// crash reporter.
void reportCaughtError(std::exception_ptr error, const QString& context);

}  // namespace app::startup
