/*
 * Turns a moderation violation into the Chinese text shown to the user and into a locator for the
 * editor. violationSummary() settles on a field key, takes the violation's own label or asks
 * moderationFieldLabel() for one, then appends the hit words and the snippet.
 * fieldLocatorFromViolation() reads the same record but keeps its texts apart. A blank optional
 * text counts as missing in both. The label table is the one piece of shared state, and it does
 * not change once built.
 */
#include "library/publish/moderation_texts.h"

#include <QHash>
#include <QStringList>

namespace library::publish {

using node_editor::trimmedKeywords;
namespace {

// Built on the first call and kept until the program ends, so the returned reference and its
// iterators stay valid. Short and dotted keys lead to the same label, but a bare "title" gives the
// general one; the spectrum's title has to arrive as "spectrum.title".
const QHash<QString, QString>& fieldLabels() {
    static const QHash<QString, QString> labels{
        {QStringLiteral("title"), QStringLiteral("标题")},
        // The display keys the editors locate by name the same places.
        {QStringLiteral("node.title"), QStringLiteral("标题")},
        {QStringLiteral("node.intro"), QStringLiteral("节点正文")},
        {QStringLiteral("problem.name"), QStringLiteral("题目名称")},
        {QStringLiteral("spectrum.title"), QStringLiteral("题谱标题")},
        {QStringLiteral("description"), QStringLiteral("题谱描述")},
        {QStringLiteral("spectrum.description"), QStringLiteral("题谱描述")},
        {QStringLiteral("intro"), QStringLiteral("节点正文")},
        {QStringLiteral("ps"), QStringLiteral("节点备注")},
        {QStringLiteral("node.ps"), QStringLiteral("节点备注")},
        {QStringLiteral("tags"), QStringLiteral("标签")},
        {QStringLiteral("node.tags"), QStringLiteral("标签")},
        {QStringLiteral("name"), QStringLiteral("题目名称")},
        {QStringLiteral("problem"), QStringLiteral("题干")},
        {QStringLiteral("content"), QStringLiteral("题干")},
        {QStringLiteral("problem.content"), QStringLiteral("题干")},
        {QStringLiteral("answer"), QStringLiteral("答案解析")},
        {QStringLiteral("problem.answer"), QStringLiteral("答案解析")},
        {QStringLiteral("media"), QStringLiteral("媒体")},
        {QStringLiteral("problem.media"), QStringLiteral("媒体")},
        {QStringLiteral("solutionFlow.currentConditions"), QStringLiteral("途衡-条件")},
        {QStringLiteral("solutionFlow.derivation"), QStringLiteral("途衡-推导")},
        {QStringLiteral("solutionFlow.output"), QStringLiteral("途衡-结论")},
        {QStringLiteral("solutionFlow.narrative"), QStringLiteral("途衡-说明")},
        {QStringLiteral("solutionFlow.stepSummary"), QStringLiteral("途衡-已废弃步骤摘要")},
        {QStringLiteral("solutionFlow.proposition"), QStringLiteral("途衡-线索")},
        {QStringLiteral("solutionFlow.propositionContent"), QStringLiteral("途衡-线索内容")},
        {QStringLiteral("solutionFlow.evidence.premise"), QStringLiteral("途衡-证据前提")},
        {QStringLiteral("solutionFlow.evidence.rule"), QStringLiteral("途衡-证据规则")},
        {QStringLiteral("solutionFlow.evidence.conclusion"), QStringLiteral("途衡-中间结论")},
        {QStringLiteral("solutionFlow.evidence.qualifier"), QStringLiteral("途衡-证据限定")},
        {QStringLiteral("solutionFlow.evidence.premiseDelta"), QStringLiteral("途衡-证据前提")},
    };
    return labels;
}

// The preferred text comes back trimmed, the fallback exactly as given: "  " with the fallback "x"
// gives "x".
QString nonBlankOr(const std::optional<QString>& preferred, const QString& fallback) {
    const auto trimmed = trimmedOrNull(preferred);
    return trimmed ? *trimmed : fallback;
}

}  // namespace

QString moderationFieldLabel(const QString& rawKey, const std::optional<QString>& rawMediaType) {
    const QString key = rawKey.trimmed();
    const QString media = rawMediaType.value_or(QString()).trimmed();
    // Ahead of the media type, or a cover reported with the type "image" would be labelled as a
    // plain picture.
    if (key == QStringLiteral("themeImage") || key == QStringLiteral("spectrum.themeImage"))
        return QStringLiteral("题谱封面");
    // A known media type beats the table: "problem.media" with "video" gives 视频, and without a
    // type 媒体.
    if (media == QStringLiteral("image")) return QStringLiteral("图片");
    if (media == QStringLiteral("video")) return QStringLiteral("视频");
    if (const auto found = fieldLabels().find(key); found != fieldLabels().end()) return *found;
    if (key.isEmpty()) return QStringLiteral("内容");
    // Reached when the media type did not decide. Whatever follows the prefix is ignored.
    if (key.startsWith(QStringLiteral("publish-media:image"))) return QStringLiteral("图片");
    if (key.startsWith(QStringLiteral("publish-media:video"))) return QStringLiteral("视频");
    return key;
}

QString violationSummary(const models::PublishModerationViolation& violation, ViolationSummaryKind kind) {
    QString key = nonBlankOr(violation.fieldPath(), violation.field());
    if (kind == ViolationSummaryKind::errata && key == QStringLiteral("title") && !violation.nodeId() &&
        !violation.problemContentId())
        key = QStringLiteral("spectrum.title");
    // The key has to be settled by now, since the label is derived from it when the violation
    // brings none.
    QString text = nonBlankOr(violation.fieldLabel(), moderationFieldLabel(key, violation.mediaType()));
    // Five hits a, b, c, d, e give "（命中词：a、b、c）"; with fewer than three, mid() returns what there
    // is.
    const auto hits = trimmedKeywords(violation.keywords()).mid(0, 3);
    if (!hits.isEmpty()) text += QStringLiteral("（命中词：") + hits.join(QStringLiteral("、")) + QStringLiteral("）");
    if (const auto snippet = trimmedOrNull(violation.snippet())) text += QStringLiteral(" 片段：") + *snippet;
    return text;
}

// Unlike the summary, this keeps the whole keyword list and leaves an errata "title" key as it is.
editor::IssueFieldLocator fieldLocatorFromViolation(const models::PublishModerationViolation& violation) {
    auto path = trimmedOrNull(violation.fieldPath());
    if (!path) path = trimmedOrNull(violation.field());
    return {.fieldPath = path,
            .quote = trimmedOrNull(violation.quote()),
            .keywords = trimmedKeywords(violation.keywords()),
            .snippet = trimmedOrNull(violation.snippet()),
            .assetKey = trimmedOrNull(violation.assetKey()),
            .mediaType = trimmedOrNull(violation.mediaType()),
            .contentKind = trimmedOrNull(violation.contentKind())};
}

}  // namespace library::publish
