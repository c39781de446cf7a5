/*
 * Builds blank problems and problem nodes in memory and brings loaded problem contents into one
 * canonical form. Both createBlankProblem overloads end in the one taking an author, which throws
 * when there is none, and a new node wraps one such problem. Canonicalising goes from the problem
 * down to its content and hands back changed copies.
 */
#include "node_editor/content/blank_problems.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/format/canonical_delta.h"
#include "platform/core/failure.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/hydration/problem_content_hydration.h"

namespace node_editor {

namespace models = protocol::models;

ProblemPtr createBlankProblem(const std::optional<Uuid>& author) {
    if (!author) throw platform::StateError(QStringLiteral("当前未登录，无法创建空白题目"));
    return editor::problemWithEmptyContent(author, models::Problem::create({}), true);
}

// A null client leaves the author empty, so it ends in the same StateError as a signed-out user.
ProblemPtr createBlankProblem(platform::state::Container& container) {
    auto* client = container.read(app::state::clientProvider);
    std::optional<Uuid> author;
    if (client) author = client->authSessionManager().authUserId();
    return createBlankProblem(author);
}

NodePtr newBlankProblemNode(const std::optional<Uuid>& author) {
    return models::ServerNode::create({.id = Uuid::v4(),
                                       .childrenIds = std::vector<Uuid>{},
                                       .title = QString(),
                                       .kind = models::ServerNodeKind::problem,
                                       .problems = std::vector{createBlankProblem(author)}});
}

ContentPtr normalizeProblemContent(const ContentPtr& content) {
    // Missing content passes through unchanged, so callers that need content must check for it
    // themselves.
    if (!content) return content;
    models::ProblemContent::Patch patch{.answer = content::format::canonicalDeltaJson(content->answer())};
    // Assigning nullopt clears the field, while leaving the patch member alone keeps it. Without a
    // content id, a tempId "a1" stays and an empty one becomes a new Uuid.
    if (content->id())
        patch.tempId = std::nullopt;
    else if (!content->tempId() || content->tempId()->isEmpty())
        patch.tempId = Uuid::v4().toString();
    return content->copyWith(patch);
}

ProblemPtr canonicalizeProblem(const ProblemPtr& problem) {
    return problem->copyWith({.content = normalizeProblemContent(problem->content())});
}

}  // namespace node_editor
