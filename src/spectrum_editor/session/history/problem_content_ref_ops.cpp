/*
 * Brings the content references in line with one node's problems: references owned by the node's
 * contents are dropped and made anew from the embeds in its documents, while those of other
 * contents pass through. The set of the node's content ids decides which are which.
 */
#include "spectrum_editor/session/history/problem_content_ref_ops.h"

#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/commit/node_references.h"
#include "spectrum_editor/session/services/stored_format.h"

#include <unordered_set>

namespace editor {

SharedList<ContentRefPtr> rebuildProblemContentRefs(const SharedList<ContentRefPtr>& refs,
                                                    const models::ServerNode& node) {
    std::unordered_set<Uuid> contentIds;
    for (const auto& problem : node.problems())
        if (const auto id = ProblemSlotIdentity::contentOf(*problem)) contentIds.insert(*id);

    std::vector<ContentRefPtr> fresh;
    // Fresh references need an owning content id, so without one there is nothing to parse.
    if (!contentIds.empty()) {
        const StoredFormat& format = storedFormat();
        for (const auto& problem : node.problems()) {
            const auto contentId = ProblemSlotIdentity::contentOf(*problem);
            if (!problem->content() || !contentId) continue;
            if (const auto ops = format.deltaOpsOfJson(problem->content()->content())) {
                auto made = refsFromEmbeds(*ops, *contentId);
                fresh.insert(fresh.end(), made.begin(), made.end());
            }
            if (const auto ops = format.deltaOpsOfJson(problem->content()->answer())) {
                auto made = refsFromEmbeds(*ops, *contentId);
                fresh.insert(fresh.end(), made.begin(), made.end());
            }
        }
    }

    std::vector<ContentRefPtr> result;
    bool dropped = false;
    for (const auto& ref : refs) {
        if (isForeignRef(*ref, contentIds))
            result.push_back(ref);
        else
            dropped = true;
    }
    // Nothing is compared by value: once a reference is dropped, a new list is returned even if
    // equal references were made again.
    if (!dropped && fresh.empty()) return refs;
    // Kept references stay first in their old order; the node's own move to the end.
    result.insert(result.end(), fresh.begin(), fresh.end());
    return SharedList<ContentRefPtr>(std::move(result));
}

}  // namespace editor
