#pragma once

#include "spectrum_editor/session/common/records.h"

#include <unordered_map>

namespace editor {

// Where a sync moved the contents of one node's problems. An edited content
// is stored as a new version: the node's problem gets the new id and keeps
// the one it had as its previous content id. An editor opened before the
// sync still holds the earlier ids; what it builds follows these moves, so
// that it names the contents, and the flows keyed by them, as stored now.
class SyncedContentMoves {
public:
    // From the node as the mind map holds it. A previous id that one of its
    // problems still uses (a copy made from it) is no move.
    [[nodiscard]] static SyncedContentMoves of(const models::ServerNode& mindMapNode);

    [[nodiscard]] bool empty() const { return moved_.empty(); }
    // Under the id its content moved to (the earlier one as its previous
    // id), else as it is.
    [[nodiscard]] ProblemPtr follow(const ProblemPtr& problem) const;
    [[nodiscard]] ContentPtr follow(const ContentPtr& content) const;

private:
    std::unordered_map<Uuid, Uuid> moved_;
};

}  // namespace editor
