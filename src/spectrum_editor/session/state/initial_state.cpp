#include "spectrum_editor/session/state/initial_state.h"

#include "platform/core/failure.h"
#include "protocol/models/runtime/same_content.h"
#include "spectrum_editor/session/diff/node_diff_ops.h"

namespace editor {

EditMindmapState buildInitialEditMindmapState(const InitialStateInputs& inputs) {
    const auto& loaded = inputs.loaded;
    if (!loaded || !loaded->spectrum()) throw platform::StateError(QStringLiteral("EditSpectrum.spectrum is null"));
    const SpectrumPtr& spectrum = loaded->spectrum();
    const SpectrumPtr baselineSpectrum =
        inputs.remoteBaseline && inputs.remoteBaseline->spectrum() ? inputs.remoteBaseline->spectrum() : spectrum;
    const bool differs = inputs.remoteBaseline && !models::sameContent(inputs.remoteBaseline, loaded);

    IdSet changed;
    if (differs)
        changed = detectChangedNodes(baselineSpectrum->nodes(), baselineSpectrum->rootNodeOrder(), spectrum->nodes(),
                                     spectrum->rootNodeOrder());
    const auto& flows = spectrum->problemPaths() ? *spectrum->problemPaths()
                        : spectrum->solutionFlows() ? *spectrum->solutionFlows()
                                                    : std::vector<FlowPtr>{};
    auto snapshot = MindmapSnapshot::create({.nodes = NodeList(spectrum->nodes()),
                                             .removedNodes = loaded->removedNodes(),
                                             .rootNodeOrder = spectrum->rootNodeOrder(),
                                             .hasRootOrder = hasStructure(*loaded, spectrum->rootNodeOrder()),
                                             .changedNodeIds = std::move(changed),
                                             .pendingNodeIds = inputs.pendingNodeIds,
                                             .problemContentNodeRefs = loaded->problemContentNodeRef(),
                                             .removedProblemContentIds = loaded->removedProblemContentIds(),
                                             .detachedParentIds = inputs.previousDetachedParentIds,
                                             .solutionFlows = FlowList(flows)});
    auto shown = spectrum->copyWith(
        {.nodes = baselineSpectrum->nodes(),
         .rootNodeOrder = baselineSpectrum->rootNodeOrder(),
         .solutionFlows = baselineSpectrum->solutionFlows().value_or(std::vector<FlowPtr>{})});
    return EditMindmapState({.snapshot = std::move(snapshot),
                             .spectrum = std::move(shown),
                             .violationMarkers = loaded->violationMarkers(),
                             .isSynced = !differs,
                             .isBaselineSynced = !differs,
                             .pastedNodeIds = loaded->pastedNodes()});
}

}  // namespace editor
