/*
 * Finds node references embedded in rich-text ops and builds reference records from them.
 * isNodeRefEmbed and refsFromEmbeds share one parser, so they agree on what counts as a reference.
 */
#include "spectrum_editor/session/commit/node_references.h"

#include "spectrum_editor/session/helpers/reference_ids.h"

namespace editor {

using platform::json::Json;

namespace {

// Each shape test guards the lookup after it; a plain text insert ends with none.
std::optional<Uuid> referencedIdOfOp(const Json& op) {
    if (!op.is_object()) return std::nullopt;
    const auto insert = op.find("insert");
    if (insert == op.end() || !insert->is_object()) return std::nullopt;
    const auto custom = insert->find("custom");
    if (custom == insert->end()) return std::nullopt;
    return embedReferencedId(*custom);
}

}  // namespace

bool isNodeRefEmbed(const Json& op) { return referencedIdOfOp(op).has_value(); }

// Two ops that refer to the same node give two references; a value that is not an array gives
// none.
std::vector<ContentRefPtr> refsFromEmbeds(const Json& ops, const Uuid& contentId) {
    std::vector<ContentRefPtr> refs;
    if (!ops.is_array()) return refs;
    for (const auto& op : ops)
        if (const auto referenced = referencedIdOfOp(op))
            refs.push_back(models::ProblemContentNodeRef::create(
                {.id = Uuid::v4(), .refParentId = contentId, .refedNodeId = *referenced, .dirty = false}));
    return refs;
}

bool isForeignRef(const models::ProblemContentNodeRef& ref, const std::unordered_set<Uuid>& nodeContentIds) {
    return !nodeContentIds.contains(ref.refParentId());
}

}  // namespace editor
