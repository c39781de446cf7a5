/*
 * Sorts an image source by its prefix, then decodes the payload and measures it. The first check
 * that fails ends the call, so bytes and a MIME type leave only with the accepted outcome.
 */
#include "content/media/docx_data_image.h"

#include "content/media/pending_media_cache_store.h"

namespace content::media {

DocxDataImage classifyDocxDataImage(const QString& source) {
    using Outcome = DocxImportDataImageGateOutcome;
    if (!source.startsWith(QStringLiteral("data:"))) return {};
    const auto comma = source.indexOf(u',');
    if (!source.startsWith(QStringLiteral("data:image/")) || comma < 0) return {Outcome::failedFormat, {}, {}};
    // For "data:image/png;base64,AAAA" the comma is at 21, so the header is the 16 characters
    // "image/png;base64".
    const QString header = source.mid(5, comma - 5);
    const QByteArray payload = QStringView(source).mid(comma + 1).toLatin1();
    QByteArray decoded;
    if (header.endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive)) {
        auto strict = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
        if (!strict) return {Outcome::failedFormat, {}, {}};
        decoded = std::move(*strict);
    } else {
        decoded = QByteArray::fromPercentEncoding(payload);
    }
    if (decoded.isEmpty()) return {Outcome::failedFormat, {}, {}};
    // The limit applies to the decoded bytes, not to the longer base64 text; a size exactly at the
    // limit passes.
    if (decoded.size() > kMediaSizeLimit) return {Outcome::failedSize, {}, {}};
    const QString mime = header.section(u';', 0, 0).trimmed();
    return {Outcome::materializable, mime, std::move(decoded)};
}

}  // namespace content::media
