/*
 * Both edits build a fresh first claim that carries over only the flow relation, then append the
 * remaining claims unchanged. The input list is left as it was.
 */
#include "solution_flow/model/match_claim_links.h"

namespace solution_flow::model {

namespace {

QString relationOf(const Claims& claims) {
    if (claims.empty() || claims.front()->flowRelation().isEmpty()) return QStringLiteral("ordered");
    return claims.front()->flowRelation();
}

Claims withFirst(const Claims& claims, ClaimPtr first) {
    Claims out{std::move(first)};
    // With no claims the result is the new claim alone; begin() + 1 would be invalid on an empty
    // list.
    if (claims.size() > 1) out.insert(out.end(), claims.begin() + 1, claims.end());
    return out;
}

}  // namespace

Claims linkFirstClaimTarget(const Claims& claims, const Uuid& nodeId) {
    return withFirst(claims, models::SolutionMatchClaim::create(
                                 {.targetSubtypeNodeId = nodeId, .flowRelation = relationOf(claims), .stages = Stages{}}));
}

Claims unlinkFirstClaimTarget(const Claims& claims) {
    // Without this return an empty list would gain a claim.
    if (claims.empty()) return claims;
    return withFirst(claims, models::SolutionMatchClaim::create({.flowRelation = relationOf(claims), .stages = Stages{}}));
}

}  // namespace solution_flow::model
