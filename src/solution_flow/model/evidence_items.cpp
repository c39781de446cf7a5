/*
 * Rewrites evidence items from the claims down through nested stages and copies only the records
 * above a changed item. Each level compares what it got back with what it passed in, by pointer,
 * and returns its own input when all are equal.
 */
#include "solution_flow/model/evidence_items.h"

namespace solution_flow::model {

StagePtr mapStageItems(const StagePtr& stage, const EvidenceItemMap& map) {
    std::vector<EvidencePtr> items;
    bool itemsChanged = false;
    for (const auto& item : stage->evidences()) {
        items.push_back(map(item));
        // An equal but newly made item counts as a change, so the map must return the pointer it
        // was given to keep an item.
        itemsChanged |= items.back() != item;
    }
    std::optional<Stages> children;
    bool childrenChanged = false;
    if (stage->childStages()) {
        children.emplace();
        for (const auto& child : *stage->childStages()) {
            children->push_back(mapStageItems(child, map));
            childrenChanged |= children->back() != child;
        }
    }
    if (!itemsChanged && !childrenChanged) return stage;
    models::SolutionEvidenceStage::Patch patch;
    // Only the side that changed enters the patch. When just a child stage changed, the stage's
    // own items are left out of it.
    if (itemsChanged) patch.evidences = std::move(items);
    if (childrenChanged) patch.childStages = std::move(*children);
    return stage->copyWith(patch);
}

ClaimPtr mapClaimItems(const ClaimPtr& claim, const EvidenceItemMap& map) {
    Stages stages;
    bool changed = false;
    for (const auto& stage : claim->stages()) {
        stages.push_back(mapStageItems(stage, map));
        changed |= stages.back() != stage;
    }
    return changed ? claim->copyWith({.stages = std::move(stages)}) : claim;
}

std::optional<Claims> mapClaimsItems(const Claims& claims, const EvidenceItemMap& map) {
    Claims out;
    bool changed = false;
    for (const auto& claim : claims) {
        out.push_back(mapClaimItems(claim, map));
        changed |= out.back() != claim;
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace solution_flow::model
