#include "platform/log/safe_log_handler.h"

#include "platform/log/redact_secrets.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace platform::log {

namespace {

const QString kCutMarker = QStringLiteral("... [cut]");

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

LogLineWriter& extraWriter() {
    static LogLineWriter writer;
    return writer;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = safeLogLine(message);
    const QByteArray formatted = qFormatLogMessage(type, context, line).toLocal8Bit();
    std::fprintf(stderr, "%s\n", formatted.constData());
    std::fflush(stderr);
    if (extraWriter()) extraWriter()(type, line);
}

}  // namespace

QString safeLogLine(const QString& message) {
    // Cut before redacting, so a megabyte message costs no megabyte of
    // pattern matching; cut again, as a redaction may lengthen a line.
    return cut(redactSecrets(cut(message)));
}

LogLineWriter installSafeLogHandler(LogLineWriter alsoTo) {
    LogLineWriter previous = std::exchange(extraWriter(), std::move(alsoTo));
    qInstallMessageHandler(&handle);
    return previous;
}

}  // namespace platform::log
