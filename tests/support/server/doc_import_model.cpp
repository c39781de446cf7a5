/*
 * Serves the Word import preview call and does the conversion locally. The installed handler
 * checks the size and the Base64 of the request, then passes the bytes to the static preview,
 * which unpacks the package, converts it and derives one status from the outcome. A document that
 * cannot be unpacked or has no content still gets a preview answer with blocking issues; only an
 * unusable request gets an HTTP error.
 */
#include "support/server/doc_import_model.h"

#include "platform/json/json.h"
#include "support/server/docx_conversion.h"
#include "support/server/docx_package.h"

namespace testing_support {

namespace models = protocol::models;

namespace {

const QString kFallbackReason = QStringLiteral("本地开发服务器未提供 Pandoc 主轨，已使用本地提取");
const QString kEmptyBody = QStringLiteral("文档中没有可导入的正文内容");

// The severity the converter gives each of its reasons; the review dialog
// reads the same defaults, so the items go without one.
bool needsReview(const QString& reason) {
    // Other reasons, such as a flattened list or an imported table, are still listed as items but
    // leave the verdict at success.
    return reason == QLatin1String("unsupportedTable") || reason == QLatin1String("unsupportedImage") ||
           reason == QLatin1String("unsupportedOmml") || reason == QLatin1String("needsLatex");
}

Response tooLarge(const QString& message) {
    return Response::error(413, QStringLiteral("ServerException"), {{"message", message.toStdString()}});
}

}  // namespace

models::Ptr<models::DocImportPreviewResponse> DocImportModel::preview(const QByteArray& document, bool dryRun,
                                                                      bool runOracleCompare) {
    // The refusal status is the starting value because the early return for an unreadable package
    // sends the fields without setting it again.
    models::DocImportPreviewResponse::Fields fields{.status = models::DocImportPreviewStatus::unsupportedFormat,
                                                    .dryRun = dryRun};
    fields.primaryTrack = models::DocImportPrimaryTrack::inProcessExtraction;
    fields.usedFallback = true;
    fields.fallbackReason = kFallbackReason;
    auto package = readDocxPackage(document);
    if (const auto* refusal = std::get_if<DocxPackageRefusal>(&package)) {
        fields.blockingIssues = std::vector<QString>{refusal->message};
        return models::DocImportPreviewResponse::create(std::move(fields));
    }
    auto conversion = convertDocx(std::get<DocxPackage>(package));
    fields.conversionWarnings = std::vector<QString>(conversion.warnings.begin(), conversion.warnings.end());
    // Only non-blank run text, pictures, formulas and tables count as content, so a document of
    // bare list markers or spaces is blocked here.
    if (!conversion.hasContent) {
        fields.status = models::DocImportPreviewStatus::blockingFailure;
        fields.blockingIssues = std::vector<QString>{kEmptyBody};
        return models::DocImportPreviewResponse::create(std::move(fields));
    }
    std::vector<models::Ptr<models::DocImportNeedsReviewItem>> items;
    bool review = false;
    for (const auto& note : conversion.notes) {
        review = review || needsReview(note.reason);
        // The id is built before the push, so the items are numbered docx-1, docx-2 and so on.
        items.push_back(models::DocImportNeedsReviewItem::create(
            {.traceId = QStringLiteral("docx-%1").arg(items.size() + 1),
             .reason = note.reason,
             .detail = note.detail.isEmpty() ? std::nullopt : std::optional<QString>(note.detail)}));
    }
    fields.deltaJson = QString::fromStdString(platform::json::encode(conversion.ops));
    fields.needsReviewItems = std::move(items);
    fields.blockingIssues = std::vector<QString>{};
    // A requested comparison outranks the review verdict; the review items are sent along either
    // way.
    fields.status = runOracleCompare ? models::DocImportPreviewStatus::oracleUnavailable
                    : review         ? models::DocImportPreviewStatus::needsReview
                                     : models::DocImportPreviewStatus::success;
    return models::DocImportPreviewResponse::create(std::move(fields));
}

void DocImportModel::install(TestServer& server) {
    server.endpoints().docImport.previewImport =
        [this](const RecordedRequest& request, const models::Ptr<models::DocImportPreviewRequest>& preview) -> Response {
        // Counted before the checks, so refused requests count too.
        ++previews_;
        if (!preview) return Response::error(400, QStringLiteral("ServerException"), {{"message", "缺少导入请求"}});
        const QString base64 = preview->docxBytesBase64().value_or(QString());
        // Base64 is four characters for three bytes: refused before decoding.
        if (request.body.size() > kDocumentLimit / 3 * 4 + 64 * 1024 || base64.size() > kDocumentLimit / 3 * 4 + 4)
            return tooLarge(QStringLiteral("文档超过 100MB，无法导入"));
        const auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes) return Response::error(400, QStringLiteral("ServerException"), {{"message", "docx 内容不是有效的 Base64"}});
        // The qualified name is needed because the lambda's own parameter, also called preview,
        // hides the method.
        return Response::json(DocImportModel::preview(*bytes, preview->dryRun(), preview->runOracleCompare())->toJson());
    };
}

}  // namespace testing_support
