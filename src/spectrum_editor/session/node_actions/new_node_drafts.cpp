/*
 * Builds unplaced nodes of the three kinds. Each call draws a fresh random id, so two drafts can
 * be told apart before they are placed, and the child and problem lists are set rather than left
 * absent.
 */
#include "spectrum_editor/session/node_actions/new_node_drafts.h"

#include "spectrum_editor/session/hydration/problem_content_hydration.h"
#include "spectrum_editor/session/services/stored_format.h"

namespace editor {

using models::ServerNode;
using models::ServerNodeKind;

NodePtr newProblemNodeDraft(const std::optional<Uuid>& ownerId) {
    // The owner matters to this kind alone, because only a problem draft comes with a content
    // record.
    const auto problem = problemWithEmptyContent(ownerId, models::Problem::create({}));
    return ServerNode::create({.id = Uuid::v4(),
                               .childrenIds = std::vector<Uuid>{},
                               .title = QString(),
                               .kind = ServerNodeKind::problem,
                               .problems = std::vector<ProblemPtr>{problem}});
}

// The body is the stored format's own empty document, not an empty string or an absent value.
// Directory drafts leave body and tags unset.
NodePtr newSectionNodeDraft() {
    return ServerNode::create({.id = Uuid::v4(),
                               .childrenIds = std::vector<Uuid>{},
                               .title = QString(),
                               .kind = ServerNodeKind::section,
                               .introBody = storedFormat().emptyDeltaJson(),
                               .tags = std::vector<QString>{},
                               .problems = std::vector<ProblemPtr>{}});
}

NodePtr newDirectoryNodeDraft() {
    return ServerNode::create({.id = Uuid::v4(),
                               .childrenIds = std::vector<Uuid>{},
                               .title = QString(),
                               .kind = ServerNodeKind::directory,
                               .problems = std::vector<ProblemPtr>{}});
}

NodePtr newNodeDraftOfKind(ServerNodeKind kind, const std::optional<Uuid>& ownerId) {
    switch (kind) {
        case ServerNodeKind::section: return newSectionNodeDraft();
        case ServerNodeKind::directory: return newDirectoryNodeDraft();
        // Problem shares the final return, which also gives a value outside the listed kinds a
        // node instead of no result.
        case ServerNodeKind::problem: break;
    }
    return newProblemNodeDraft(ownerId);
}

}  // namespace editor
