#pragma once

#include "content/clipboard/clipboard_proof.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// Diagnostic records of the paste hooks. They go to a sink only when one is
// attached (none is by default): clipboard text can be another program's
// secret, so no log line, log file or crash file ever holds it.
namespace content::clipboard {

struct PasteTraceRecord {
    qint64 pasteId = 0;
    qint64 controllerId = 0;
    QString controllerTag;  // type name and identity
    QString hook;           // "clipboard-paste" or "unprocessed-paste"
    // clipboard-paste: "internal-delta", "plain-math-marker",
    // "default-fallback", "exception"; unprocessed-paste:
    // "plain-math-marker", "image-bytes+html", "image-bytes", "html-images",
    // "default-fallback", "exception".
    QString outcome;
    qint64 selectionBase = -1;
    qint64 selectionExtent = -1;
    qint64 documentLength = 0;
    std::optional<ClipboardProofCheck> proof;
    QString textPreview;
    QString htmlPreview;
    QString imageHead;
    QStringList readFailures;
    QString stack;       // the first 8 lines when the hook began, " | "-joined
    QString error;
    QString errorStack;  // the first 10 lines of the failure's own trace
};

using PasteTraceSink = std::function<void(const PasteTraceRecord&)>;
// An empty function detaches the sink.
void setPasteTraceSink(PasteTraceSink sink);
[[nodiscard]] bool hasPasteTraceSink();
void emitPasteTrace(const PasteTraceRecord& record);
// A process-wide counter.
[[nodiscard]] qint64 nextPasteId();

// Runs of white space as one blank, trimmed, cut to 80 characters + "...".
[[nodiscard]] QString previewSnippet(const QString& text);
// Up to 12 bytes as two-digit lower-case hex separated by blanks, " …" when
// there are more.
[[nodiscard]] QString byteHead(const QByteArray& bytes);
// The first `count` non-empty lines of a trace, each trimmed with its white
// space collapsed, joined by " | ".
[[nodiscard]] QString traceLines(const QString& trace, int count);
// The current stack's first 8 lines; the failure's own trace (10 lines) when
// it is a platform::Failure, else empty.
[[nodiscard]] QString currentStackLines();
[[nodiscard]] QString failureStackLines(std::exception_ptr error);

}  // namespace content::clipboard
