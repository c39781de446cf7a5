/*
 * Rewrites pending-media placeholders inside solution flows and folds a node's flows into a
 * snapshot's flow list. Stage, segment and flow rewriting return the pointer they were given when
 * nothing below changed, and the level above compares pointers to decide whether to copy. Matching
 * a flow to a problem goes by trimmed scope reference and applies to problem-scope flows only, so
 * a section flow with the same reference is left out. reconcileCommitFlows first replaces flows
 * problem by problem, then merges what is left.
 */
#include "spectrum_editor/session/commit/commit_flows.h"

#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/commit/problem_content_aliases.h"
#include "spectrum_editor/session/services/stored_format.h"

#include <QHash>
#include <QSet>

namespace editor {

using models::SolutionFlowScopeKind;

namespace {

bool isProblemFlow(const models::SolutionFlow& flow) { return flow.scopeKind() == SolutionFlowScopeKind::problem; }

// Holds the media list and owner id by reference, so both must outlive the object;
// rewriteFlowMedia uses it within one call.
class MediaRewrite {
public:
    MediaRewrite(const std::vector<CosIndexPtr>& media, const QString& owner)
        : media_(media), owner_(owner), format_(storedFormat()) {}

    // The rewritten text, or none when it stays.
    std::optional<QString> text(const std::optional<QString>& stored) const {
        if (!stored || stored->trimmed().isEmpty()) return std::nullopt;
        QString rewritten = format_.rewriteMediaEmbedsInDeltaJson(*stored, media_, owner_);
        // An equal result counts as no change; without this test every non-blank field would force
        // copies all the way up to the flow.
        if (rewritten == *stored) return std::nullopt;
        return rewritten;
    }

    // Recurses through child stages. Unchanged entries are carried over because the patch holds
    // whole lists, not single edits.
    models::Ptr<models::SolutionEvidenceStage> stage(const models::Ptr<models::SolutionEvidenceStage>& stage) const {
        bool changed = false;
        std::vector<models::Ptr<models::SolutionEvidenceItem>> items;
        for (const auto& item : stage->evidences()) {
            if (auto premise = text(item->premiseDelta())) {
                items.push_back(item->copyWith({.premiseDelta = std::move(*premise)}));
                changed = true;
            } else {
                items.push_back(item);
            }
        }
        // Stays unset for a stage without a child list, so the patch then leaves childStages
        // alone.
        std::optional<std::vector<models::Ptr<models::SolutionEvidenceStage>>> children;
        if (stage->childStages()) {
            children.emplace();
            for (const auto& child : *stage->childStages()) {
                children->push_back(this->stage(child));
                changed = changed || children->back() != child;
            }
        }
        if (!changed) return stage;
        models::SolutionEvidenceStage::Patch patch{.evidences = std::move(items)};
        if (children) patch.childStages = std::move(*children);
        return stage->copyWith(patch);
    }

