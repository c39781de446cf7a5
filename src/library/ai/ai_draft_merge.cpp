/*
 * Appends an AI draft to the spectrum in edit while keeping ids unique and the draft's inner
 * references intact. The work runs in passes over shared maps: first the draft's node ids are
 * claimed, then the nodes are rewritten, which also fills the map of temporary ids, then come
 * roots, flows and markers, which read those maps. The existing records are copied to the front of
 * the result as pointers and are not rewritten. Each pass relies on the ones before it, so their
 * order in run() is part of the logic.
 */
#include "library/ai/ai_draft_merge.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QStringList>

#include <unordered_map>

namespace library::ai {

namespace {

namespace models = protocol::models;
using editor::FlowPtr;
using editor::NodePtr;
using editor::Uuid;

using IdMap = std::unordered_map<Uuid, Uuid>;

// An id without an entry comes back unchanged. This lets a draft refer to a node that is already
// in the spectrum, whose id appears in no map.
Uuid mapped(const IdMap& map, const Uuid& id) {
    const auto at = map.find(id);
    return at == map.end() ? id : at->second;
}

std::optional<Uuid> mapped(const IdMap& map, const std::optional<Uuid>& id) {
    if (!id) return std::nullopt;
    return mapped(map, *id);
}

// The id itself while it is free, else fresh ones until one is; either way
// it is taken.
Uuid claim(const Uuid& wanted, std::unordered_set<Uuid>& used, const FreshUuidSource& fresh) {
    Uuid id = wanted;
    while (used.contains(id)) id = fresh();
    used.insert(id);
    return id;
}

// No content, no temporary id and a blank one all give nullopt. Trimming makes " t1 " and "t1" the
// same key.
std::optional<QString> trimmedTempId(const models::Problem& problem) {
    if (!problem.content() || !problem.content()->tempId()) return std::nullopt;
    QString text = problem.content()->tempId()->trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The state of one merge: the used sets start with the spectrum's ids and grow with each claim,
// and the maps lead from draft ids to final ones. An instance serves a single run, since a second
// would find its own ids taken.
class DraftMerge {
public:
    DraftMerge(const editor::EditMindmapState& state, const models::AiGenerationDraftPayload& draft,
               const FreshUuidSource& fresh)
        : state_(state), draft_(draft), fresh_(fresh) {}

    DraftMergeResult run() {
        const auto& snapshot = state_.snapshot();
        DraftMergeResult result;
        result.nodes = snapshot.nodes().vector();
        result.rootNodeOrder = snapshot.rootNodeOrder().vector();
        result.solutionFlows = snapshot.solutionFlows().vector();
        result.violationMarkers = state_.violationMarkers().vector();

        // Covers the whole draft before a single node is rewritten, because a node may list a
        // child that comes later in the draft.
        mapNodeIds(result.nodes);
        // Runs while the list still holds just the spectrum's nodes, so the draft's own temporary
        // ids are not counted as taken.
        collectTempIds(result.nodes);
        for (const auto& node : draft_.nodes()) {
            if (!node) continue;
            auto rewritten = rewriteNode(*node);
            result.injectedNodeIds.insert(rewritten->id());
            result.nodes.push_back(std::move(rewritten));
        }
        // Roots go after the nodes and flows after both: a flow scoped to a problem looks up a
        // temporary id that exists only once rewriteNode has seen that problem.
        appendRoots(result.rootNodeOrder);
        mapFlowIds(result.solutionFlows);
        for (const auto& flow : draft_.solutionFlows())
            if (flow) result.solutionFlows.push_back(rewriteFlow(*flow));
        appendMarkers(result.violationMarkers);
        return result;
    }

private:
    void mapNodeIds(const std::vector<NodePtr>& existing) {
        for (const auto& node : existing) usedNodes_.insert(node->id());
        for (const auto& node : draft_.nodes()) {
            if (!node) continue;
            // With A in the spectrum and A and B in the draft, the draft's A becomes a fresh F
            // while B keeps its id. Afterwards the used set holds the spectrum's ids as well as
            // the claimed ones, which namesANode depends on.
            const Uuid id = claim(node->id(), usedNodes_, fresh_);
            // The first draft node of a repeated id names the mapping.
            nodeMap_.try_emplace(node->id(), id);
        }
    }

    void collectTempIds(const std::vector<NodePtr>& existing) {
        for (const auto& node : existing)
            for (const auto& problem : node->problems())
                if (auto id = trimmedTempId(*problem)) usedTempIds_.insert(*id);
    }

    // The new temporary id of a draft content's temporary id; a blank one
    // first gets a fresh id of its own.
    QString newTempId(const models::Problem& problem) {
        QString key = trimmedTempId(problem).value_or(QString());
        // A key of its own keeps two contents without a temporary id apart; with the empty string
        // as key, both would end up with the same new id.
        if (key.isEmpty()) key = fresh_().toString();
        // Contents that shared a temporary id in the draft go on sharing one, so a flow that names
        // it still finds its problem.
        if (const auto at = tempMap_.find(key); at != tempMap_.end()) return at->second;
        QString id;
        // Unlike claim, this draws a fresh id even when the draft's own is free, and repeats only
        // if the spectrum or an earlier draft content has it.
        do id = fresh_().toString();
        while (usedTempIds_.contains(id));
        usedTempIds_.insert(id);
        tempMap_.emplace(key, id);
        return id;
    }

    // A child id that the map, the spectrum or the draft knows.
    bool namesANode(const Uuid& id) const { return usedNodes_.contains(id); }

    NodePtr rewriteNode(const models::ServerNode& node) {
        std::vector<Uuid> children;
        children.reserve(node.childrenIds().size());
        for (const auto& child : node.childrenIds()) {
            // Mapped first and tested second, since the used set holds final ids. A child that
            // names a spectrum node has no mapping, passes unchanged and is kept.
            const Uuid id = mapped(nodeMap_, child);
            if (namesANode(id)) children.push_back(id);
        }
        std::vector<editor::ProblemPtr> problems;
        problems.reserve(node.problems().size());
        for (const auto& problem : node.problems()) {
            // Without content there is nothing to renumber, so the record is shared as it is.
            if (!problem->content()) {
                problems.push_back(problem);
                continue;
            }
            // The saved id stands in two places, inside the content and on the problem, and both
            // are cleared so that neither still points to a stored content.
            const auto content = problem->content()->copyWith({.id = std::nullopt, .tempId = newTempId(*problem)});
            problems.push_back(problem->copyWith({.content = content, .contentId = std::nullopt, .needUpdate = true}));
        }
        return node.copyWith({.id = mapped(nodeMap_, node.id()), .childrenIds = std::move(children),
                              .problems = std::move(problems)});
    }

    void appendRoots(std::vector<Uuid>& roots) {
        std::vector<Uuid> draftRoots = draft_.rootNodeOrder();
        // A draft without a root order gets one derived from its structure: the nodes no draft
        // node lists as a child, in draft order. For A with child B, then B and C, the roots are A
        // and C. The comparison uses raw draft ids on both sides; mapping follows in the loop
        // below.
        if (draftRoots.empty()) {
            std::unordered_set<Uuid> children;
            for (const auto& node : draft_.nodes())
                if (node) children.insert(node->childrenIds().begin(), node->childrenIds().end());
            for (const auto& node : draft_.nodes())
                if (node && !children.contains(node->id())) draftRoots.push_back(node->id());
        }
        // Starts with the spectrum's roots, so a draft root that is already one is not listed
        // twice.
        std::unordered_set<Uuid> present(roots.begin(), roots.end());
        for (const auto& root : draftRoots) {
            const Uuid id = mapped(nodeMap_, root);
            // A root naming no node would leave the editor without its index.
            if (!namesANode(id) || present.contains(id)) continue;
            present.insert(id);
            roots.push_back(id);
        }
    }

    void mapFlowIds(const std::vector<FlowPtr>& existing) {
        for (const auto& flow : existing) {
            usedFlows_.insert(flow->id());
            for (const auto& segment : flow->segments()) usedSegments_.insert(segment->id());
        }
        for (const auto& flow : draft_.solutionFlows()) {
            if (!flow) continue;
            flowMap_.try_emplace(flow->id(), claim(flow->id(), usedFlows_, fresh_));
            // The lookup creates an entry even for a flow without segments, which rewriteFlow
            // needs because it reads the map with at(). Segment ids are unique across all flows
            // but mapped per flow: if two draft flows both use a free S, the first keeps S and the
            // second gets a fresh id, and each flow's edges follow its own map.
            auto& segments = segmentMaps_[flow.get()];
            for (const auto& segment : flow->segments())
                segments.try_emplace(segment->id(), claim(segment->id(), usedSegments_, fresh_));
        }
    }

    QString scopeRefOf(const models::SolutionFlow& flow) const {
        const QString ref = flow.scopeRefId();
        // A problem scope names a temporary id rather than a node, looked up trimmed just as the
        // keys were stored. An unknown one is returned untouched.
        if (flow.scopeKind() == models::SolutionFlowScopeKind::problem) {
            const auto at = tempMap_.find(ref.trimmed());
            return at == tempMap_.end() ? ref : at->second;
        }
        // The other scopes hold a node id as text. Text that does not parse makes parse throw and
        // is passed on as it stands, so one odd reference does not abort the merge.
        try {
            return mapped(nodeMap_, Uuid::parse(ref.trimmed())).toString();
        } catch (const std::exception&) {
            return ref;
        }
    }

    FlowPtr rewriteFlow(const models::SolutionFlow& flow) {
        // Throws for a flow that mapFlowIds has not visited, so that pass must come first.
        const IdMap& segmentMap = segmentMaps_.at(&flow);
        const Uuid flowId = mapped(flowMap_, flow.id());
        std::vector<editor::SegmentPtr> segments;
        segments.reserve(flow.segments().size());
        for (const auto& segment : flow.segments()) {
            std::vector<models::Ptr<models::SolutionMatchClaim>> claims;
            claims.reserve(segment->matchClaims().size());
            // Claims without a target node have nothing to follow and are shared instead of
            // copied.
            for (const auto& claim : segment->matchClaims())
                claims.push_back(claim->targetSubtypeNodeId()
                                     ? claim->copyWith({.targetSubtypeNodeId = *mapped(nodeMap_, claim->targetSubtypeNodeId())})
                                     : claim);
            segments.push_back(segment->copyWith({.id = mapped(segmentMap, segment->id()), .matchClaims = std::move(claims)}));
        }
        std::vector<editor::EdgePtr> edges;
        edges.reserve(flow.edges().size());
        for (const auto& edge : flow.edges())
            edges.push_back(edge->copyWith({.fromSegmentId = mapped(segmentMap, edge->fromSegmentId()),
                                            .toSegmentId = mapped(segmentMap, edge->toSegmentId())}));
        std::vector<models::Ptr<models::SolutionFlowNodeRef>> refs;
        refs.reserve(flow.refs().size());
        // The flow id is set to this flow's final id whatever the reference carried before, while
        // owner, parent segment and target go through the maps.
        for (const auto& ref : flow.refs())
            refs.push_back(ref->copyWith({.flowId = flowId,
                                          .ownerNodeId = mapped(nodeMap_, ref->ownerNodeId()),
                                          .refParentSegmentId = mapped(segmentMap, ref->refParentSegmentId()),
                                          .refedNodeId = mapped(nodeMap_, ref->refedNodeId())}));
        models::SolutionFlow::Patch patch{.id = flowId, .scopeRefId = scopeRefOf(flow), .segments = std::move(segments),
                                          .edges = std::move(edges), .refs = std::move(refs)};
        // The ledger names segments too: it follows them, or it would link
        // segments that no longer exist.
        if (const auto& ledger = flow.propositionLedger()) {
            std::vector<models::Ptr<models::SolutionProposition>> propositions;
            propositions.reserve(ledger->size());
            for (const auto& proposition : *ledger) {
                std::vector<Uuid> linked;
                linked.reserve(proposition->linkedSegmentIds().size());
                for (const auto& id : proposition->linkedSegmentIds()) linked.push_back(mapped(segmentMap, id));
                // Built field by field, not with copyWith, so a field added to the proposition
                // record has to be listed here too or it would be lost in the merge.
                propositions.push_back(models::SolutionProposition::create(
                    {.id = proposition->id(),
                     .text = proposition->text(),
                     .linkedSegmentIds = std::move(linked),
                     .originSegmentId = mapped(segmentMap, proposition->originSegmentId()),
                     .isUnplacedDraft = proposition->isUnplacedDraft(),
                     .contentDelta = proposition->contentDelta()}));
            }
            // Set only when the flow has a ledger; otherwise the patch leaves that field alone.
            patch.propositionLedger = std::move(propositions);
        }
        return flow.copyWith(patch);
    }

    void appendMarkers(std::vector<editor::MarkerPtr>& markers) {
        std::unordered_set<QString> keys;
        for (const auto& marker : markers) keys.insert(violationMarkerKey(*marker));
        for (const auto& marker : draft_.violationMarkers()) {
            if (!marker) continue;
            // Moved to the final node id before the key is taken. If the draft's A became F, its
            // marker is compared as a finding on F and is not mistaken for one on the spectrum's
            // A.
            auto moved = marker->nodeId() ? marker->copyWith({.nodeId = mapped(nodeMap_, *marker->nodeId())}) : marker;
            // The set also takes in the draft's own keys, so a finding repeated within the draft
            // is added once, and one already in the spectrum is not added again.
            if (!keys.insert(violationMarkerKey(*moved)).second) continue;
            markers.push_back(std::move(moved));
        }
    }

    // The three references are borrowed, so state, draft and id source must outlive the merge;
    // mergeAiDraft uses the object within a single expression.
    const editor::EditMindmapState& state_;
    const models::AiGenerationDraftPayload& draft_;
    const FreshUuidSource& fresh_;
    std::unordered_set<Uuid> usedNodes_;
    IdMap nodeMap_;
    std::unordered_set<QString> usedTempIds_;
    std::unordered_map<QString, QString> tempMap_;
    std::unordered_set<Uuid> usedFlows_;
    std::unordered_set<Uuid> usedSegments_;
    IdMap flowMap_;
    // Per draft flow: its segments' ids.
    std::unordered_map<const models::SolutionFlow*, IdMap> segmentMaps_;
};

QString partOrDash(const std::optional<QString>& text) { return text ? *text : QStringLiteral("-"); }

}  // namespace

// A marker with nothing but the field f gives "-:-:f:-:-". A label that is present but empty
// yields an empty part, not a dash, and so counts as different from an absent one.
QString violationMarkerKey(const models::ViolationMarker& marker) {
    return QStringList{marker.nodeId() ? marker.nodeId()->toString() : QStringLiteral("-"),
                       marker.problemContentId() ? marker.problemContentId()->toString() : QStringLiteral("-"),
                       marker.field(), partOrDash(marker.label()), partOrDash(marker.subLabel())}
        .join(QLatin1Char(':'));
}

DraftMergeResult mergeAiDraft(const editor::EditMindmapState& state, const models::AiGenerationDraftPayload& draft,
                              const FreshUuidSource& freshUuid) {
    return DraftMerge(state, draft, freshUuid).run();
}

}  // namespace library::ai
