#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::richtext {

// Image bytes as the clipboard holds them, with the media type it named.
struct ClipboardImage {
    QByteArray bytes;
    std::optional<QString> mimeType;
};

// The system clipboard as the editors see it. Reads are tasks: the system
// may take its time (or another program may), and a paste that waits must
// not block the next keystroke. A read that fails throws; callers count that
// as nothing of that kind. Writes throw on failure too.
class ClipboardBridge {
public:
    virtual ~ClipboardBridge() = default;

    [[nodiscard]] virtual bool supportsHtml() const = 0;
    [[nodiscard]] virtual bool supportsImage() const = 0;

    // None when the clipboard holds nothing of that kind.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> readText() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> readHtml() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<ClipboardImage>> readImage() = 0;

    [[nodiscard]] virtual QCoro::Task<> writeText(QString text) = 0;
    // HTML and its plain text as one clipboard entry: writing the text after
    // the HTML as a second entry would replace the HTML.
    [[nodiscard]] virtual QCoro::Task<> writeHtmlAndText(QString html, QString text) = 0;
    [[nodiscard]] virtual QCoro::Task<> writeImage(QByteArray bytes, QString mimeType) = 0;
};

// The process-wide bridge: the one set with setClipboardBridge, else the
// system clipboard (QtClipboardBridge).
[[nodiscard]] ClipboardBridge& clipboardBridge();
// The caller keeps ownership; nullptr puts the system clipboard back.
void setClipboardBridge(ClipboardBridge* bridge);

// Sets a bridge for a scope (a test) and puts the previous one back after.
class ClipboardBridgeOverride {
public:
    explicit ClipboardBridgeOverride(ClipboardBridge& bridge);
    ~ClipboardBridgeOverride();
    ClipboardBridgeOverride(const ClipboardBridgeOverride&) = delete;
    ClipboardBridgeOverride& operator=(const ClipboardBridgeOverride&) = delete;

private:
    ClipboardBridge* previous_;
};

}  // namespace platform::richtext
