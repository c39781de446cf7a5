#include "content/media/docx_import_image_summary.h"

#include "content/format/media_rewrites.h"
#include "content/format/table_embeds.h"
#include "content/media/pending_media_cache_store.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

namespace content::media {

namespace {

using platform::json::Json;

// The decoded size of a "data:" address, or none when it does not decode.
std::optional<qint64> dataUriPayloadSize(const QString& uri) {
    const auto comma = uri.indexOf(u',');
    if (!uri.startsWith(QStringLiteral("data:")) || comma < 0) return std::nullopt;
    const QString header = uri.mid(5, comma - 5);
    const QByteArray payload = uri.mid(comma + 1).toLatin1();
    if (header.endsWith(QStringLiteral(";base64"))) {
        const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || (*decoded).isEmpty()) return std::nullopt;
        return (*decoded).size();
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(payload);
    if (decoded.isEmpty()) return std::nullopt;
    return decoded.size();
}

void classify(const QString& source, DocxImportImageSummary& summary) {
    if (!source.startsWith(QStringLiteral("data:image/"))) {
        ++summary.unparsable;
        return;
    }
    const auto size = dataUriPayloadSize(source);
    if (!size)
        ++summary.unparsable;
    else if (*size > kMediaSizeLimit)
        ++summary.oversized;
    else
        ++summary.importable;
}

}  // namespace

DocxImportImageSummary summarizeDocxImportImages(const QString& deltaJson, const QStringList& warningKinds) {
    DocxImportImageSummary summary;
    if (!deltaJson.trimmed().isEmpty()) {
        try {
            Json parsed = platform::json::parse(deltaJson.toUtf8());
            Json ops;
            if (parsed.is_array())
                ops = std::move(parsed);
            else if (parsed.is_object() && parsed.contains("ops") && parsed["ops"].is_array())
                ops = parsed["ops"];
            else
                throw std::invalid_argument("不支持的 deltaJson 形态");
            for (const auto& op : ops) {
                if (!op.is_object()) continue;
                const auto insert = op.find("insert");
                if (insert == op.end() || !insert->is_object()) continue;
                const auto image = insert->find("image");
                if (image == insert->end() || !image->is_string() || image->get_ref<const std::string&>().empty())
                    continue;
                const QString source = platform::json::toQString(image->get_ref<const std::string&>());
                if (source.startsWith(QStringLiteral("data:")))
                    classify(source, summary);
                else
                    ++summary.referenced;
            }
            // Table images: only data-image runs count.
            (void)content::format::rewriteTableEmbedRuns(ops, [&](const Json& run) -> std::optional<Json> {
                if (const auto source = content::format::dataImageSourceOf(run)) classify(*source, summary);
                return std::nullopt;
            });
        } catch (...) {
            // The counts made so far stand.
        }
    }
    for (const auto& kind : warningKinds) {
        if (kind == QStringLiteral("pendingUploadRequired")) ++summary.pendingUploadWarnings;
        if (kind == QStringLiteral("unsupportedImage")) ++summary.unsupportedWarnings;
    }
    return summary;
}

}  // namespace content::media
