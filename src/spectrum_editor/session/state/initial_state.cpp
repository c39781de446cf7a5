/*
 * Builds the first editor state from a loaded record and an optional baseline record. The two are
 * compared by content, and only when they differ are the changed node ids computed and both sync
 * flags cleared. The snapshot takes the loaded side, while the spectrum placed in the state is the
 * loaded one with the baseline's nodes, root order and solution flows written over it. A record
 * without a spectrum throws before anything is built.
 */
#include "spectrum_editor/session/state/initial_state.h"

#include "platform/core/failure.h"
#include "protocol/models/runtime/same_content.h"
#include "spectrum_editor/session/diff/node_diff_ops.h"

namespace editor {

namespace {

template <class R>
bool sameRecords(const std::vector<models::Ptr<R>>& a, const std::vector<models::Ptr<R>>& b) {
    // Order counts: the same records in another order are unequal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!models::sameContent(a[i], b[i])) return false;
    return true;
}

template <class R>
bool sameRecords(const std::optional<std::vector<models::Ptr<R>>>& a,
                 const std::optional<std::vector<models::Ptr<R>>>& b) {
    // An absent list and an empty one differ; two absent lists are equal.
    if (a.has_value() != b.has_value()) return false;
    return !a || sameRecords(*a, *b);
}

// Whether the two records have the same JSON text, compared in parts: the
// spectrum's nodes and flow lists element by element (an element shared by
// both is equal without being written), then the rest. Each list sits at one
// place of both texts, so the parts agree exactly when the texts do; but no
// text of the whole spectrum is built, and a difference in the nodes ends the
// comparison at the first differing node.
bool sameEditSpectrumContent(const EditSpectrumPtr& a, const EditSpectrumPtr& b) {
    if (a == b) return true;
    const auto& x = a->spectrum();
    const auto& y = b->spectrum();
    // Without a spectrum on both sides there are no parts to take out, so the records are compared
    // whole.
    if (!x || !y) return models::sameContent(a, b);
    if (!sameRecords(x->nodes(), y->nodes()) || !sameRecords(x->solutionFlows(), y->solutionFlows()) ||
        !sameRecords(x->problemPaths(), y->problemPaths()))
        return false;
    // The three lists are known to be equal by now, so emptying the nodes here cannot hide a
    // difference; it only keeps them out of the text that is written.
    const auto rest = [](const EditSpectrumPtr& record) {
        return record->copyWith(
            {.spectrum = record->spectrum()->copyWith(
                 {.nodes = std::vector<NodePtr>{}, .problemPaths = std::nullopt, .solutionFlows = std::nullopt})});
    };
    return models::sameContent(rest(a), rest(b));
}

}  // namespace

EditMindmapState buildInitialEditMindmapState(const InitialStateInputs& inputs) {
    const auto& loaded = inputs.loaded;
    if (!loaded || !loaded->spectrum()) throw platform::StateError(QStringLiteral("EditSpectrum.spectrum is null"));
    const SpectrumPtr& spectrum = loaded->spectrum();
    // A missing baseline, or one without a spectrum, is replaced by the loaded spectrum.
    const SpectrumPtr baselineSpectrum =
        inputs.remoteBaseline && inputs.remoteBaseline->spectrum() ? inputs.remoteBaseline->spectrum() : spectrum;
    const bool differs = inputs.remoteBaseline && !sameEditSpectrumContent(inputs.remoteBaseline, loaded);

    IdSet changed;
    // The diff is given only nodes and root orders. A record that differs elsewhere, say in its
    // trash, still clears the sync flags below but adds no id here.
    if (differs)
        changed = detectChangedNodes(baselineSpectrum->nodes(), baselineSpectrum->rootNodeOrder(), spectrum->nodes(),
                                     spectrum->rootNodeOrder());
    // problemPaths wins whenever it is present, even as an empty list; solutionFlows is read only
    // when it is absent.
    const auto& flows = spectrum->problemPaths()    ? *spectrum->problemPaths()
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
    // Fields not named here, the version among them, stay those of the loaded spectrum, so this
    // record mixes both sources.
    auto shown =
        spectrum->copyWith({.nodes = baselineSpectrum->nodes(),
                            .rootNodeOrder = baselineSpectrum->rootNodeOrder(),
                            .solutionFlows = baselineSpectrum->solutionFlows().value_or(std::vector<FlowPtr>{})});
    // The flags not named keep their defaults: one history step, nothing to undo, saved locally.
    return EditMindmapState({.snapshot = std::move(snapshot),
                             .spectrum = std::move(shown),
                             .violationMarkers = loaded->violationMarkers(),
                             .isSynced = !differs,
                             .isBaselineSynced = !differs,
                             .pastedNodeIds = loaded->pastedNodes()});
}

}  // namespace editor
