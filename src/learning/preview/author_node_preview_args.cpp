/*
 * Turns the arguments of an opened editor node into those of the learning preview, adding the
 * editor's flows and a way to look the node up again later.
 */
#include "learning/preview/author_node_preview_args.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace learning::preview {

PreviewArgsPtr authorNodePreviewArgs(platform::state::Container& container, const editor::PreviewContentArgs& opened) {
    auto args = std::make_shared<PreviewContentArgs>();
    args->spectrumId = opened.spectrumId;
    args->node = opened.node;
    args->index = opened.index;
    args->initialProblemIndex = opened.initialProblemIndex;
    const auto value = container.read(editor::editMindmapProvider);
    const auto* state = value.valueOrNull();
    // The flows are read once, at this call; an editor state without a value gives an empty list.
    args->flowSource = NodePreviewFlowSource{.flows = state ? state->snapshot().solutionFlows().vector() : std::vector<FlowPtr>{}};
    // Without an opened node, liveNode stays unset.
    if (opened.node) {
        // The preview's state lives in this container, so the container
        // outlives every call.
        args->liveNode = [&container, id = opened.node->id()]() -> NodePtr {
            // Checked before the read, so a call after disposal yields null; null also results
            // while the provider has no value.
            if (container.isDisposed()) return nullptr;
            const auto current = container.read(editor::editMindmapProvider);
            const auto* loaded = current.valueOrNull();
            return loaded ? loaded->findNode(id) : nullptr;
        };
    }
    return args;
}

}  // namespace learning::preview
