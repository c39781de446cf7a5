/*
 * Judges image sources and brings them into a form that can be pasted. Sources from HTML are first
 * cleaned and freed of duplicates; a later step keeps web addresses as they are and decodes data
 * URIs to write them again from their bytes. Raw clipboard bytes go through that same writer, so
 * both kinds of data URI come out alike. Whatever can't be read or has another scheme is left out
 * without an error.
 */
#include "content/clipboard/pasted_images.h"

#include "platform/richtext/html_document.h"
#include "platform/richtext/media_type.h"

#include <QSet>
#include <QUrl>

namespace content::clipboard {

std::optional<DataUriPayload> decodeDataUri(const QString& text) {
    if (!text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) return std::nullopt;
    // For "data:image/PNG;base64,QUJD" this gives "image/PNG" and "base64". The marker counts only
    // in last place and is removed, which leaves the type "image/png" and the bytes "ABC".
    QStringList parameters = text.mid(5, comma - 5).split(QLatin1Char(';'));
    bool base64 = false;
    if (!parameters.isEmpty() && parameters.last().trimmed().compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0) {
        base64 = true;
        parameters.removeLast();
    }
    QString mimeType = parameters.isEmpty() ? QString() : parameters.first().trimmed().toLower();
    if (mimeType.isEmpty()) mimeType = QStringLiteral("text/plain");
    // Percent escapes are undone before the base64 step, since characters such as "+" may arrive
    // as "%2B".
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1).toUtf8());
    QByteArray bytes;
    if (base64) {
        QByteArray compact;
        compact.reserve(payload.size());
        // Line breaks and blanks are taken out first, because the strict decoding below would
        // reject the whole payload for them.
        for (const char c : payload)
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
        auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        bytes = std::move(*decoded);
    } else {
        bytes = payload;
    }
    if (bytes.isEmpty()) return std::nullopt;
    return DataUriPayload{std::move(bytes), std::move(mimeType)};
}

std::optional<QString> pasteImageBytesAsDataUri(const QByteArray& bytes, const std::optional<QString>& mimeType) {
    if (bytes.isEmpty()) return std::nullopt;
    // The type found in the bytes wins over the declared one, which is used only when the bytes
    // aren't recognised; PNG is the last resort.
    QString type = platform::richtext::mediaTypeOfBytes(bytes).value_or(QString());
    if (type.isEmpty() && mimeType) type = mimeType->trimmed();
    if (type.isEmpty()) type = QStringLiteral("image/png");
    return QStringLiteral("data:") + type + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

bool isWebImageSource(const QString& source) {
    const QUrl url(source.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QStringList collectPastableImageSources(const QStringList& sources) {
    QStringList usable;
    for (const QString& raw : sources) {
        // Stored as it was judged: a source is validated trimmed, so it is
        // kept trimmed too.
        const QString source = raw.trimmed();
        if (source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            if (const auto payload = decodeDataUri(source))
                if (auto uri = pasteImageBytesAsDataUri(payload->bytes, payload->mimeType)) usable << *uri;
            continue;
        }
        // Relative paths and schemes such as "file:" fail this test and are dropped.
        if (isWebImageSource(source)) usable << source;
    }
    return usable;
}

std::optional<QString> cleanImageSource(const QString& raw) {
    QString value = raw.trimmed();
    // The 5 stands for "url(" and ")": url('a.png') has 12 characters, the middle 7 are kept, and
    // the quotes go in the step below.
    if (value.startsWith(QLatin1String("url("), Qt::CaseInsensitive) && value.endsWith(QLatin1Char(')')))
        value = value.mid(4, value.size() - 5).trimmed();
    if (value.size() == 1 && (value == QLatin1String("\"") || value == QLatin1String("'"))) return std::nullopt;
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    value = value.trimmed();
    if (value.isEmpty()) return std::nullopt;
    return value;
}

QStringList htmlImageSources(const platform::richtext::HtmlDocument* document) {
    QStringList sources;
    if (!document || !document->isReadable()) return sources;
    // Duplicates are found after cleaning, so url(a.png) and a.png count once. Document order is
    // kept, as the paste hook treats the first source specially.
    QSet<QString> seen;
    for (const QString& raw : document->imageSources()) {
        const auto source = cleanImageSource(raw);
        if (!source || seen.contains(*source)) continue;
        seen.insert(*source);
        sources << *source;
    }
    return sources;
}

}  // namespace content::clipboard
