/*
 * Divides a flow into ordered steps and derives the label of each segment from that order. With
 * edges, a topological walk gives every segment its longest distance from a start, segments
 * sharing a step key are grouped, and the groups are sorted by depth; without edges, flow order
 * decides. Labelling numbers these steps and expects a flow whose empty merge segments are already
 * collapsed, which solutionStepLabels takes care of.
 */
#include "solution_flow/model/solution_steps.h"

#include "solution_flow/model/delta_text_cache.h"
#include "solution_flow/model/segment_graph.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <QHash>

#include <algorithm>

namespace solution_flow::model {

namespace {

const QString kUnnamed = QStringLiteral("未命名环节");

// A missing key and one of blanks only both come out empty, which callers treat as having no key.
QString trimmedStepKey(const models::SolutionSegment& segment) {
    return segment.stepKey() ? segment.stepKey()->trimmed() : QString();
}

// Holds the smallest depth and earliest position among its members; these two decide where the
// step is sorted.
struct StepGroup {
    int depth = 0;
    std::size_t index = 0;
    Segments segments;
};

}  // namespace

std::vector<Segments> computeSolutionSteps(const models::SolutionFlow& flow) {
    return computeSolutionSteps(flow, SegmentGraphIndex::build(flow.segments(), flow.edges()));
}

std::vector<Segments> computeSolutionSteps(const models::SolutionFlow& flow, const SegmentGraphIndex& index) {
    const auto& all = flow.segments();
    // Narrative segments form no step, but they still take part in the walk below, so a path
    // through one adds to the depth of what follows.
    std::vector<std::size_t> logical;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->type() != models::SolutionSegmentType::narrative) logical.push_back(i);
    if (logical.empty()) return {};

    std::vector<StepGroup> groups;
    std::unordered_map<QString, std::size_t> groupOf;
    groupOf.reserve(logical.size());
    // Positions arrive in ascending order, so members of a step stay in flow order. A key seen for
    // the first time opens a group at the end of the list.
    const auto place = [&](const QString& key, std::size_t position, int depth) {
        const auto [at, added] = groupOf.try_emplace(key, groups.size());
        if (added) {
            groups.push_back(StepGroup{depth, position, {}});
        } else {
            auto& group = groups[at->second];
            group.depth = std::min(group.depth, depth);
            group.index = std::min(group.index, position);
        }
        groups[at->second].segments.push_back(all[position]);
    };

    // Without edges all depths are equal, so steps simply keep the order in which their first
    // segments appear.
    if (flow.edges().empty()) {
        for (const auto position : logical) {
            const QString stored = trimmedStepKey(*all[position]);
            place(stored.isEmpty() ? QStringLiteral("segment:") + all[position]->id().toString() : stored, position, 0);
        }
    } else {
        // Dense slots (the first position of each id) keep the walk off
        // hash maps; -1 is "no depth yet".
        const std::size_t count = all.size();
        const auto slot = [&](const Uuid& id) { return index.positions.at(id); };
        std::vector<int> remaining(count, 0);
        std::vector<int> depth(count, -1);
        for (std::size_t i = 0; i < count; ++i) remaining[i] = index.graph.inDegreeOf(all[i]->id());
        std::vector<std::size_t> queue;
        // Only the first segment with a given id can start the walk, as later duplicates share its
        // slot.
        for (std::size_t i = 0; i < count; ++i)
            if (slot(all[i]->id()) == i && remaining[i] == 0) {
                queue.push_back(i);
                depth[i] = 0;
            }
        // When every segment has an incoming edge, the flow has no start; the walk then begins at
        // the first segment.
        if (queue.empty()) {
            queue.push_back(0);
            depth[0] = 0;
        }
        // Iterates by index because the queue grows inside the loop. A target is queued when its
        // last incoming edge is used, so without cycles its depth is final by then: A→B, A→C, B→C
        // give 0, 1, 2. The counter passes from 1 to 0 only once, so a cycle ends too: A→B→A stops
        // with A at 2 and B at 3.
        for (std::size_t at = 0; at < queue.size(); ++at) {
            const std::size_t from = queue[at];
            const int d = std::max(depth[from], 0);
            for (const auto& edge : index.graph.outgoingOf(all[from]->id())) {
                const std::size_t target = slot(edge->toSegmentId());
                depth[target] = std::max(depth[target], d + 1);
                if (remaining[target]-- == 1) queue.push_back(target);
            }
        }
        // Segments that got no depth are placed after the deepest one reached, each a level
        // further on in flow order.
        int next = *std::max_element(depth.begin(), depth.end()) + 1;
        if (next < 1) next = 1;
        for (const auto position : logical) {
            const auto& segment = *all[position];
            int& known = depth[slot(segment.id())];
            const int d = known >= 0 ? known : next++;
            const QString stored = trimmedStepKey(segment);
            // The prefixes keep a stored key from colliding with the key built from a segment's
            // id.
            place(stored.isEmpty() ? QStringLiteral("segment:") + segment.id().toString()
                                   : QStringLiteral("step:") + stored,
                  position, d);
        }
        // A step whose members lie at depths 1 and 3 sorts at depth 1; steps of equal depth follow
        // their earliest segment.
        std::stable_sort(groups.begin(), groups.end(), [](const StepGroup& a, const StepGroup& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
        });
    }
    std::vector<Segments> steps;
    steps.reserve(groups.size());
    for (auto& group : groups) steps.push_back(std::move(group.segments));
    return steps;
}

