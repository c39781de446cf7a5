#include "solution_flow/model/solution_steps.h"

#include "solution_flow/model/delta_text_cache.h"
#include "solution_flow/model/segment_graph.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <QHash>

#include <algorithm>

namespace solution_flow::model {

namespace {

const QString kUnnamed = QStringLiteral("未命名环节");

QString trimmedStepKey(const models::SolutionSegment& segment) {
    return segment.stepKey() ? segment.stepKey()->trimmed() : QString();
}

struct StepGroup {
    int depth = 0;
    std::size_t index = 0;
    Segments segments;
};

}  // namespace

std::vector<Segments> computeSolutionSteps(const models::SolutionFlow& flow) {
    const auto& all = flow.segments();
    std::vector<std::size_t> logical;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->type() != models::SolutionSegmentType::narrative) logical.push_back(i);
    if (logical.empty()) return {};

    std::vector<StepGroup> groups;
    std::unordered_map<QString, std::size_t> groupOf;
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

    if (flow.edges().empty()) {
        for (const auto position : logical) {
            const QString stored = trimmedStepKey(*all[position]);
            place(stored.isEmpty() ? QStringLiteral("segment:") + all[position]->id().toString() : stored, position, 0);
        }
    } else {
        const auto index = SegmentGraphIndex::build(all, flow.edges());
        std::unordered_map<Uuid, int> remaining = index.graph.inDegree;
        std::unordered_map<Uuid, int> depth;
        std::vector<Uuid> queue;
        for (const auto& id : index.segmentIds)
            if (remaining[id] == 0 && !depth.contains(id)) {
                queue.push_back(id);
                depth[id] = 0;
            }
        if (queue.empty()) {
            queue.push_back(index.segmentIds.front());
            depth[queue.front()] = 0;
        }
        for (std::size_t at = 0; at < queue.size(); ++at) {
            const Uuid id = queue[at];
            const int d = depth.contains(id) ? depth[id] : 0;
            for (const auto& edge : index.graph.outgoingOf(id)) {
                const Uuid target = edge->toSegmentId();
                if (const auto known = depth.find(target); known == depth.end() || known->second < d + 1)
                    depth[target] = d + 1;
                if (remaining[target]-- == 1) queue.push_back(target);
            }
        }
        int next = 0;
        for (const auto& [id, d] : depth) next = std::max(next, d);
        ++next;
        for (const auto position : logical) {
            const auto& segment = *all[position];
            int d = 0;
            if (const auto known = depth.find(segment.id()); known != depth.end())
                d = known->second;
            else
                d = next++;
            const QString stored = trimmedStepKey(segment);
            place(stored.isEmpty() ? QStringLiteral("segment:") + segment.id().toString()
                                   : QStringLiteral("step:") + stored,
                  position, d);
        }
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
    StepLabels labels;
    for (const auto& segment : collapsed.segments())
        if (segment->type() == models::SolutionSegmentType::narrative)
            labels[segment->id()] = QStringLiteral("补充叙述");
    // The head is the same for every segment of the flow: found once.
    const auto head = editor::solutionFlowHeadOrder(collapsed);
    int n = 1;
    for (const auto& step : computeSolutionSteps(collapsed)) {
        if (step.size() == 1) {
            if (editor::isStemAnalysisSegment(collapsed, *step.front(), head)) {
                labels[step.front()->id()] = QStringLiteral("题干线索整理");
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
    return labelledSegments(*flow, solutionStepLabels(flow));
}

QString segmentLabelOrUnnamed(const StepLabels& labels, const Uuid& segmentId) {
    const auto at = labels.find(segmentId);
    return at == labels.end() ? kUnnamed : at->second;
}

}  // namespace solution_flow::model
