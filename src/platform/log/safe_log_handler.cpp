#include "platform/log/safe_log_handler.h"

#include "platform/log/log_line_format.h"
#include "platform/log/redact_secrets.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform::log {

namespace {

constexpr QLatin1StringView kCutMarker("... [cut]");

QString cutLine(QStringView line) {
    if (line.size() <= kMaxLogLineLength) return line.toString();
    qsizetype keep = kMaxLogLineLength - kCutMarker.size();
    if (line.at(keep - 1).isHighSurrogate()) --keep;
    return line.left(keep).toString() + kCutMarker;
}

// Each line of a message on its own: a stack trace keeps its frames.
QString cut(const QString& message) {
    if (message.size() <= kMaxLogLineLength) return message;
    QStringList lines;
    for (const QStringView line : QStringView(message).split(u'\n')) lines << cutLine(line);
    return lines.join(u'\n');
}

// Never destroyed, like the redaction's patterns: a thread may log while
// the process ends. The lock keeps lines of several threads from
// interleaving in the writer, which need not be thread-safe.
struct Extra {
    std::mutex mutex;
    LogLineWriter writer;
};

Extra& extra() {
    static Extra* const kept = new Extra;
    return *kept;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = safeLogLine(message);
    const QByteArray formatted = formatLogLine(type, context, line).toLocal8Bit();
    std::fprintf(stderr, "%s\n", formatted.constData());
    std::fflush(stderr);
    Extra& to = extra();
    const std::lock_guard lock(to.mutex);
    if (to.writer) to.writer(type, line);
}

}  // namespace

QString safeLogLine(const QString& message) {
    // Cut before redacting, so a megabyte message costs no megabyte of
    // pattern matching; cut again, as a redaction may lengthen a line.
    return cut(redactSecrets(cut(message)));
}

LogLineWriter installSafeLogHandler(LogLineWriter alsoTo) {
    LogLineWriter previous;
    {
        Extra& to = extra();
        const std::lock_guard lock(to.mutex);
        previous = std::exchange(to.writer, std::move(alsoTo));
    }
    keepLogLineFormatSafeAtExit();
    qInstallMessageHandler(&handle);
    return previous;
}

}  // namespace platform::log
