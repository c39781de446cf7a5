/*
 * Builds the previous, synced and current versions of one node from a single fetch. The three
 * differ only in which hydration reads the problems; contents, owner and the rest of the node are
 * shared.
 */
#include "node_editor/content/snapshot_hydration.h"

#include "spectrum_editor/session/hydration/problem_content_hydration.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/staging/node_save_as.h"

namespace node_editor {

QCoro::Task<editor::SnapshotContent> SnapshotHydration::load(platform::state::Container& container,
                                                             editor::SnapshotRequest request) {
    // Read before the wait, so all three layers use the same owner even if the session changes
    // during the fetch.
    const auto owner = std::optional(editor::readEditSpectrumOwnerId(container));
    const auto& problems = request.node->problems();
    const auto fetched = co_await editor::fetchOwnedProblemContents(
        container, editor::collectProblemContentIds(problems).ids(), request.spectrumId);
    const editor::ContentMap contents(fetched.begin(), fetched.end());
    const auto blank = [&owner](const editor::ProblemPtr& problem) {
        return editor::problemWithEmptyContent(owner, problem);
    };
    // Each call copies the requested node and replaces just its problems, so the layers stay
    // independent of each other and of the request.
    const auto layer = [&](const editor::ProblemList& read) {
        return request.node->copyWith({.problems = editor::fillProblemsFromContentMap(contents, blank, read)});
    };
    co_return editor::SnapshotContent{.previous = layer(editor::hydrateProblemsFromMap(problems, owner)),
                                      .synced = layer(editor::hydrateProblemsWithContent(problems, owner)),
                                      .current = layer(editor::hydrateProblemsById(problems, owner))};
}

}  // namespace node_editor
