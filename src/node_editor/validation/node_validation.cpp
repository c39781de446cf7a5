/*
 * Checks one node and returns its issues in a fixed order: moderation findings, lost references of
 * its problems, then the rules for its kind. validateNode() reads flows, markers and references
 * through a NodeValidationIndex, either the caller's or one built for the call, and points each
 * issue at a node and, where known, a problem. That problem is given as uuid text, the same key
 * problemTitlePrefixesOf() uses, so shownIssueMessage() can put the problem's number in front. The
 * marker functions at the end turn a moderation finding into a message and a field locator.
 */
#include "node_editor/validation/node_validation.h"

#include "content/format/plain_text.h"
#include "solution_flow/model/flow_checks.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace node_editor {
namespace {

namespace models = editor::models;
using editor::FlowPtr;
using editor::IssueSeverity;
using editor::IssueSource;
using editor::Uuid;
using editor::ValidationIssue;
using models::SolutionFlowScopeKind;

// The end of the text's first `count` characters, counted as code points,
// so that a cut never splits a surrogate pair; none when it is shorter.
std::optional<qsizetype> endOfCodePoints(const QString& text, qsizetype count) {
    qsizetype at = 0;
    for (qsizetype seen = 0; seen < count; ++seen) {
        // Running out of text before `count` is reached gives none, while a text of exactly
        // `count` characters gives its size. For "a", a surrogate pair and "b" (4 units), a count
        // of 2 gives 3, 3 gives 4 and 4 gives none.
        if (at >= text.size()) return std::nullopt;
        // Only a complete pair advances by 2; a lone surrogate counts as one character, so the
        // walk always moves on.
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    }
    return at;
}

// Steps exactly as endOfCodePoints() does. shortenedName() relies on that when it passes a count
// from here back in.
qsizetype codePointCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return count;
}

// A text of exactly `limit` characters stays whole. With a limit of 40, a text of 41 becomes its
// first 40 plus "...".
QString cut(const QString& text, qsizetype limit) {
    const auto end = endOfCodePoints(text, limit);
    return end && *end < text.size() ? text.left(*end) + QStringLiteral("...") : text;
}

// The first and the last `keep` characters around "...".
QString shortenedName(const QString& name, qsizetype longest, qsizetype keep) {
    const qsizetype count = codePointCount(name);
    if (count <= longest) return name;
    // Both results may be dereferenced only because `keep` is no larger than `longest`, and so
    // smaller than the count. With 48 and 20, a name of 49 characters becomes 20 + "..." + 20, 43
    // in all.
    const qsizetype head = *endOfCodePoints(name, keep);
    const qsizetype tailStart = *endOfCodePoints(name, count - keep);
    return name.left(head) + QStringLiteral("...") + name.mid(tailStart);
}

// Sets only node and field; a caller that knows the problem or the flow scope adds it to the
// locator afterwards.
ValidationIssue warning(const QString& message, IssueSource source, const Uuid& nodeId, const QString& fieldPath) {
    ValidationIssue issue{.message = message, .source = source, .severity = IssueSeverity::warning};
    issue.locator.nodeId = nodeId;
    issue.locator.fieldPath = fieldPath;
    return issue;
}

// The flow's own warnings, moved onto the node (and its problem).
void appendFlowIssues(const FlowPtr& flow, const std::unordered_set<Uuid>& childIds, const Uuid& nodeId,
                      const std::optional<QString>& problem, NodeValidationResult& issues) {
    const auto report = solution_flow::model::validateSolutionFlow(flow, childIds, false);
    // Each issue is copied, as the report is const. A problem already set by the flow check is
    // kept when the caller gives none, as for a section.
    for (auto issue : report.issueReport.issues) {
        issue.locator.nodeId = nodeId;
        if (problem) issue.locator.problem = problem;
        issues.push_back(std::move(issue));
    }
}

bool anyDirtyRef(const models::SolutionFlow& flow) {
    return std::any_of(flow.refs().begin(), flow.refs().end(), [](const auto& ref) { return ref->dirty(); });
}

