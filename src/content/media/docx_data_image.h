#pragma once

#include <QByteArray>
#include <QString>

namespace content::media {

// How an imported document's image source is treated: `materializable`
// ones become pending uploads; "data:" images that do not decode
// (`failedFormat`) or exceed the upload limit (`failedSize`) become a
// placeholder text; anything else is not a data address at all.
enum class DocxImportDataImageGateOutcome { notDataUrl, materializable, failedFormat, failedSize };

struct DocxDataImage {
    DocxImportDataImageGateOutcome outcome = DocxImportDataImageGateOutcome::notDataUrl;
    // The data address's MIME type and its decoded bytes: only for
    // `materializable`.
    QString mimeType;
    QByteArray bytes;
};

// Base64 payloads are decoded strictly: one character outside the alphabet
// or a broken padding is `failedFormat`, never a truncated picture.
[[nodiscard]] DocxDataImage classifyDocxDataImage(const QString& source);

}  // namespace content::media
