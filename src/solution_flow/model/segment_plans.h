#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/solution_steps.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The structural edits of a flow's segments as plans: inserting a next step
// or a parallel segment, deleting a segment with its neighbours reconnected,
// and the edge rebuild both use. The page records its undo point and
// installs the plan.
namespace solution_flow::model {

// The edges de-duplicated (first of a pair), restricted to the segments and
// retyped by in- and out-degree.
[[nodiscard]] Edges rebuildFlowEdges(const Segments& segments, const Edges& edges);

struct SegmentInsertResult {
    Segments segments;
    Edges edges;
    Uuid selectSegmentId;  // the new segment
};

// A new step after the anchor's step: the step's edges to the outside now
// run through the new segment, and each member without an outgoing edge
// leads into it.
[[nodiscard]] SegmentInsertResult planInsertNextSegment(const Edges& edges, bool narrative, const Segments& segments,
                                                        const QString& anchorStepKey);
// A new segment beside the anchor in its step (the whole step takes a shared
// step key and the branch role), fed by every source feeding the step; it
// has no outgoing edge.
[[nodiscard]] SegmentInsertResult planInsertParallelSegment(const Edges& edges, const Uuid& anchorId, bool narrative,
                                                            const Segments& segments);
// Both lists as they are, selecting the first segment (the nil id without).
[[nodiscard]] SegmentInsertResult unchangedInsertResult(const Segments& segments, const Edges& edges);
// The flow with the plan's segments and edges.
[[nodiscard]] FlowPtr applySegmentInsert(const FlowPtr& flow, const SegmentInsertResult& result);

struct SegmentDeletePlan {
    bool reconnect = false;  // no other segment shares the step
    std::vector<Uuid> upstreamIds;
    std::vector<Uuid> downstreamIds;
    Segments remainingSegments;
    Edges edges;
    std::optional<Uuid> nextSelectedId;
};

// Without a sibling in its step, the segment's upstream and downstream
// segments are joined. With one, nothing is joined, except that a
// downstream segment left with no incoming edge (a parallel segment that was
// added beside the deleted one leads nowhere) is fed by the deleted
// segment's upstream segments, so that it does not become a second start.
// No edge has equal ends.
[[nodiscard]] SegmentDeletePlan planSegmentDelete(const Edges& edges, const Uuid& segmentId, const Segments& segments);
// The clue without the deleted segment among its links (order kept); the
// same record when it did not list it.
[[nodiscard]] PropositionPtr unlinkSegmentFromProposition(const PropositionPtr& clue, const Uuid& segmentId);
// The flow after the confirmed deletion: every clue unlinked, the plan's
// segments and edges.
[[nodiscard]] FlowPtr applySegmentDelete(const FlowPtr& flow, const Uuid& segmentId, const SegmentDeletePlan& plan);

// The texts of the deletion dialog.
struct SegmentDeleteDialogText {
    QString title;    // "确认删除环节"
    QString summary;  // the reconnection sentence, or "将移除当前环节及关联连接。"
    QStringList upstreamLines;    // "• " + label, under "上游环节：" when not empty
    QStringList downstreamLines;  // under "下游环节："
    QString upstreamHeading;
    QString downstreamHeading;
    QString cancelLabel;   // "取消", outline, answers false
    QString confirmLabel;  // "删除", destructive, answers true
};
[[nodiscard]] SegmentDeleteDialogText buildSegmentDeleteDialog(const SegmentDeletePlan& plan, const StepLabels& labels);

// The segment's step label, or "第" + (position + 1) + "步".
[[nodiscard]] QString stepLabelOf(const StepLabels& labels, const models::SolutionSegment& segment, int position);

}  // namespace solution_flow::model