// The shared empty mapping takes the place of an absent one, so the lookup runs the same way with
// or without a mapping.
FlowPtr problemFlowOf(const NodeValidationIndex& index, const editor::ProblemIdMapping* mapping, const QString& key) {
    static const editor::ProblemIdMapping none;
    return editor::findSolutionFlowForProblemContent(index.flows(), mapping ? *mapping : none, key.trimmed());
}

}  // namespace

bool hasWarning(const NodeValidationResult& result) { return std::any_of(result.begin(), result.end(), isWarning); }

NodeValidationResult validateNode(const models::ServerNode& node, const NodeValidationInputs& inputs) {
    NodeValidationResult issues;
    const Uuid nodeId = node.id();
    // Declared at function level because `index` may refer to it until the end. It is built only
    // when the caller passes no index, so a caller checking many nodes can share one.
    std::optional<NodeValidationIndex> ownIndex;
    if (!inputs.index) ownIndex.emplace(inputs.flows, inputs.markers, inputs.contentRefs);
    const NodeValidationIndex& index = inputs.index ? *inputs.index : *ownIndex;
    // A child list from the caller replaces the node's own entirely; the two are not merged.
    const auto childList = inputs.childIds ? *inputs.childIds : node.childrenIds();
    const std::unordered_set<Uuid> childIds(childList.begin(), childList.end());

    // The node's problem contents, once each.
    std::map<QString, Uuid> contentsByText;
    // Slots without a content id are skipped, and a second slot with the same content adds
    // nothing.
    for (const auto& problem : node.problems())
        if (const auto content = editor::ProblemSlotIdentity::contentOf(*problem))
            contentsByText.emplace(content->toString(), *content);
    // The ids come out in the order of their text, not in slot order.
    std::vector<Uuid> contentIds;
    contentIds.reserve(contentsByText.size());
    for (const auto& [text, id] : contentsByText) contentIds.push_back(id);

    // 1. The server's moderation findings on the node or on its problems.
    for (const auto& marker : index.markersOf(nodeId, contentIds)) {
        // A marker found through a problem may carry a node id of its own, which is then kept;
        // otherwise the issue points at the node being checked.
        auto issue = warning(moderationHitMessage(*marker), IssueSource::serverModeration,
                             marker->nodeId().value_or(nodeId), marker->field());
        if (marker->problemContentId()) issue.locator.problem = marker->problemContentId()->toString();
        issues.push_back(std::move(issue));
    }

    // 2. References of the node's problems that lost their target.
    if (const auto affected = index.contentsWithDirtyRefs(contentIds); !affected.empty()) {
        auto issue = warning(QStringLiteral("存在失效的节点引用，请重新绑定"), IssueSource::dirtyRef, nodeId,
                             QStringLiteral("problemContentNodeRef"));
        // One warning covers all affected contents. It names the problem only when there is
        // exactly one; with two or more it points at the node alone.
        if (affected.size() == 1) issue.locator.problem = affected.front().toString();
        issues.push_back(std::move(issue));
    }

    // 3. By the node's kind.
    switch (node.kind()) {
    case models::ServerNodeKind::section: {
        if (!childIds.empty())
            issues.push_back(warning(QStringLiteral("精讲不应含结构子（childrenIds / pending childLinks），请改用正文引用"),
                                     IssueSource::solutionFlow, nodeId, QStringLiteral("childrenIds")));
        const QString key = nodeId.toString();
        // A section without a flow gets no warning, unlike a problem slot below.
        if (const auto flow = index.flowOf(SolutionFlowScopeKind::section, key)) {
            appendFlowIssues(flow, childIds, nodeId, std::nullopt, issues);
            // However many references are dirty, this adds a single warning, after those of the
            // flow itself.
            if (anyDirtyRef(*flow)) {
                auto issue = warning(QStringLiteral("存在失效的子题型引用，请重新绑定"), IssueSource::dirtyRef, nodeId,
                                     QStringLiteral("refs"));
                issue.locator.scopeKind = SolutionFlowScopeKind::section;
                issue.locator.scopeRefId = key;
                issues.push_back(std::move(issue));
            }
        }
        break;
    }
    case models::ServerNodeKind::directory: {
        if (!node.problems().empty())
            issues.push_back(warning(QStringLiteral("导学节点不应包含题目，请移除题列表"), IssueSource::solutionFlow, nodeId,
                                     QStringLiteral("problems")));
        // An absent body is handled as an empty one, and text of only spaces or line breaks counts
        // as missing because of the trim.
        if (content::format::deltaJsonToPlainText(node.introBody().value_or(QString())).trimmed().isEmpty())
            issues.push_back(warning(QStringLiteral("建议填写导学引导语"), IssueSource::solutionFlow, nodeId,
                                     QStringLiteral("introBody")));
        break;
    }
    case models::ServerNodeKind::problem:
        for (const auto& problem : node.problems()) {
            const auto identity = editor::ProblemSlotIdentity::of(*problem);
            // The slot has two forms of identity: the uuid text names the problem in locators,
            // while contentIdText finds the flow and fills scopeRefId. Without a uuid the flow is
            // still checked, but its issues name no problem through this value.
            const auto contentUuid = identity.contentUuid ? std::optional<QString>(identity.contentUuid->toString())
                                                          : std::nullopt;
            // Shared by both ways a slot can lack a flow: it has no content id, so the scope
            // reference is empty, or no flow is found for the id it has.
            const auto missing = [&](const QString& scopeRef) {
                auto issue = warning(QStringLiteral("未添加途衡"), IssueSource::solutionFlow, nodeId,
                                     QStringLiteral("solutionFlow"));
                issue.locator.problem = contentUuid;
                issue.locator.scopeKind = SolutionFlowScopeKind::problem;
                issue.locator.scopeRefId = scopeRef;
                issues.push_back(std::move(issue));
            };
            const auto key = identity.contentIdText;
            if (!key) {
                missing(QString());
                continue;
            }
            const auto flow = problemFlowOf(index, inputs.mapping, *key);
            if (!flow) {
                missing(*key);
                continue;
            }
            appendFlowIssues(flow, childIds, nodeId, contentUuid, issues);
            if (anyDirtyRef(*flow)) {
                auto issue = warning(QStringLiteral("存在失效的子题型引用，请重新绑定"), IssueSource::dirtyRef, nodeId,
                                     QStringLiteral("refs"));
                issue.locator.problem = contentUuid;
                issue.locator.scopeKind = SolutionFlowScopeKind::problem;
                issue.locator.scopeRefId = *key;
                issues.push_back(std::move(issue));
            }
        }
        break;
    }
    return issues;
}

