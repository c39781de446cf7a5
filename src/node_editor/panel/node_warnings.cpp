#include "node_editor/panel/node_warnings.h"

#include "app/state/problem_id_mapping.h"
#include "node_editor/validation/node_validation.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace node_editor {

std::vector<editor::ValidationIssue> nodeWarningsIn(platform::state::Container& container,
                                                    const editor::EditMindmapState& state,
                                                    const editor::MindMapIndex& index,
                                                    const editor::models::ServerNode& node) {
    const editor::ProblemIdMapping mapping(container.read(app::state::problemIdMappingProvider));
    const auto& snapshot = state.snapshot();
    const auto issues = validateNode(node, {.childIds = editor::childNodeIdsInDraft(index, node, container),
                                            .contentRefs = &snapshot.problemContentNodeRefs().vector(),
                                            .mapping = &mapping,
                                            .flows = &snapshot.solutionFlows().vector(),
                                            .markers = &state.violationMarkers().vector()});
    std::vector<editor::ValidationIssue> warnings;
    for (const auto& issue : issues)
        if (isWarning(issue)) warnings.push_back(issue);
    return warnings;
}

}  // namespace node_editor
