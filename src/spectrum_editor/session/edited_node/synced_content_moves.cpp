/*
 * Derives a map from earlier to current content ids out of a node's problems, then applies it to
 * problems and contents built with the earlier ids.
 */
#include "spectrum_editor/session/edited_node/synced_content_moves.h"

#include <unordered_set>

namespace editor {

SyncedContentMoves SyncedContentMoves::of(const models::ServerNode& mindMapNode) {
    SyncedContentMoves moves;
    // Collected in full before any move is recorded, because a later problem may still use an
    // earlier one's previous id. With B (previously A) and a second problem on A, A is no move.
    std::unordered_set<Uuid> current;
    for (const auto& problem : mindMapNode.problems())
        if (problem->contentId()) current.insert(*problem->contentId());
    for (const auto& problem : mindMapNode.problems()) {
        const auto& previous = problem->previousContentId();
        if (previous && problem->contentId() && !current.contains(*previous))
            moves.moved_.emplace(*previous, *problem->contentId());
    }
    return moves;
}

ProblemPtr SyncedContentMoves::follow(const ProblemPtr& problem) const {
    if (!problem || !problem->contentId()) return problem;
    // One lookup is enough: targets are current ids and current ids are never keys, so moves
    // cannot chain.
    const auto found = moved_.find(*problem->contentId());
    if (found == moved_.end()) return problem;
    return problem->copyWith({.content = follow(problem->content()),
                              .contentId = found->second,
                              .previousContentId = found->first});
}

ContentPtr SyncedContentMoves::follow(const ContentPtr& content) const {
    if (!content || !content->id()) return content;
    const auto found = moved_.find(*content->id());
    return found == moved_.end() ? content : content->copyWith({.id = found->second});
}

}  // namespace editor