std::map<QString, QString> problemTitlePrefixesOf(const models::ServerNode& node) {
    std::map<QString, QString> prefixes;
    // With a single problem a number would tell the reader nothing, so the map stays empty and
    // messages are shown as they are.
    if (node.problems().size() <= 1) return prefixes;
    int position = 0;
    for (const auto& problem : node.problems()) {
        // Every slot is counted, also one without a uuid, so the number matches the slot's place.
        // If the second of three has none, the map holds "题目 1：" and "题目 3：". For a content used
        // twice, the first number stays.
        ++position;
        const auto identity = editor::ProblemSlotIdentity::of(*problem);
        if (identity.contentUuid)
            prefixes.emplace(identity.contentUuid->toString(), QStringLiteral("题目 %1：").arg(position));
    }
    return prefixes;
}

QString shownIssueMessage(const ValidationIssue& issue, const std::map<QString, QString>& prefixes) {
    if (!issue.locator.problem) return issue.message;
    const auto found = prefixes.find(*issue.locator.problem);
    // A message that already starts with its prefix is left alone, so passing a shown message
    // through again does not number it twice.
    if (found == prefixes.end() || found->second.isEmpty() || issue.message.startsWith(found->second)) return issue.message;
    return found->second + issue.message;
}

// Makes blank text equal to absent text, so callers can choose a fallback with one test.
std::optional<QString> trimmedOrNull(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Blank keywords are dropped; the rest keep their order, and duplicates stay.
QStringList trimmedKeywords(const std::optional<std::vector<QString>>& keywords) {
    QStringList kept;
    if (!keywords) return kept;
    for (const auto& keyword : *keywords)
        if (const auto trimmed = keyword.trimmed(); !trimmed.isEmpty()) kept << trimmed;
    return kept;
}

editor::IssueFieldLocator fieldLocatorFromMarker(const models::ViolationMarker& marker) {
    // The precise path wins over the plain field name. A fieldPath of spaces with the field
    // "title" gives "title"; if both are blank the path stays empty.
    auto path = trimmedOrNull(marker.fieldPath());
    if (!path) path = trimmedOrNull(marker.field());
    return {.fieldPath = path,
            .quote = trimmedOrNull(marker.quote()),
            .keywords = trimmedKeywords(marker.keywords()),
            .snippet = trimmedOrNull(marker.snippet()),
            .assetKey = trimmedOrNull(marker.assetKey()),
            .mediaType = trimmedOrNull(marker.mediaType()),
            .contentKind = trimmedOrNull(marker.contentKind())};
}

// Builds the head from the labels, then adds the first detail available: evidence text, the
// asset's file name, or the hint to republish. Label "A", sub-label "B" and quote "C" give "A -
// B；命中：C".
QString moderationHitMessage(const models::ViolationMarker& marker, bool republishHint) {
    QStringList heads;
    for (const auto& part : {marker.label(), marker.subLabel()})
        if (const auto trimmed = trimmedOrNull(part)) heads << cut(*trimmed, 40);
    const QString head = heads.isEmpty() ? QStringLiteral("内容存在违规") : heads.join(QStringLiteral(" - "));

    std::optional<QString> evidence;
    // The quote comes first, then the first keyword that is not blank, then the snippet, which may
    // be longer at 120 characters. Later keywords are not shown.
    if (const auto quote = trimmedOrNull(marker.quote())) {
        evidence = cut(*quote, 80);
    } else {
        for (const auto& keyword : marker.keywords().value_or(std::vector<QString>{}))
            if (const auto trimmed = keyword.trimmed(); !trimmed.isEmpty()) {
                evidence = cut(trimmed, 80);
                break;
            }
        if (!evidence)
            if (const auto snippet = trimmedOrNull(marker.snippet())) evidence = cut(*snippet, 120);
    }
    // Any evidence ends the message here, so an asset key is looked at only when there is no text
    // to show.
    if (evidence) return head + QStringLiteral("；命中：") + *evidence;

    if (const auto asset = trimmedOrNull(marker.assetKey())) {
        QString path = *asset;
        // Both kinds of slash separate folders, and empty parts are skipped, so "a\b/c.png" and
        // "a/b/c.png/" both give "c.png". A key of slashes alone has no parts and falls through to
        // the plain ending.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const auto parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty()) {
            const QString name = shortenedName(parts.last(), 48, 20);
            // mediaType is consulted only when contentKind is absent. Anything other than exactly
            // "image" or "video" is called "媒体".
            const QString kind = marker.contentKind().value_or(marker.mediaType().value_or(QString()));
            const QString word = kind == QStringLiteral("image")   ? QStringLiteral("图片")
                                 : kind == QStringLiteral("video") ? QStringLiteral("视频")
                                                                   : QStringLiteral("媒体");
            return head + QStringLiteral("；") + word + QStringLiteral("：") + name;
        }
    }
    // The hint appears only when neither evidence nor a file name was found, and only if the
    // caller asked for it.
    return republishHint ? head + QStringLiteral("，请检查后重新发布。") : head;
}

}  // namespace node_editor
