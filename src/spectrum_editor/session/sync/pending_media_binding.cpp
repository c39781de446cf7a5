#include "spectrum_editor/session/sync/pending_media_binding.h"

#include "content/format/media_rewrites.h"
#include "content/records/media_index.h"

namespace editor::sync_steps {

namespace {

ProblemPtr boundProblem(const ProblemPtr& problem) {
    const auto& content = problem->content();
    if (!content || !problem->contentId()) return problem;
    const auto keys = content::records::mediaIndexKeysOf(content->cosIndexes());
    const QString owner = problem->contentId()->toString();
    const auto stem = content::format::replacePendingMediaPlaceholdersInDeltaJson(content->content(), keys, owner);
    const auto answer = content::format::replacePendingMediaPlaceholdersInDeltaJson(content->answer(), keys, owner);
    if (stem == content->content() && answer == content->answer()) return problem;
    return problem->copyWith({.content = content->copyWith({.content = stem, .answer = answer}), .needUpdate = true});
}

}  // namespace

std::vector<NodePtr> bindPendingMediaPlaceholders(const std::vector<NodePtr>& nodes) {
    std::vector<NodePtr> bound;
    for (const auto& node : nodes) {
        if (node->kind() != models::ServerNodeKind::problem) continue;
        bool changed = false;
        std::vector<ProblemPtr> problems;
        for (const auto& problem : node->problems()) {
            problems.push_back(boundProblem(problem));
            changed = changed || problems.back() != problem;
        }
        if (changed) bound.push_back(node->copyWith({.problems = std::move(problems)}));
    }
    return bound;
}

}  // namespace editor::sync_steps
