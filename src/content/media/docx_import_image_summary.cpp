/*
 * Counts the images of an imported Delta by how the import can treat them. One walk covers the
 * image embeds directly in the ops, a second the runs inside table embeds, and both send data
 * addresses through the same classifier into one summary. The warning tallies do not depend on the
 * Delta and are added last.
 */
#include "content/media/docx_import_image_summary.h"

#include "content/format/media_rewrites.h"
#include "content/format/table_embeds.h"
#include "content/media/docx_data_image.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

namespace content::media {

namespace {

using platform::json::Json;

// The default branch takes failedFormat but would also take notDataUrl, so an ordinary address
// passed in here would count as unparsable. The caller tests the prefix first for that reason.
void classify(const QString& source, DocxImportImageSummary& summary) {
    switch (classifyDocxDataImage(source).outcome) {
    case DocxImportDataImageGateOutcome::materializable: ++summary.importable; break;
    case DocxImportDataImageGateOutcome::failedSize: ++summary.oversized; break;
    default: ++summary.unparsable; break;
    }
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
                // Text inserts, other embeds and empty image strings are passed over without an
                // exception, since a throw here would end the walk and lose the images after it.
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
    // This loop stands outside the try, so a Delta that cannot be parsed still yields its warning
    // counts.
    for (const auto& kind : warningKinds) {
        if (kind == QStringLiteral("pendingUploadRequired")) ++summary.pendingUploadWarnings;
        if (kind == QStringLiteral("unsupportedImage")) ++summary.unsupportedWarnings;
    }
    return summary;
}

}  // namespace content::media