    SegmentPtr segment(const SegmentPtr& segment) const {
        models::SolutionSegment::Patch patch;
        bool changed = false;
        const auto field = [&](const std::optional<QString>& stored, auto& slot) {
            if (auto rewritten = text(stored)) {
                slot = std::move(*rewritten);
                changed = true;
            }
        };
        field(segment->currentConditionsDelta(), patch.currentConditionsDelta);
        field(segment->derivationDelta(), patch.derivationDelta);
        field(segment->outputDelta(), patch.outputDelta);
        field(segment->narrativeDelta(), patch.narrativeDelta);
        std::vector<models::Ptr<models::SolutionMatchClaim>> claims;
        bool claimsChanged = false;
        for (const auto& claim : segment->matchClaims()) {
            std::vector<models::Ptr<models::SolutionEvidenceStage>> stages;
            bool stagesChanged = false;
            for (const auto& s : claim->stages()) {
                stages.push_back(stage(s));
                stagesChanged = stagesChanged || stages.back() != s;
            }
            // A claim with no changed stage is reused but still listed, so order and count hold.
            claims.push_back(stagesChanged ? claim->copyWith({.stages = std::move(stages)}) : claim);
            claimsChanged = claimsChanged || stagesChanged;
        }
        if (claimsChanged) {
            patch.matchClaims = std::move(claims);
            changed = true;
        }
        return changed ? segment->copyWith(patch) : segment;
    }

private:
    const std::vector<CosIndexPtr>& media_;
    const QString& owner_;
    const StoredFormat& format_;
};

}  // namespace

// Keys {" a ", ""} reduce to {"a"}: a problem flow referring to "a " is dropped, a section flow
// referring to "a" stays.
std::vector<FlowPtr> copyFlowsExceptKeys(const std::vector<FlowPtr>& flows, const std::vector<QString>& keys) {
    QSet<QString> trimmed;
    for (const auto& key : keys)
        if (!key.trimmed().isEmpty()) trimmed.insert(key.trimmed());
    if (trimmed.isEmpty()) return flows;
    std::vector<FlowPtr> kept;
    for (const auto& flow : flows)
        if (!isProblemFlow(*flow) || !trimmed.contains(flow->scopeRefId().trimmed())) kept.push_back(flow);
    return kept;
}

// Segments and ledger are patched independently: a change in one leaves the other out of the
// patch.
FlowPtr rewriteFlowMedia(const FlowPtr& flow, const std::vector<CosIndexPtr>& media, const QString& ownerId) {
    const MediaRewrite rewrite(media, ownerId);
    models::SolutionFlow::Patch patch;
    bool changed = false;
    std::vector<SegmentPtr> segments;
    for (const auto& segment : flow->segments()) {
        segments.push_back(rewrite.segment(segment));
        changed = changed || segments.back() != segment;
    }
    if (changed) patch.segments = std::move(segments);
    if (flow->propositionLedger()) {
        std::vector<models::Ptr<models::SolutionProposition>> ledger;
        bool ledgerChanged = false;
        for (const auto& clue : *flow->propositionLedger()) {
            if (auto content = rewrite.text(clue->contentDelta())) {
                ledger.push_back(clue->copyWith({.contentDelta = std::move(*content)}));
                ledgerChanged = true;
            } else {
                ledger.push_back(clue);
            }
        }
        if (ledgerChanged) {
            patch.propositionLedger = std::move(ledger);
            changed = true;
        }
    }
    return changed ? flow->copyWith(patch) : flow;
}

std::vector<FlowPtr> remapFlowMediaForNode(const std::vector<FlowPtr>& flows, const models::ServerNode& node) {
    struct Owner {
        QString id;
        std::vector<CosIndexPtr> media;
    };
    // Maps a problem's trimmed content id text to the owner id and media used for its flows.
    // insert overwrites, so of two problems with the same key the later one wins.
    QHash<QString, Owner> owners;
    for (const auto& problem : node.problems()) {
        const auto key = ProblemSlotIdentity::of(*problem).contentIdText;
        std::optional<Uuid> ownerId;
        if (problem->content() && problem->content()->id())
            ownerId = problem->content()->id();
        else
            ownerId = problem->contentId();
        // Without a key or an owner id the problem gets no entry, and its flows pass through
        // unchanged below.
        if (!key || !ownerId) continue;
        // A problem without loaded content gets an empty media list; its flows are still
        // rewritten, with contentId as owner.
        owners.insert(key->trimmed(), {ownerId->toString(), problem->content() ? problem->content()->cosIndexes()
                                                                               : std::vector<CosIndexPtr>{}});
    }
    std::vector<FlowPtr> result;
    result.reserve(flows.size());
    for (const auto& flow : flows) {
        // The section reference is compared exactly, whereas problem references are trimmed first.
        if (flow->scopeKind() == SolutionFlowScopeKind::section && flow->scopeRefId() == node.id().toString()) {
            result.push_back(rewriteFlowMedia(flow, node.introBodyCosIndexes().value_or(std::vector<CosIndexPtr>{}),
                                              node.id().toString()));
        } else if (const auto owner = owners.constFind(flow->scopeRefId().trimmed());
                   isProblemFlow(*flow) && owner != owners.constEnd()) {
            result.push_back(rewriteFlowMedia(flow, owner->media, owner->id));
        } else {
            result.push_back(flow);
        }
    }
    return result;
}

FlowList reconcileCommitFlows(const FlowList& snapshotFlows, const std::vector<FlowPtr>& nodeFlows,
                              const ProblemIdMapping& mapping, const std::vector<ProblemPtr>& problems) {
    std::vector<FlowPtr> working = snapshotFlows.vector();
    bool reworked = false;
    // Keys of every node flow that matched some problem, losing candidates included; if those were
    // left out, they would be merged back in through rest.
    QSet<QString> consumed;
    for (const auto& problem : problems) {
        const auto aliases = ProblemContentAliases::of(*problem, mapping);
        if (!aliases) continue;
        const auto keys = aliasKeysOf(*aliases);
        const QSet<QString> keySet(keys.begin(), keys.end());
        FlowPtr chosen;
        for (const auto& flow : nodeFlows) {
            if (!isProblemFlow(*flow) || !keySet.contains(flow->scopeRefId().trimmed())) continue;
            consumed.insert(flowKey(*flow));
            // The >= lets the later flow win a tie: with 2, 3 and 3 segments the third is chosen.
            if (!chosen || flow->segments().size() >= chosen->segments().size()) chosen = flow;
        }
        if (!chosen) continue;
        // Removal must come before the append: the canonical id is one of the keys, so the other
        // order would drop the chosen flow too. With temporary id t1 saved as c1, snapshot flows
        // under t1 and c1 both go and one flow under c1 is appended.
        working = copyFlowsExceptKeys(working, keys);
        working.push_back(chosen->scopeRefId() == aliases->canonicalId
                              ? chosen
                              : chosen->copyWith({.scopeRefId = aliases->canonicalId}));
        reworked = true;
    }
    // Non-problem flows, and problem flows that matched none of the given problems.
    std::vector<FlowPtr> rest;
    for (const auto& flow : nodeFlows)
        if (!isProblemFlow(*flow) || !consumed.contains(flowKey(*flow))) rest.push_back(flow);
    const FlowList base = reworked ? FlowList(std::move(working)) : snapshotFlows;
    if (rest.empty()) return base;
    return mergeSolutionFlowsInto(base, rest).flows;
}

}  // namespace editor