StepLabels stepLabelsOfCollapsedFlow(const models::SolutionFlow& collapsed) {
    return stepLabelsOfCollapsedFlow(collapsed, SegmentGraphIndex::build(collapsed.segments(), collapsed.edges()));
}

StepLabels stepLabelsOfCollapsedFlow(const models::SolutionFlow& collapsed, const SegmentGraphIndex& index) {
    StepLabels labels;
    labels.reserve(collapsed.segments().size());
    // Narrative segments get their label here because computeSolutionSteps leaves them out.
    for (const auto& segment : collapsed.segments())
        if (segment->type() == models::SolutionSegmentType::narrative)
            labels[segment->id()] = QStringLiteral("补充叙述");
    // The head is the same for every segment of the flow: found once.
    const auto head = headOf(index);
    int n = 1;
    for (const auto& step : computeSolutionSteps(collapsed, index)) {
        if (step.size() == 1) {
            if (editor::isStemAnalysisSegment(collapsed, *step.front(), head)) {
                labels[step.front()->id()] = QStringLiteral("题干线索整理");
                // Skips the increment of n, so the stem step uses up no number: a stem, a single
                // segment and a pair become 题干线索整理, 第1步, 第2步 (分支1) and 第2步 (分支2).
                continue;
            }
            labels[step.front()->id()] = QStringLiteral("第%1步").arg(n);
        } else {
            int k = 1;
            for (const auto& segment : step) labels[segment->id()] = QStringLiteral("第%1步 (分支%2)").arg(n).arg(k++);
        }
        ++n;
    }
    return labels;
}

StepLabels solutionStepLabels(const FlowPtr& flow, DeltaTextCache& texts) {
    // The collapsed flow lives only until this call returns; the labels hold ids and strings of
    // their own.
    return stepLabelsOfCollapsedFlow(*collapseEmptyMergeSegments(flow, texts));
}

StepLabels solutionStepLabels(const FlowPtr& flow) {
    DeltaTextCache texts;
    return solutionStepLabels(flow, texts);
}

std::vector<LabelledSegment> labelledSegments(const models::SolutionFlow& flow, const StepLabels& labels) {
    std::vector<LabelledSegment> out;
    out.reserve(flow.segments().size());
    for (const auto& segment : flow.segments()) out.push_back({segment, segmentLabelOrUnnamed(labels, segment->id())});
    return out;
}

std::vector<LabelledSegment> labelledSegments(const FlowPtr& flow) {
    // Lists the segments of the flow as given but labels from its collapsed form, so a segment
    // removed by the collapse appears as unnamed.
    return labelledSegments(*flow, solutionStepLabels(flow));
}

QString segmentLabelOrUnnamed(const StepLabels& labels, const Uuid& segmentId) {
    const auto at = labels.find(segmentId);
    return at == labels.end() ? kUnnamed : at->second;
}

}  // namespace solution_flow::model
