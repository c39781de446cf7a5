/*
 * Derives what the editor shows about a flow from the flow, its ledger or its graph, and builds
 * one changed flow, the migrated one. The functions keep no state between calls, so a result holds
 * only for the arguments it was computed from. Warnings pass a severity filter and then the
 * prefixing, while needsStructureMigration both answers on its own and guards
 * connectUnlinkedSegments. The two clue lists walk the ledger rather than the ids of a segment,
 * which fixes their order.
 */
#include "solution_flow/model/flow_editor_lists.h"

#include "solution_flow/model/proposition_refs.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <unordered_set>

namespace solution_flow::model {

using models::SolutionSegmentEdge;
using models::SolutionSegmentEdgeType;
using models::SolutionSegmentRole;

FlowIssueLists collectWarningIssues(const std::vector<ValidationIssue>& issues,
                                    const std::optional<ProblemTitlePrefixes>& prefixes) {
    // The two lists run in parallel: messages[i] is the text for issues[i], so whatever skips an
    // issue must skip it in both. The stored issue keeps its message without the prefix.
    FlowIssueLists lists;
    for (const auto& issue : issues) {
        if (issue.severity != IssueSeverity::warning) continue;
        lists.issues.push_back(issue);
        lists.messages.append(prefixes ? prefixIssueMessage(*prefixes, issue) : issue.message);
    }
    return lists;
}

QString prefixIssueMessage(const ProblemTitlePrefixes& prefixes, const ValidationIssue& issue) {
    if (!issue.locator.problem) return issue.message;
    const auto at = prefixes.find(*issue.locator.problem);
    // A problem key missing from the map also leaves the message as it is. The startsWith test
    // makes a second pass harmless, as "题目 2：" is not put before a text that begins with it.
    if (at == prefixes.end() || at->second.isEmpty() || issue.message.startsWith(at->second)) return issue.message;
    return at->second + issue.message;
}

bool needsStructureMigration(const models::SolutionFlow& flow) {
    // A single edge is enough to end the need: three segments with one edge between two of them
    // give false.
    return flow.segments().size() >= 2 && flow.edges().empty();
}

bool problemFlowHasStemHead(const models::SolutionFlow& flow) {
    const auto head = editor::solutionFlowHeadOrder(flow);
    if (!head) return false;
    for (const auto& segment : flow.segments())
        if (segment->id() == *head) return editor::isStemAnalysisSegment(flow, *segment, head);
    return false;
}

QStringList segmentStructureBadges(const editor::SolutionFlowGraph& graph, const Uuid& segmentId,
                                   std::optional<int> inDegree, std::optional<int> outDegree) {
    const int in = inDegree.value_or(graph.inDegreeOf(segmentId));
    const int out = outDegree.value_or(graph.outDegreeOf(segmentId));
    QStringList badges;
    // The four tests are independent, so badges combine: degrees 0 in and 2 out give "初始环节" and
    // "包含分支", and an isolated segment gets the first two.
    if (in == 0) badges.append(QStringLiteral("初始环节"));
    if (out == 0) badges.append(QStringLiteral("最终结论"));
    if (out > 1) badges.append(QStringLiteral("包含分支"));
    if (in > 1) badges.append(QStringLiteral("包含合流"));
    return badges;
}

Ledger propositionsForSegment(const models::SolutionSegment& segment, const Ledger& ledger) {
    Ledger out;
    std::unordered_set<Uuid> seen;
    const auto& introduced = propositionIdsOf(segment);
    // The insert comes last so that only a matching clue marks its id as seen; an entry that fails
    // the test does not hide a later one with the same id that passes.
    for (const auto& clue : ledger)
        if ((containsId(introduced, clue->id()) || containsId(clue->linkedSegmentIds(), segment.id())) &&
            seen.insert(clue->id()).second)
            out.push_back(clue);
    return out;
}

Ledger stepPropositions(const Ledger& ledger, const Segments& segments, const QString& stepKey) {
    // The first pass gathers the ids of the step's segments and of the clues they introduce, so
    // that the ledger is walked only once afterwards. A key that no segment has leaves both sets
    // empty, and so the result.
    std::unordered_set<Uuid> stepSegments;
    std::unordered_set<Uuid> introduced;
    for (const auto& segment : segments) {
        if (segmentStepKey(*segment) != stepKey) continue;
        stepSegments.insert(segment->id());
        for (const auto& id : propositionIdsOf(*segment)) introduced.insert(id);
    }
    Ledger out;
    std::unordered_set<Uuid> seen;
    for (const auto& clue : ledger) {
        bool linked = introduced.contains(clue->id());
        for (const auto& id : clue->linkedSegmentIds()) linked = linked || stepSegments.contains(id);
        if (linked && seen.insert(clue->id()).second) out.push_back(clue);
    }
    return out;
}

FlowPtr connectUnlinkedSegments(const FlowPtr& flow) {
    // Past this guard there are at least two segments, which segments.front() below relies on.
    if (!needsStructureMigration(*flow)) return flow;
    const auto& segments = flow->segments();
    const auto firstWithRole = [&](SolutionSegmentRole role, const SegmentPtr& except) -> SegmentPtr {
        for (const auto& segment : segments)
            if (segment->role() == role && !(except && segment->id() == except->id())) return segment;
        return nullptr;
    };
    SegmentPtr main = firstWithRole(SolutionSegmentRole::main, nullptr);
    if (!main) main = segments.front();
    // Main and Merge are never one segment, and neither is a branch of its
    // own: either would put a self-loop or a cycle into the migrated flow.
    const SegmentPtr merge = firstWithRole(SolutionSegmentRole::merge, main);
    Segments branches;
    // Main can itself have the branch role when it is the fallback: two branch segments A and B
    // without a main one give A as Main and only B as a branch.
    for (const auto& segment : segments)
        if (segment->role() == SolutionSegmentRole::branch && segment->id() != main->id() &&
            !(merge && segment->id() == merge->id()))
            branches.push_back(segment);

    Edges edges;
    const auto add = [&](const SegmentPtr& from, const SegmentPtr& to, SolutionSegmentEdgeType type) {
        if (from->id() == to->id()) return;
        edges.push_back(SolutionSegmentEdge::create({.fromSegmentId = from->id(), .toSegmentId = to->id(), .edgeType = type}));
    };
    if (branches.empty()) {
        for (std::size_t i = 1; i < segments.size(); ++i) add(segments[i - 1], segments[i], SolutionSegmentEdgeType::next);
    } else {
        // With A main, B and C branches and D merge this gives A-B, B-D, A-C, C-D. Segments that
        // are neither Main, Merge nor a branch take no edge here.
        for (const auto& branch : branches) {
            add(main, branch, SolutionSegmentEdgeType::branch);
            if (merge) add(branch, merge, SolutionSegmentEdgeType::merge);
        }
    }
    return withParts(flow, {.edges = std::move(edges)});
}

}  // namespace solution_flow::model
