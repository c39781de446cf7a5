/*
 * Moves solution flows and content references from the ids that problem contents had before a sync
 * to the ids they are stored under now. Both functions return a new list of the same length and
 * order, in which a record without an entry in the map is the same shared record as before.
 */
#include "support/server/synced_content_ids.h"

namespace testing_support {

using namespace protocol::models;

std::vector<Ptr<SolutionFlow>> flowsUnderSyncedIds(const std::vector<Ptr<SolutionFlow>>& flows,
                                                   const SyncedContentIds& ids) {
    std::vector<Ptr<SolutionFlow>> result;
    result.reserve(flows.size());
    for (const auto& flow : flows) {
        // A flow of another scope is left alone even if its reference equals a key. The reference
        // is free text, so it is trimmed to match the trimmed keys: " tmp-1 " finds "tmp-1".
        const auto found = flow->scopeKind() == SolutionFlowScopeKind::problem ? ids.find(flow->scopeRefId().trimmed())
                                                                                : ids.end();
        result.push_back(found == ids.end() ? flow : flow->copyWith({.scopeRefId = found->second.toString()}));
    }
    return result;
}

std::vector<Ptr<ProblemContentNodeRef>> refsUnderSyncedIds(const std::vector<Ptr<ProblemContentNodeRef>>& refs,
                                                           const SyncedContentIds& ids) {
    std::vector<Ptr<ProblemContentNodeRef>> result;
    result.reserve(refs.size());
    for (const auto& ref : refs) {
        const auto found = ids.find(ref->refParentId().toString());
        // The record is built field by field, so a field added to it later must be listed here too
        // or it would be lost. The parent changes; the node referred to does not.
        result.push_back(found == ids.end() ? ref
                                            : ProblemContentNodeRef::create({.id = ref->id(),
                                                                             .refParentId = found->second,
                                                                             .refedNodeId = ref->refedNodeId(),
                                                                             .dirty = ref->dirty()}));
    }
    return result;
}

}  // namespace testing_support
