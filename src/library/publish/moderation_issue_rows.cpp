/*
 * Turns stored violation markers into display rows, each with a heading, a place, a confidence
 * and, where possible, a target for the editor. editStateForMarkers first builds the state that
 * markers are looked up in, with its nodes filtered by visibleNodesOf. buildMarkerIssueList then
 * passes that state's markers through resolveMarkerLocation and moderationViolationLocation. The
 * functions keep nothing between calls, so the rows reflect the state they were given and must be
 * built again after an edit.
 */
#include "library/publish/moderation_issue_rows.h"

#include "library/publish/moderation_texts.h"
#include "spectrum_editor/session/state/mindmap_snapshot.h"
#include "spectrum_editor/session/state/visible_nodes.h"

#include <QStringList>

namespace library::publish {

MarkerLocation resolveMarkerLocation(const editor::EditMindmapState& state, const models::ViolationMarker& marker) {
    return node_editor::resolveMarkerTarget(state, marker);
}

// The marker's own word wins over what was resolved: "exact" gives field even when no node was
// found. A missing, blank or unrecognised word falls to the last test, where only a marker with
// neither a resolved node nor a problem id becomes globalOnly.
ModerationIssueLocateConfidence moderationLocateConfidenceOf(const models::ViolationMarker& marker,
                                                             const std::optional<editor::Uuid>& resolvedNodeId) {
    const QString confidence = marker.confidence().value_or(QString()).trimmed();
    if (confidence == QStringLiteral("nodeOnly")) return ModerationIssueLocateConfidence::nodeOnly;
    if (confidence == QStringLiteral("unknown")) return ModerationIssueLocateConfidence::globalOnly;
    if (confidence == QStringLiteral("exact") || confidence == QStringLiteral("field"))
        return ModerationIssueLocateConfidence::field;
    return !resolvedNodeId && !marker.problemContentId() ? ModerationIssueLocateConfidence::globalOnly
                                                         : ModerationIssueLocateConfidence::field;
}

ModerationIssueLocation moderationViolationLocation(const models::ViolationMarker& marker, const MarkerLocation& location,
                                                    std::optional<std::int64_t> spectrumId) {
    // The trimmed path picks the label; a blank path counts as absent and the plain field name
    // takes its place.
    const auto path = trimmedOrNull(marker.fieldPath());
    const QString key = path ? *path : marker.field();
    const auto ownLabel = trimmedOrNull(marker.fieldLabel());
    const QString label = ownLabel ? *ownLabel : moderationFieldLabel(key, marker.mediaType());
    QStringList where;
    // The index counts from zero and the text from one, so index 0 reads "题目 1".
    if (location.problemIndex) where << QStringLiteral("题目 ") + QString::number(*location.problemIndex + 1);
    if (!label.isEmpty()) where << label;
    ModerationIssueLocation row{
        .title = location.nodeTitle ? QStringLiteral("节点：") + *location.nodeTitle : QStringLiteral("题谱级审核问题"),
        .detail = moderationHitMessage(marker, true),
        .location = where.isEmpty() ? QStringLiteral("未返回具体位置") : where.join(QStringLiteral(" · ")),
        .confidence = moderationLocateConfidenceOf(marker, location.nodeId)};
    // Without a spectrum id the row keeps its texts but gets no target, so there is nowhere to
    // send the editor.
    if (spectrumId) {
        // Trimming only tests for blankness here. The target carries the path exactly as stored,
        // unlike the trimmed key used for the label.
        const auto rawPath = marker.fieldPath();
        row.target = editor::IssueLocateTarget{
            .spectrumId = *spectrumId,
            .nodeId = location.nodeId,
            .problemContentId = marker.problemContentId(),
            .fieldPath = rawPath && !rawPath->trimmed().isEmpty() ? *rawPath : marker.field(),
            .locator = fieldLocatorFromMarker(marker)};
    }
    return row;
}

std::vector<ModerationIssueLocation> buildMarkerIssueList(const editor::EditMindmapState& state) {
    return node_editor::moderationViolationItems(
        state.violationMarkers(),
        [&](const models::ViolationMarker& marker) { return resolveMarkerLocation(state, marker); },
        state.spectrum() ? state.spectrum()->id() : std::nullopt, moderationViolationLocation);
}

std::vector<editor::NodePtr> visibleNodesOf(const models::EditSpectrum& editSpectrum) {
    const auto& spectrum = editSpectrum.spectrum();
    if (!spectrum) return {};
    const auto& nodes = spectrum->nodes();
    // With no root order, nothing pasted and nothing removed, there is nothing to filter by, so
    // the stored nodes are returned unchanged.
    if (spectrum->rootNodeOrder().empty() && editSpectrum.pastedNodes().empty() && editSpectrum.removedNodes().empty())
        return nodes;
    const auto visible = editor::collectVisibleNodeIds(editor::NodeList(nodes), editor::IdSet::of(editSpectrum.pastedNodes()),
                                                       editor::IdSet::of(editSpectrum.removedNodes()),
                                                       spectrum->rootNodeOrder());
    std::vector<editor::NodePtr> kept;
    // Walks the stored nodes instead of the visible ids, which keeps the stored order in the
    // result.
    for (const auto& node : nodes)
        if (visible.contains(node->id())) kept.push_back(node);
    return kept;
}

std::optional<editor::EditMindmapState> editStateForMarkers(const editor::EditSpectrumPtr& editSpectrum,
                                                            const editor::SpectrumPtr& spectrum) {
    if (!editSpectrum || editSpectrum->violationMarkers().empty()) return std::nullopt;
    // The edit's own spectrum comes first; the one passed in is only a fallback, and with neither
    // there is no state.
    const editor::SpectrumPtr base = editSpectrum->spectrum() ? editSpectrum->spectrum() : spectrum;
    if (!base) return std::nullopt;
    // The fallback's nodes are taken unfiltered, because visibleNodesOf returns nothing for an
    // edit without its own spectrum.
    const auto nodes = editSpectrum->spectrum() ? visibleNodesOf(*editSpectrum) : base->nodes();
    const auto flows = base->solutionFlows().value_or(std::vector<editor::FlowPtr>{});
    auto snapshot = editor::MindmapSnapshot::create({.nodes = editor::NodeList(nodes),
                                                     .rootNodeOrder = base->rootNodeOrder(),
                                                     .hasRootOrder = !base->rootNodeOrder().empty(),
                                                     .problemContentNodeRefs = editSpectrum->problemContentNodeRef(),
                                                     .removedProblemContentIds = editSpectrum->removedProblemContentIds(),
                                                     .solutionFlows = editor::FlowList(flows)});
    // The spectrum copy gets the same node list as the snapshot, so a lookup through either one
    // sees the same nodes.
    return editor::EditMindmapState({.snapshot = std::move(snapshot),
                                     .spectrum = base->copyWith({.nodes = nodes, .rootNodeOrder = base->rootNodeOrder()}),
                                     .violationMarkers = editSpectrum->violationMarkers()});
}

}  // namespace library::publish
