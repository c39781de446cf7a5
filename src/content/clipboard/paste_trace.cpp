/*
 * Holds the one process-wide sink for paste records and turns raw text, bytes and stack traces
 * into the short strings those records carry. Nothing is stored here but the sink and the last id
 * used.
 */
#include "content/clipboard/paste_trace.h"

#include "platform/core/failure.h"

namespace content::clipboard {

namespace {

PasteTraceSink& sink() {
    static PasteTraceSink current;
    return current;
}

QString collapsedWhiteSpace(const QString& text) { return text.simplified(); }

}  // namespace

void setPasteTraceSink(PasteTraceSink next) { sink() = std::move(next); }

bool hasPasteTraceSink() { return bool(sink()); }

void emitPasteTrace(const PasteTraceRecord& record) {
    if (sink()) sink()(record);
}

// The first id is 1, so 0 stays the mark of a record that was given none.
qint64 nextPasteId() {
    static qint64 last = 0;
    return ++last;
}

QString previewSnippet(const QString& text) {
    const QString collapsed = collapsedWhiteSpace(text);
    return collapsed.size() > 80 ? collapsed.left(80) + QStringLiteral("...") : collapsed;
}

QString byteHead(const QByteArray& bytes) {
    QStringList parts;
    // The cast to quint8 keeps bytes from 0x80 up from turning negative where char is signed: 0x89
    // 0x50 gives "89 50".
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes.size(), 12); ++i)
        parts << QStringLiteral("%1").arg(quint8(bytes.at(i)), 2, 16, QLatin1Char('0'));
    QString head = parts.join(QLatin1Char(' '));
    if (bytes.size() > 12) head += QStringLiteral(" …");
    return head;
}

QString traceLines(const QString& trace, int count) {
    QStringList lines;
    for (const QString& line : trace.split(QLatin1Char('\n'))) {
        const QString cleaned = collapsedWhiteSpace(line);
        if (cleaned.isEmpty()) continue;
        lines << cleaned;
        if (lines.size() == count) break;
    }
    return lines.join(QStringLiteral(" | "));
}

QString currentStackLines() { return traceLines(platform::StackTrace::capture(1).toString(), 8); }

QString failureStackLines(std::exception_ptr error) {
    // Rethrowing is how the type behind an exception_ptr is found. A null pointer or another type
    // of exception ends in the empty string.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const platform::Failure& failure) {
        return traceLines(failure.stackTrace().toString(), 10);
    } catch (...) {
    }
    return {};
}

}  // namespace content::clipboard
