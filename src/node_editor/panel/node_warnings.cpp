/*
 * Validates one node against the whole spectrum and keeps the issues that are only warnings.
 * Validating needs lookups over the flows, markers and content references, which are costly to
 * make for each card, so lookupsOf() keeps the last set per thread and makes it again when one of
 * the three lists is another object.
 */
#include "node_editor/panel/node_warnings.h"

#include "app/state/problem_id_mapping.h"
#include "node_editor/validation/node_validation.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace node_editor {
namespace {

// The lookups of the lists the cards were last checked against. A pass over
// the cards reads one state, so each card reuses them; holding the lists
// keeps their identity from being taken by other lists.
struct CachedLookups {
    // These owners do double duty: they are compared to tell whether the index still fits, and
    // they keep alive the lists whose raw pointers it was made from.
    std::shared_ptr<const std::vector<editor::FlowPtr>> flows;
    std::shared_ptr<const std::vector<editor::MarkerPtr>> markers;
    std::shared_ptr<const std::vector<editor::ContentRefPtr>> contentRefs;
    std::optional<NodeValidationIndex> index;
};

// The reference stays good until the next call on this thread with other lists, so use it at once
// and do not store it.
const NodeValidationIndex& lookupsOf(const editor::EditMindmapState& state) {
    // One cache per thread, so no lock is needed.
    thread_local CachedLookups cached;
    const auto& snapshot = state.snapshot();
    const auto flows = snapshot.solutionFlows().items().owner();
    const auto& markers = state.violationMarkers().owner();
    const auto& refs = snapshot.problemContentNodeRefs().owner();
    // Compares identity, not contents: an equal list in a new object still causes a rebuild, while
    // a list changed in place would go unnoticed.
    if (!cached.index || cached.flows != flows || cached.markers != markers || cached.contentRefs != refs) {
        // The index goes before the lists it was made from are released by the assignment below.
        cached.index.reset();
        cached = {.flows = flows, .markers = markers, .contentRefs = refs};
        cached.index.emplace(flows.get(), markers.get(), refs.get());
    }
    return *cached.index;
}

}  // namespace

std::vector<editor::ValidationIssue> nodeWarningsIn(platform::state::Container& container,
                                                    const editor::EditMindmapState& state,
                                                    const editor::MindMapIndex& index,
                                                    const editor::models::ServerNode& node) {
    // Validation gets the address of this local, so it must live until validateNode returns.
    const editor::ProblemIdMapping mapping(container.read(app::state::problemIdMappingProvider));
    const auto& snapshot = state.snapshot();
    const auto issues = validateNode(node, {.childIds = editor::childNodeIdsInDraft(index, node, container),
                                            .contentRefs = &snapshot.problemContentNodeRefs().vector(),
                                            .mapping = &mapping,
                                            .flows = &snapshot.solutionFlows().vector(),
                                            .markers = &state.violationMarkers().vector(),
                                            .index = &lookupsOf(state)});
    std::vector<editor::ValidationIssue> warnings;
    for (const auto& issue : issues)
        if (isWarning(issue)) warnings.push_back(issue);
    return warnings;
}

}  // namespace node_editor
