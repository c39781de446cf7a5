/*
 * Plans how inserting or deleting a segment changes the segment list and the edges, and applies
 * such a plan to a flow. Segments that share a step key are parallel members of one step, and the
 * planners treat them as a group. Each planner builds the graph from the old segments, edits an
 * edge list, and passes it through rebuildFlowEdges with the new segments. The apply functions
 * replace the flow's lists with the plan's, so a plan must come from the flow it is applied to.
 * The last functions supply the display texts.
 */
#include "solution_flow/model/segment_plans.h"

#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/segment_graph.h"

#include <unordered_set>

namespace solution_flow::model {

using models::SolutionSegment;
using models::SolutionSegmentEdge;
using models::SolutionSegmentEdgeType;

namespace {

// Keeps first-seen order, which decides the order of the edges created from these lists.
void addUnique(std::vector<Uuid>& ids, const Uuid& id) {
    if (!containsId(ids, id)) ids.push_back(id);
}

EdgePtr newEdge(const Uuid& from, const Uuid& to, SolutionSegmentEdgeType type) {
    return SolutionSegmentEdge::create({.fromSegmentId = from, .toSegmentId = to, .edgeType = type});
}

// Each call makes a fresh id. A narrative segment starts with an empty but present narrative text;
// a logical one leaves it absent.
SegmentPtr newSegment(models::SolutionSegmentRole role, bool narrative, const QString& stepKey) {
    SolutionSegment::Fields fields{.id = Uuid::v4(),
                                   .role = role,
                                   .type = narrative ? models::SolutionSegmentType::narrative
                                                     : models::SolutionSegmentType::logical,
                                   .matchClaims = Claims{},
                                   .stepKey = stepKey};
    if (narrative) fields.narrativeDelta = QString();
    return SolutionSegment::create(std::move(fields));
}

}  // namespace

// Retyping looks at the whole graph, so it has to run after all edges have been added or removed.
// The types given to newEdge by the planners are therefore only starting values.
Edges rebuildFlowEdges(const Segments& segments, const Edges& edges) {
    const auto graph = SolutionFlowGraph::build(segments, edges);
    Edges out;
    out.reserve(graph.edges.size());
    for (const auto& edge : graph.edges) out.push_back(editor::retypeEdge(edge, graph));
    return out;
}

// Used when the anchor is not found: both lists come back untouched, with the first segment's id,
// or a default id when there are no segments.
SegmentInsertResult unchangedInsertResult(const Segments& segments, const Edges& edges) {
    return {segments, edges, segments.empty() ? Uuid() : segments.front()->id()};
}

// Puts a new step between the whole anchor step and whatever follows it. The anchor is matched by
// segmentStepKey, so a segment without a step key is found by its id text.
SegmentInsertResult planInsertNextSegment(const Edges& edges, bool narrative, const Segments& segments,
                                          const QString& anchorStepKey) {
    const auto graph = SolutionFlowGraph::build(segments, edges);
    std::vector<Uuid> group;
    for (const auto& segment : segments)
        if (segmentStepKey(*segment) == anchorStepKey) group.push_back(segment->id());
    if (group.empty()) return unchangedInsertResult(segments, edges);
    const std::unordered_set<Uuid> members(group.begin(), group.end());

    std::vector<const SolutionSegmentEdge*> leaving;
    std::vector<Uuid> sources;
    std::vector<Uuid> targets;
    // Only edges that leave the group are cut; edges between its members stay.
    for (const auto& edge : graph.edges)
        if (members.contains(edge->fromSegmentId()) && !members.contains(edge->toSegmentId())) {
            leaving.push_back(edge.get());
            addUnique(sources, edge->fromSegmentId());
            addUnique(targets, edge->toSegmentId());
        }
    // Members without outgoing edges also feed the new step. With group a, b and the single edge a
    // to c, the result is a to n, b to n and n to c.
    std::vector<Uuid> entrySources = sources;
    for (const auto& id : group)
        if (graph.outDegreeOf(id) == 0) addUnique(entrySources, id);

    // A fresh step key keeps the new segment from joining an existing step.
    const auto inserted = newSegment(models::SolutionSegmentRole::main, narrative, Uuid::v4().toString());
    Segments newSegments = segments;
    newSegments.push_back(inserted);
    Edges newEdges;
    // Compared by pointer, which works because both lists take their edges from the same graph.
    for (const auto& edge : graph.edges)
        if (std::find(leaving.begin(), leaving.end(), edge.get()) == leaving.end()) newEdges.push_back(edge);
    for (const auto& from : entrySources) newEdges.push_back(newEdge(from, inserted->id(), SolutionSegmentEdgeType::next));
    for (const auto& to : targets) newEdges.push_back(newEdge(inserted->id(), to, SolutionSegmentEdgeType::next));
    return {newSegments, rebuildFlowEdges(newSegments, newEdges), inserted->id()};
}

// Adds a branch beside the anchor, fed by everything that feeds any member of its step. It gets no
// outgoing edge here; planInsertNextSegment picks up such members through their zero out-degree.
SegmentInsertResult planInsertParallelSegment(const Edges& edges, const Uuid& anchorId, bool narrative,
                                              const Segments& segments) {
    const auto graph = SolutionFlowGraph::build(segments, edges);
    const auto anchor = std::find_if(segments.begin(), segments.end(),
                                     [&](const SegmentPtr& segment) { return segment->id() == anchorId; });
    if (anchor == segments.end()) return unchangedInsertResult(segments, edges);
    // The group is found by the old key but rewritten with the shared one. These differ when the
    // anchor has no step key: the old key is its id text, the shared key a new id.
    const QString oldKey = segmentStepKey(**anchor);
    const QString anchorKey = (*anchor)->stepKey() ? (*anchor)->stepKey()->trimmed() : QString();
    const QString sharedKey = anchorKey.isEmpty() ? Uuid::v4().toString() : anchorKey;

    std::vector<Uuid> upstream;
    Segments newSegments;
    for (const auto& segment : segments) {
        if (segmentStepKey(*segment) != oldKey) {
            newSegments.push_back(segment);
            continue;
        }
        for (const auto& edge : graph.incomingOf(segment->id())) addUnique(upstream, edge->fromSegmentId());
        // The raw key is compared, so a stored " k1 " is rewritten as "k1". Members that already
        // match keep their record.
        const bool same = segment->role() == models::SolutionSegmentRole::branch && segment->stepKey() == sharedKey;
        newSegments.push_back(same ? segment
                                   : segment->copyWith({.role = models::SolutionSegmentRole::branch, .stepKey = sharedKey}));
    }
    const auto inserted = newSegment(models::SolutionSegmentRole::branch, narrative, sharedKey);
    newSegments.push_back(inserted);
    Edges newEdges = graph.edges;
    for (const auto& from : upstream) newEdges.push_back(newEdge(from, inserted->id(), SolutionSegmentEdgeType::branch));
    return {newSegments, rebuildFlowEdges(newSegments, newEdges), inserted->id()};
}

FlowPtr applySegmentInsert(const FlowPtr& flow, const SegmentInsertResult& result) {
    return withParts(flow, {.segments = result.segments, .edges = result.edges});
}

// Computes the whole outcome without touching the flow, so that the dialog can describe it before
// applySegmentDelete carries it out. An id that names no segment leaves the segment list complete.
SegmentDeletePlan planSegmentDelete(const Edges& edges, const Uuid& segmentId, const Segments& segments) {
    const auto graph = SolutionFlowGraph::build(segments, edges);
    SegmentDeletePlan plan;
    const auto deleted = std::find_if(segments.begin(), segments.end(),
                                      [&](const SegmentPtr& segment) { return segment->id() == segmentId; });
    // The other members of the deleted segment's step. When there are some, the step survives and
    // general reconnection is off.
    std::vector<Uuid> siblings;
    if (deleted != segments.end()) {
        const QString key = segmentStepKey(**deleted);
        for (const auto& segment : segments)
            if (segment->id() != segmentId && segmentStepKey(*segment) == key) siblings.push_back(segment->id());
    }
    plan.reconnect = siblings.empty();
    for (const auto& edge : graph.incomingOf(segmentId)) addUnique(plan.upstreamIds, edge->fromSegmentId());
    for (const auto& edge : graph.outgoingOf(segmentId)) addUnique(plan.downstreamIds, edge->toSegmentId());
    for (const auto& segment : segments)
        if (segment->id() != segmentId) plan.remainingSegments.push_back(segment);

    Edges kept;
    // Segments that still have an incoming edge after the deletion. It is not updated by the joins
    // below, so an unfed downstream segment is joined to each upstream one. If a feeds x and y,
    // both feed b, and x also feeds c, deleting x adds a to c but not a to b.
    std::unordered_set<Uuid> fed;
    for (const auto& edge : graph.edges)
        if (edge->fromSegmentId() != segmentId && edge->toSegmentId() != segmentId) {
            kept.push_back(edge);
            fed.insert(edge->toSegmentId());
        }
    // A sibling's neighbours keep their edges to the sibling; a downstream
    // segment that only the deleted segment fed is joined all the same.
    for (const auto& up : plan.upstreamIds)
        for (const auto& down : plan.downstreamIds)
            if (up != down && (plan.reconnect || !fed.contains(down)))
                kept.push_back(newEdge(up, down, SolutionSegmentEdgeType::next));
    plan.edges = rebuildFlowEdges(plan.remainingSegments, kept);

    // Picks by segment order, not by the order in which the edges listed the ids.
    const auto firstRemainingIn = [&](const std::vector<Uuid>& ids) -> std::optional<Uuid> {
        for (const auto& segment : plan.remainingSegments)
            if (containsId(ids, segment->id())) return segment->id();
        return std::nullopt;
    };
    // Selection falls to a sibling first, then downstream, then upstream. It stays empty when the
    // deleted segment had none of these.
    if (!siblings.empty())
        plan.nextSelectedId = siblings.front();
    else if (const auto down = firstRemainingIn(plan.downstreamIds))
        plan.nextSelectedId = down;
    else
        plan.nextSelectedId = firstRemainingIn(plan.upstreamIds);
    return plan;
}

// Removes each occurrence of the id, and returns the same record when the clue was not linked to
// the segment.
PropositionPtr unlinkSegmentFromProposition(const PropositionPtr& clue, const Uuid& segmentId) {
    const auto& ids = clue->linkedSegmentIds();
    if (!containsId(ids, segmentId)) return clue;
    std::vector<Uuid> kept;
    for (const auto& id : ids)
        if (id != segmentId) kept.push_back(id);
    return clue->copyWith({.linkedSegmentIds = std::move(kept)});
}

FlowPtr applySegmentDelete(const FlowPtr& flow, const Uuid& segmentId, const SegmentDeletePlan& plan) {
    FlowParts parts{.segments = plan.remainingSegments, .edges = plan.edges};
    // An absent ledger stays absent rather than becoming an empty one.
    if (flow->propositionLedger()) {
        Ledger ledger;
        for (const auto& clue : *flow->propositionLedger())
            ledger.push_back(unlinkSegmentFromProposition(clue, segmentId));
        parts.ledger = std::move(ledger);
    }
    return withParts(flow, std::move(parts));
}

// The counts appear only when the plan reconnects, as in 2 upstream and 1 downstream; the
// neighbour lines are filled in either case.
SegmentDeleteDialogText buildSegmentDeleteDialog(const SegmentDeletePlan& plan, const StepLabels& labels) {
    SegmentDeleteDialogText text{.title = QStringLiteral("确认删除环节"),
                                 .upstreamHeading = QStringLiteral("上游环节："),
                                 .downstreamHeading = QStringLiteral("下游环节："),
                                 .cancelLabel = QStringLiteral("取消"),
                                 .confirmLabel = QStringLiteral("删除")};
    text.summary = plan.reconnect ? QStringLiteral("删除后将自动重连 %1 个上游与 %2 个下游。")
                                        .arg(plan.upstreamIds.size())
                                        .arg(plan.downstreamIds.size())
                                  : QStringLiteral("将移除当前环节及关联连接。");
    for (const auto& id : plan.upstreamIds)
        text.upstreamLines.append(QStringLiteral("• ") + segmentLabelOrUnnamed(labels, id));
    for (const auto& id : plan.downstreamIds)
        text.downstreamLines.append(QStringLiteral("• ") + segmentLabelOrUnnamed(labels, id));
    return text;
}

// The position counts from 0, so an unlabelled segment at position 0 reads 第1步.
QString stepLabelOf(const StepLabels& labels, const models::SolutionSegment& segment, int position) {
    if (const auto at = labels.find(segment.id()); at != labels.end()) return at->second;
    return QStringLiteral("第%1步").arg(position + 1);
}

}  // namespace solution_flow::model
