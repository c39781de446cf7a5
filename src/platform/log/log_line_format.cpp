#include "platform/log/log_line_format.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace platform::log {

namespace {

// Never destroyed: read by whatever thread logs last.
struct Formatting {
    std::atomic<bool> ended{false};
    // Lines being formatted with Qt's pattern now.
    std::atomic<int> inPattern{0};
};

Formatting& formatting() {
    static Formatting* const kept = new Formatting;
    return *kept;
}

// Runs at exit before Qt's pattern goes (registered after the pattern was
// made), and waits for lines already inside it.
void endPatternUse() {
    Formatting& state = formatting();
    state.ended = true;
    while (state.inPattern > 0) std::this_thread::yield();
}

QString defaultForm(const QMessageLogContext& context, const QString& line) {
    const char* category = context.category;
    if (!category || qstrcmp(category, "default") == 0) return line;
    return QString::fromUtf8(category) + QStringLiteral(": ") + line;
}

}  // namespace

QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& line) {
    Formatting& state = formatting();
    // Counted before the flag is read, so that endPatternUse either sees
    // this line or this line sees the flag.
    ++state.inPattern;
    if (!state.ended) {
        QString formatted = qFormatLogMessage(type, context, line);
        --state.inPattern;
        return formatted;
    }
    --state.inPattern;
    return defaultForm(context, line);
}

void keepLogLineFormatSafeAtExit() {
    static const bool registered = [] {
        // Qt makes its pattern on first use; exit handlers run in the
        // reverse order of their registration.
        (void)qFormatLogMessage(QtDebugMsg, QMessageLogContext(), QString());
        return std::atexit(&endPatternUse) == 0;
    }();
    (void)registered;
}

}  // namespace platform::log
