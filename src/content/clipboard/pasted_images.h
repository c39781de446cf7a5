#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::richtext {
class HtmlDocument;
}

// Images that arrive by paste: clipboard bytes as "data:" URIs, and the
// sources of pasted HTML that may become image embeds.
namespace content::clipboard {

struct DataUriPayload {
    QByteArray bytes;
    QString mimeType;
};

// A "data:" URI (any letter case) with its media type, an optional
// ";base64" and its payload; none when it is not one or holds no bytes.
[[nodiscard]] std::optional<DataUriPayload> decodeDataUri(const QString& text);

// "data:" + the media type (recognised from the first 12 bytes, else the
// hint, else "image/png") + ";base64," + the bytes; none without bytes.
[[nodiscard]] std::optional<QString> pasteImageBytesAsDataUri(const QByteArray& bytes,
                                                              const std::optional<QString>& mimeType = std::nullopt);

// An address an image view may fetch: it parses with the scheme http or
// https (any case) and a non-empty host.
[[nodiscard]] bool isWebImageSource(const QString& source);

// The sources that may be pasted, in order: a "data:" source that decodes,
// written again from its bytes; a web address (isWebImageSource) unchanged;
// nothing else ("blob:", "cid:", "file:", "httpfoo:" ...).
[[nodiscard]] QStringList collectPastableImageSources(const QStringList& sources);

// A raw src value cleaned: trimmed, a url( … ) wrapper and matching quotes
// removed, trimmed again; none when nothing is left.
[[nodiscard]] std::optional<QString> cleanImageSource(const QString& raw);

// The distinct cleaned sources of the img elements of pasted HTML, in order
// of appearance; none from a missing or unreadable document.
[[nodiscard]] QStringList htmlImageSources(const platform::richtext::HtmlDocument* document);

}  // namespace content::clipboard
