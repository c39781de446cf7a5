/*
 * Turns the moderation markers stored on a spectrum into rows for the violations list.
 * moderationViolationsOf() takes the model's markers, finds the node and problem each one names,
 * and passes marker and target to the builder registered in moderationViewSeams(). Both
 * resolveMarkerTarget() overloads share resolveWith() and differ only in the lookups they hand it,
 * so the rule for choosing a place stays the same for state and model. Rows exist only once a
 * builder is registered.
 */
#include "node_editor/shell/moderation_violation_items.h"

#include "content/format/plain_text.h"
#include "spectrum_editor/session/issues/issue_jump.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"

namespace node_editor {

namespace {

// `findNode` gives the live node of an id (or null), `findSlot` the node and
// place of a problem content (none when the lookup fails in any way).
template <class FindNode, class FindSlot>
MarkerTarget resolveWith(const editor::models::ViolationMarker& marker, const FindNode& findNode,
                         const FindSlot& findSlot) {
    // A node id on the marker settles the matter, even if that node is gone: the id is still
    // returned, but title and problem index stay empty. The slot search below is then not tried.
    if (const auto nodeId = marker.nodeId()) {
        const auto node = findNode(*nodeId);
        return {.nodeId = nodeId,
                .nodeTitle = nodeTitleOrUnnamed(node),
                .problemIndex = problemIndexInNode(node, marker.problemContentId())};
    }
    // Without a node id the problem content leads to its node, and the slot's own index is used as
    // it is.
    if (const auto contentId = marker.problemContentId())
        if (const auto slot = findSlot(*contentId))
            return {.nodeId = slot->first->id(), .nodeTitle = nodeTitleOrUnnamed(slot->first), .problemIndex = slot->second};
    return {};
}

}  // namespace

std::optional<QString> nodeTitleOrUnnamed(const editor::NodePtr& node) {
    if (!node) return std::nullopt;
    const QString title = content::format::deltaJsonToPlainText(node->title()).trimmed();
    return title.isEmpty() ? QStringLiteral("未命名节点") : title;
}

std::optional<int> problemIndexInNode(const editor::NodePtr& node, const std::optional<editor::Uuid>& problemContentId) {
    if (!node || !problemContentId) return std::nullopt;
    const auto& problems = node->problems();
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const auto& problem = problems[i];
        // The wanted id is known to be present here, so a slot without an id cannot match by both
        // being empty.
        if (problem->contentId() == problemContentId ||
            (problem->content() && problem->content()->id() == problemContentId))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

MarkerTarget resolveMarkerTarget(const editor::EditMindmapState& state, const editor::models::ViolationMarker& marker) {
    return resolveWith(
        marker, [&](const editor::Uuid& id) { return state.findNode(id); },
        [&](const editor::Uuid& contentId) { return editor::issueLocationFor(state, contentId); });
}

MarkerTarget resolveMarkerTarget(const workspace::MindmapWorkspaceViewModel& model,
                                 const editor::models::ViolationMarker& marker) {
    return resolveWith(
        marker, [&](const editor::Uuid& id) { return model.findNode(id); },
        [&](const editor::Uuid& contentId) { return model.findProblemSlot(contentId); });
}

std::vector<ModerationViolationItem> moderationViolationItems(
    const editor::SharedList<editor::MarkerPtr>& markers,
    const std::function<MarkerTarget(const editor::models::ViolationMarker&)>& targetOf,
    std::optional<std::int64_t> spectrumId, const ModerationViolationItemBuilder& build) {
    std::vector<ModerationViolationItem> items;
    if (!build) return items;
    for (const auto& marker : markers) {
        // This test comes before targetOf(), so null and "tags" markers cost no lookup and leave
        // no gap in the rows.
        if (!marker || marker->field() == QStringLiteral("tags")) continue;
        items.push_back(build(*marker, targetOf(*marker), spectrumId));
    }
    return items;
}

ModerationViewSeams& moderationViewSeams() {
    // One instance serves the whole program and is handed out by reference, so what a caller
    // assigns is seen by later calls.
    static ModerationViewSeams seams;
    return seams;
}

std::vector<ModerationViolationItem> moderationViolationsOf(const workspace::MindmapWorkspaceViewModel& model) {
    return moderationViolationItems(
        model.violationMarkers(),
        [&](const editor::models::ViolationMarker& marker) { return resolveMarkerTarget(model, marker); },
        model.spectrumId(), moderationViewSeams().violationItem);
}

}  // namespace node_editor
