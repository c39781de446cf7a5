/*
 * Turns the reason codes of a Word import's review items into display text and a severity. One
 * table holds a label and a default severity for each known code, and both the severity lookup and
 * the bullet text read it, so an unknown code falls back alike in both. What the item brings
 * itself comes first for the severity and is appended to the label for the text.
 */
#include "node_editor/import_review/docx_import_reasons.h"

#include <QHash>

namespace node_editor::import_review {

DocxImportReason docxImportReason(const QString& reason) {
    // Built on the first call and kept for later ones. Codes are matched exactly, case and spaces
    // included.
    static const QHash<QString, DocxImportReason> kReasons{
        {QStringLiteral("importedTable"), {QStringLiteral("表格已作为组件导入，请核对版式"), kInformationalWarning}},
        {QStringLiteral("flattenedTable"), {QStringLiteral("复杂表格已降级导入，版式可能不完整"), kInformationalWarning}},
        {QStringLiteral("unsupportedTable"), {QStringLiteral("表格暂不支持完整导入"), kBlockingRisk}},
        {QStringLiteral("unsupportedImage"), {QStringLiteral("图片暂不支持完整导入"), kBlockingRisk}},
        {QStringLiteral("pendingUploadRequired"), {QStringLiteral("图片已预览，确认写入后将转为待上传"), kInformationalWarning}},
        {QStringLiteral("flattenedHeader"), {QStringLiteral("标题层级已展平为正文"), kInformationalWarning}},
        {QStringLiteral("flattenedList"), {QStringLiteral("列表结构已展平为正文"), kInformationalWarning}},
        {QStringLiteral("unsupportedPandocBlock"), {QStringLiteral("部分 Word 结构暂不支持"), kReviewRequired}},
        {QStringLiteral("emptyDisplayMath"), {QStringLiteral("块级公式为空，需人工补充"), kReviewRequired}},
        {QStringLiteral("emptyInlineMath"), {QStringLiteral("行内公式为空，需人工补充"), kReviewRequired}},
        {QStringLiteral("unsupportedCodeBlock"), {QStringLiteral("代码块暂不支持完整导入"), kInformationalWarning}},
        {QStringLiteral("unsupportedHorizontalRule"), {QStringLiteral("分隔线暂不支持完整导入"), kInformationalWarning}},
        {QStringLiteral("unsupportedRawBlock"), {QStringLiteral("原始内容块暂不支持完整导入"), kInformationalWarning}},
        {QStringLiteral("needsLatex"), {QStringLiteral("公式需补充 LaTeX"), kReviewRequired}},
        {QStringLiteral("lowConfidenceLatex"), {QStringLiteral("公式转换置信度不足"), kReviewRequired}},
        {QStringLiteral("unsupportedXml"), {QStringLiteral("文档结构暂无法解析"), kReviewRequired}},
        {QStringLiteral("unsupportedOmml"), {QStringLiteral("公式结构暂不支持"), kReviewRequired}},
        {QStringLiteral("ommlConversionFailed"), {QStringLiteral("公式结构暂不支持"), kReviewRequired}},
        {QStringLiteral("convertFailure"), {QStringLiteral("公式转换失败"), kReviewRequired}},
    };
    return kReasons.value(reason, {kUnknownReasonLabel, kReviewRequired});
}

QString docxImportSeverityKey(const std::optional<QString>& severity, const QString& reason) {
    // Trimmed because the dialog compares the key exactly when it groups items: " blockingRisk "
    // becomes "blockingRisk". The value is not checked against the three known keys.
    if (severity && !severity->trimmed().isEmpty()) return severity->trimmed();
    return docxImportReason(reason).defaultSeverity;
}

QString docxImportItemText(const QString& reason, const std::optional<QString>& detail) {
    const QString label = docxImportReason(reason).label;
    if (detail && !detail->trimmed().isEmpty()) return label + QStringLiteral("：") + detail->trimmed();
    // The label itself tells whether the code was found, so no table entry may use
    // kUnknownReasonLabel. Code "foo" without detail gives "需人工核对（foo）"; with detail "x" it gives
    // "需人工核对：x" and the code is not shown.
    if (label == kUnknownReasonLabel) return label + QStringLiteral("（") + reason + QStringLiteral("）");
    return label;
}

}  // namespace node_editor::import_review
