/*
 * Replaces placeholders of uploaded media in saved problems with references that carry the
 * problem's content id. A scan for nodes still holding placeholders first filters problems by
 * counting substrings, then runs the real binding on the candidates and keeps the ids of those it
 * changed. Both directions therefore share one rewrite, and "unchanged" is signalled throughout by
 * handing back the same problem pointer.
 */
#include "spectrum_editor/session/sync/pending_media_binding.h"

#include "content/format/media_rewrites.h"
#include "content/records/media_index.h"

#include <algorithm>

namespace editor::sync_steps {

namespace {

// Without content or a content id there is no owner to write into a reference, so the problem
// comes back as it is.
ProblemPtr boundProblem(const ProblemPtr& problem) {
    const auto& content = problem->content();
    if (!content || !problem->contentId()) return problem;
    const auto keys = content::records::mediaIndexKeysOf(content->cosIndexes());
    const QString owner = problem->contentId()->toString();
    const auto stem = content::format::replacePendingMediaPlaceholdersInDeltaJson(content->content(), keys, owner);
    const auto answer = content::format::replacePendingMediaPlaceholdersInDeltaJson(content->answer(), keys, owner);
    // Returning the same pointer matters: the caller detects a change by comparing pointers, so a
    // fresh copy here would mark every node as changed.
    if (stem == content->content() && answer == content->answer()) return problem;
    return problem->copyWith({.content = content->copyWith({.content = stem, .answer = answer}), .needUpdate = true});
}

// A key named in the text other than as a reference to this content's
// object: a placeholder, or another content's reference.
bool namesKeyUnbound(const QString& text, const QString& key, const QString& reference) {
    // A reference contains the key too, so one bound use counts 1 against 1 and gives false; a
    // bound use plus a placeholder counts 2 against 1 and gives true.
    const auto named = text.count(key);
    return named > 0 && named > text.count(reference);
}

bool mayHoldPlaceholder(const ProblemPtr& problem) {
    const auto& content = problem->content();
    if (!content || !problem->contentId()) return false;
    const QString owner = QStringLiteral("cos://") + problem->contentId()->toString() + QLatin1Char('/');
    for (const auto& entry : content->cosIndexes()) {
        const QString& key = entry->stringUuidKey();
        // An empty key would match at every position of the text and make each problem a
        // candidate.
        if (key.isEmpty()) continue;
        const QString reference = owner + key;
        if (namesKeyUnbound(content->content(), key, reference) || namesKeyUnbound(content->answer(), key, reference))
            return true;
    }
    return false;
}

}  // namespace

std::vector<Uuid> nodesHoldingPendingMediaPlaceholders(const std::vector<NodePtr>& nodes) {
    std::vector<NodePtr> candidates;
    for (const auto& node : nodes) {
        if (node->kind() != models::ServerNodeKind::problem) continue;
        const auto& problems = node->problems();
        if (std::any_of(problems.begin(), problems.end(), mayHoldPlaceholder)) candidates.push_back(node);
    }
    std::vector<Uuid> ids;
    // The counts can also pick a text that merely mentions a key, so the binding itself decides;
    // its results are used for their ids alone and the rebound nodes are dropped.
    for (const auto& node : bindPendingMediaPlaceholders(candidates)) ids.push_back(node->id());
    return ids;
}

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
