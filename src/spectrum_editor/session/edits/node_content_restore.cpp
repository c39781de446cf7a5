/*
 * Builds the step that puts a node's content back into the current structure from another layer or
 * record. nodeWithLayerContent merges a layer's content into a current record, and
 * restoreNodeContentEdit turns a replacement record into a StructureEdit. Neither changes its
 * inputs: records are copied with copyWith, and the new lists go out in the edit. The removed
 * content ids are computed from the node list after the replacement, so that list has to be built
 * first.
 */
#include "spectrum_editor/session/edits/node_content_restore.h"

#include "spectrum_editor/session/commit/commit_intent.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <unordered_set>

namespace editor {

namespace {

using protocol::models::Replace;

// The content ids a problem slot stands for: its content id and its
// embedded content's own id.
void addSlotContentIds(const models::ServerNode& node, std::unordered_set<Uuid>& ids) {
    for (const auto& problem : node.problems()) {
        if (problem->contentId()) ids.insert(*problem->contentId());
        if (problem->content() && problem->content()->id()) ids.insert(*problem->content()->id());
    }
}

// An empty value becomes an explicit replacement by nothing, so a layer without an intro body
// clears the current one.
template <class T>
Replace<T> replaceWith(const std::optional<T>& value) {
    return value ? Replace<T>(*value) : Replace<T>(std::nullopt);
}

}  // namespace

NodePtr nodeWithLayerContent(const NodePtr& current, const models::ServerNode& layer) {
    if (current->kind() != models::ServerNodeKind::problem)
        return current->copyWith({.title = layer.title(), .introBody = replaceWith(layer.introBody())});
    std::vector<ProblemPtr> problems = current->problems();
    const auto& layerProblems = layer.problems();
    bool changed = false;
    // Problems are paired by position, not by id: with three current problems and two in the
    // layer, the third stays untouched.
    for (std::size_t j = 0; j < problems.size() && j < layerProblems.size(); ++j) {
        const auto& content = layerProblems[j]->content();
        if (!content) continue;
        problems[j] = problems[j]->copyWith({.content = content});
        changed = true;
    }
    // Without any content taken over, the very same pointer comes back, not an equal copy.
    return changed ? current->copyWith({.problems = std::move(problems)}) : current;
}

StructureEdit restoreNodeContentEdit(const EditMindmapState& state, const NodePtr& replacement) {
    const auto& snapshot = state.snapshot();
    const NodePtr previous = snapshot.findNode(replacement->id());
    // Children come from the state, so restoring content doesn't undo structural moves. A node the
    // state doesn't hold keeps the children of its replacement.
    const NodePtr restored =
        previous && previous->childrenIds() != replacement->childrenIds()
            ? replacement->copyWith({.childrenIds = previous->childrenIds()})
            : replacement;
    const NodeList nodes = replaceOrAppendNode(snapshot.nodes(), restored);

    std::unordered_set<Uuid> used;
    // This walks the new list, not the snapshot's; otherwise ids that only the old record used
    // would still count as used. With removed ids [A, B], a restored node using A and an old
    // record that used C, the result is [B, C].
    for (const auto& node : nodes) addSlotContentIds(*node, used);
    std::vector<Uuid> removed;
    std::unordered_set<Uuid> listed;
    for (const auto& id : snapshot.removedProblemContentIds())
        if (!used.contains(id) && listed.insert(id).second) removed.push_back(id);
    // The ids only the old record used, in its problem order, so the list
    // reads the same every time.
    const auto addUnused = [&](const std::optional<Uuid>& id) {
        if (id && !used.contains(*id) && listed.insert(*id).second) removed.push_back(*id);
    };
    if (previous)
        for (const auto& problem : previous->problems()) {
            addUnused(problem->contentId());
            if (problem->content()) addUnused(problem->content()->id());
        }

    const auto& pending = snapshot.pendingNodeIds();
    const auto intent = commitIntentFor(false, pending, restored->id());
    const auto update = pendingUpdateFor(pending, false, intent, restored->id());
    StructureEdit edit{.nodes = nodes,
                       .changedNodeIds = snapshot.changedNodeIds().with(restored->id()),
                       .pendingNodeIds = update.pendingNodeIds,
                       .problemContentNodeRefs =
                           rebuildProblemContentRefs(snapshot.problemContentNodeRefs(), *restored),
                       .removedProblemContentIds = SharedList<Uuid>(std::move(removed))};
    edit.replaceCurrent = update.replaceCurrent;
    return edit;
}

}  // namespace editor
