// Random structure edits as the editor page makes them (insert next, insert
// parallel, delete, migration, each installed with its empty merges
// collapsed) on the default flows and on random acyclic flows. Every step
// keeps the graph sound; flows grown from the default flows stay acyclic and
// the stem segment stays the problem flow's only start.
#include "flow_fixtures.h"

#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/segment_plans.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <set>

namespace solution_flow::model {
namespace {

using namespace testing;

// Selects the rules that runSteps enforces: problemDefault demands an acyclic flow with the stem
// as its only start, sectionDefault an acyclic flow, and random only a sound graph, plus no cycle
// after a migration that was needed.
enum class Origin { problemDefault, sectionDefault, random };

// The anchor is a plain number that runSteps takes modulo the current segment count, so a
// generated step fits a flow of any size, even after earlier steps changed it.
struct Step {
    int action = 0;  // 0 next, 1 parallel, 2 delete, 3 migrate
    int anchor = 0;
    bool narrative = false;
};

// RapidCheck finds this overload by argument lookup and uses it to print the steps of a failing
// case.
void showValue(const Step& step, std::ostream& out) {
    out << "{action " << step.action << ", anchor " << step.anchor << (step.narrative ? ", narrative}" : "}");
}

// Segments 1..n with edges only from lower to higher numbers (acyclic),
// each pair once: the steps are held to that, not the stored input.
FlowPtr randomAcyclicFlow(int n, const std::vector<std::pair<int, int>>& pairs, const std::vector<int>& keys,
                          const std::vector<int>& roles) {
    Segments segments;
    for (int i = 1; i <= n; ++i) {
        // A list shorter than n is used again from its start: keys {1, 3} for three segments give
        // 1, 3, 1, so step keys can repeat. Neither list may be empty, because its size is the
        // divisor.
        const int key = keys[static_cast<std::size_t>(i - 1) % keys.size()];
        const int role = roles[static_cast<std::size_t>(i - 1) % roles.size()];
        // Key 0 stands for no step key. Role 2 with an odd key gets no derivation, so the input
        // also contains segments without one.
        segments.push_back(segment({.id = i,
                                    .role = static_cast<Role>(role),
                                    .stepKey = key == 0 ? std::nullopt : std::optional(QString::number(key)),
                                    .derivation = role == 2 && key % 2 ? std::nullopt : std::optional(text(QStringLiteral("d")))}));
    }
    Edges edges;
    std::set<std::pair<int, int>> seen;
    for (const auto& [a, b] : pairs) {
        // Folds any non-negative number into 1..n. With n = 4 the pair (5, 2) gives the edge 2 to
        // 3, while (2, 5) gives 3 to 2 and is dropped below.
        const int from = 1 + a % n;
        const int to = 1 + b % n;
        if (from < to && seen.emplace(from, to).second) edges.push_back(edge(from, to));
    }
    return flow({.segments = segments, .edges = edges});
}

bool hasCycle(const FlowPtr& f) { return hasFlowCycle(SegmentGraphIndex::build(f->segments(), f->edges())); }

std::set<Uuid> idsOf(const FlowPtr& f) {
    std::set<Uuid> out;
    for (const auto& s : f->segments()) out.insert(s->id());
    return out;
}

// The segment ids are collected first because the edge checks look them up. Ids must be unique,
// both ends of an edge must exist and differ, and an ordered pair may have one edge at most.
void checkSound(const FlowPtr& f) {
    std::set<Uuid> segments;
    for (const auto& s : f->segments()) RC_ASSERT(segments.insert(s->id()).second);
    std::set<std::pair<Uuid, Uuid>> keys;
    for (const auto& e : f->edges()) {
        RC_ASSERT(segments.contains(e->fromSegmentId()));
        RC_ASSERT(segments.contains(e->toSegmentId()));
        RC_ASSERT(e->fromSegmentId() != e->toSegmentId());
        RC_ASSERT(keys.emplace(e->fromSegmentId(), e->toSegmentId()).second);
    }
}

// The type stored on an edge must equal the one computed from the whole graph, so an edit also has
// to update edges whose type changes through it. Runs after inserts and deletes, not after
// migrations.
void checkTyped(const FlowPtr& f) {
    const auto graph = SolutionFlowGraph::build(f->segments(), f->edges());
    for (const auto& e : f->edges()) RC_ASSERT(e->edgeType() == editor::normalizeEdgeType(*e, graph));
}

// The out parameter holds the last start found and is left alone when there is none, so it has
// meaning only when the count is 1.
int startCount(const FlowPtr& f, Uuid* start) {
    const auto index = SegmentGraphIndex::build(f->segments(), f->edges());
    int starts = 0;
    for (const auto& segmentId : index.segmentIds)
        if (index.graph.inDegreeOf(segmentId) == 0) {
            ++starts;
            *start = segmentId;
        }
    return starts;
}

// Each step plans against the current flow, applies the plan, collapses empty merges and replaces
// f, so the next step works on the result. The checks follow every step that was not skipped.
void runSteps(FlowPtr f, Origin origin, const std::vector<Step>& steps) {
    f = collapseEmptyMergeSegments(f);  // installing the flow collapses it
    const bool grown = origin != Origin::random;
    // Kept by id, because the segments are replaced as the flow is edited. The default problem
    // flow has its stem at the front.
    const std::optional<Uuid> stem = origin == Origin::problemDefault ? std::optional(f->segments().front()->id()) : std::nullopt;
    for (const auto& step : steps) {
        const auto& segments = f->segments();
        const auto& anchor = segments[static_cast<std::size_t>(step.anchor) % segments.size()];
        const bool anchorIsStem = editor::isStemAnalysisSegment(*f, *anchor);
        const auto edges = SolutionFlowGraph::build(segments, f->edges()).edges;
        // Taken before f changes, as the inserts and deletes below compare against it.
        const auto before = idsOf(f);
        switch (step.action) {
        case 0:
        case 1: {
            // Here continue goes to the next step of the loop, past the checks after the switch;
            // the flow has not changed.
            if (step.action == 1 && anchorIsStem) continue;  // the canvas never offers it there
            const auto plan = step.action == 0
                                  ? planInsertNextSegment(edges, step.narrative, segments, segmentStepKey(*anchor))
                                  : planInsertParallelSegment(edges, anchor->id(), step.narrative, segments);
            f = collapseEmptyMergeSegments(applySegmentInsert(f, plan));
            auto after = idsOf(f);
            // Exactly one segment may be new, and it must be the one the plan selects. Once it is
            // erased the old set has to remain, which also shows that collapsing removed nothing.
            RC_ASSERT(after.size() == before.size() + 1);
            RC_ASSERT(after.erase(plan.selectSegmentId) == 1u);
            RC_ASSERT(after == before);
            checkTyped(f);
            break;
        }
        case 2: {
            if (segments.size() <= 1 || anchorIsStem) continue;  // refused by the page
            // Copied before f is assigned, since the old flow, and the anchor with it, may go away
            // then.
            const Uuid deleted = anchor->id();
            f = collapseEmptyMergeSegments(applySegmentDelete(f, deleted, planSegmentDelete(edges, deleted, segments)));
            auto expected = before;
            expected.erase(deleted);
            RC_ASSERT(idsOf(f) == expected);
            checkTyped(f);
            break;
        }
        default: {
            // Asked before f is overwritten. For random flows this case holds the only cycle
            // check, and it applies only if the flow needed the migration.
            const bool needed = needsStructureMigration(*f);
            f = collapseEmptyMergeSegments(connectUnlinkedSegments(f));
            if (needed) RC_ASSERT(!hasCycle(f));
            break;
        }
        }
        checkSound(f);
        if (grown) RC_ASSERT(!hasCycle(f));
        if (stem) {
            Uuid start;
            RC_ASSERT(startCount(f, &start) == 1);
            RC_ASSERT(start == *stem);
        }
    }
}

rc::Gen<std::vector<Step>> genSteps() {
    // The length is drawn first, from 0 to 39 as the upper bound is excluded, and then a list of
    // just that length. Actions run from 0 to 3 and anchors from 0 to 63.
    return rc::gen::mapcat(rc::gen::inRange<std::size_t>(0, 40), [](std::size_t count) {
        return rc::gen::container<std::vector<Step>>(count, rc::gen::build<Step>(
        rc::gen::set(&Step::action, rc::gen::inRange(0, 4)), rc::gen::set(&Step::anchor, rc::gen::inRange(0, 64)),
            rc::gen::set(&Step::narrative, rc::gen::arbitrary<bool>())));
    });
}

RC_GTEST_PROP(SolutionFlowStructureProperty, StepsOnTheDefaultFlowsKeepTheGraphSound, ()) {
    // One draw decides both the kind of flow and the origin; they must agree, because
    // problemDefault turns on the stem check.
    const bool problem = *rc::gen::arbitrary<bool>();
    const auto f = editor::defaultSolutionFlow(problem ? Kind::problem : Kind::section, QStringLiteral("p1"));
    runSteps(f, problem ? Origin::problemDefault : Origin::sectionDefault, *genSteps());
}

RC_GTEST_PROP(SolutionFlowStructureProperty, StepsOnRandomAcyclicFlowsKeepTheGraphSound, ()) {
    // One to eight segments. The pair values from 0 to 15 are folded into that range by
    // randomAcyclicFlow.
    const int n = *rc::gen::inRange(1, 9);
    const auto pairs = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(rc::gen::inRange(0, 16), rc::gen::inRange(0, 16)));
    const auto keys = *rc::gen::nonEmpty(rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 4)));
    const auto roles = *rc::gen::nonEmpty(rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 3)));
    runSteps(randomAcyclicFlow(n, pairs, keys, roles), Origin::random, *genSteps());
}

// Every edgeless flow migrates to an acyclic one, whatever its roles.
RC_GTEST_PROP(SolutionFlowStructureProperty, MigrationNeverMakesACycle, ()) {
    // The list may be empty, so migration must also cope with a flow that has no segments.
    const auto roles = *rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 3));
    Segments segments;
    int n = 0;
    for (const int role : roles) segments.push_back(segment({.id = ++n, .role = static_cast<Role>(role)}));
    const auto migrated = connectUnlinkedSegments(flow({.segments = segments, .kind = Kind::section}));
    RC_ASSERT(!hasCycle(migrated));
    checkSound(migrated);
}

}  // namespace
}  // namespace solution_flow::model
