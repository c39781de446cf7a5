/*
 * Turns validation issues into locate targets and decides how a jump to them is offered and
 * confirmed. issueLocateTargetOf builds the target, looking up the marker behind a moderation
 * issue first; canLocateIssueTarget then tells whether that target leads anywhere from the current
 * node. The other two work on the navigation request and settle whether the page shows the place
 * itself and what the toast says. No state passes between them.
 */
#include "node_editor/panel/issue_navigation.h"

#include "node_editor/fields/issue_evidence_locate.h"
#include "node_editor/validation/node_validation.h"
#include "spectrum_editor/session/helpers/reference_ids.h"

namespace node_editor {

namespace {

bool isShownField(const QString& key) {
    static const QStringList shown{QStringLiteral("node.title"),      QStringLiteral("node.intro"),
                                   QStringLiteral("problem.name"),    QStringLiteral("problem.content"),
                                   QStringLiteral("problem.answer"),  QStringLiteral("problem.media")};
    // Flow fields match by prefix with the dot, so solutionFlow.x passes and a bare solutionFlow
    // does not.
    return shown.contains(key) || key.startsWith(QStringLiteral("solutionFlow."));
}

std::optional<editor::Uuid> uuidOf(const std::optional<QString>& text) {
    return text ? editor::parseUuidText(text->trimmed()) : std::nullopt;
}

// The marker a moderation warning was made from.
editor::MarkerPtr markerOf(const editor::ValidationIssue& issue, const editor::SharedList<editor::MarkerPtr>& markers) {
    const auto problem = uuidOf(issue.locator.problem);
    const QString path = issue.locator.fieldPath.trimmed();
    for (const auto& marker : markers) {
        if (!marker || moderationHitMessage(*marker) != issue.message) continue;
        // An issue without a readable problem id passes over a marker that has one.
        if (marker->problemContentId() != problem) continue;
        // A marker without a node id fits any node; one with an id has to name the issue's node.
        if (marker->nodeId() && marker->nodeId() != issue.locator.nodeId) continue;
        // An empty issue path accepts any field. Otherwise it has to equal the marker's field or
        // its full field path.
        if (!path.isEmpty() && path != marker->field() && path != marker->fieldPath().value_or(QString())) continue;
        return marker;
    }
    return nullptr;
}

}  // namespace

bool pageShowsLocatedPlace(const editor::IssueNavigationRequest& request) {
    // A flow target is settled first, since it needs no locator.
    if (fields::targetsSolutionFlow(request)) return true;
    const auto locator = fields::effectiveLocatorOf(request);
    if (!locator) return false;
    const auto key = fields::violationFieldDisplayKey(*locator);
    return key && isShownField(*key);
}

QString locatedToastText(const editor::IssueNavigationRequest& request) {
    // The index counts from zero, so index 0 reads as 题目 1.
    return request.problemIndex ? QStringLiteral("已定位到题目 ") + QString::number(*request.problemIndex + 1)
                                : QStringLiteral("已定位到节点");
}

editor::IssueLocateTarget issueLocateTargetOf(const editor::ValidationIssue& issue, std::int64_t spectrumId,
                                              const editor::SharedList<editor::MarkerPtr>& markers) {
    const auto marker = issue.source == editor::IssueSource::serverModeration ? markerOf(issue, markers) : nullptr;
    const auto& locator = issue.locator;
    const auto markerPath = marker ? trimmedOrNull(marker->fieldPath()) : std::nullopt;
    const QString ownPath = locator.fieldPath;
    // The marker's path wins over the issue's own, and an empty path or scope id becomes no value,
    // so later tests need only ask whether one is present.
    editor::IssueLocateTarget target{.spectrumId = spectrumId,
                                     .nodeId = locator.nodeId,
                                     .problemContentId = uuidOf(locator.problem),
                                     .fieldPath = markerPath ? markerPath
                                                 : ownPath.isEmpty() ? std::nullopt
                                                                     : std::optional<QString>(ownPath),
                                     .scopeRefId = locator.scopeRefId.isEmpty() ? std::nullopt
                                                                                : std::optional<QString>(locator.scopeRefId),
                                     .segmentId = locator.segmentId,
                                     .field = locator.stepKey};
    // The kind says nothing without the id it qualifies, so it is copied only along with one.
    if (target.scopeRefId) target.scopeKind = locator.scopeKind;
    if (marker) target.locator = fieldLocatorFromMarker(*marker);
    return target;
}

bool canLocateIssueTarget(const std::optional<editor::IssueLocateTarget>& target, const editor::Uuid& entryNodeId) {
    if (!target) return false;
    if (target->problemContentId) return true;
    if (target->toFlowFocusRequest()) return true;
    // An issue that names only its node leads nowhere when its row already stands in that node's
    // panel; the same issue listed under another node can be jumped to.
    return target->nodeId && *target->nodeId != entryNodeId;
}

}  // namespace node_editor
