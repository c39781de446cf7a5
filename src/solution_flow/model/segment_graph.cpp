/*
 * Indexes a flow's segments and edges, answers questions about its start and cycles, and bypasses
 * merge segments that hold nothing. The index keeps segment order beside the adjacency graph, and
 * the head and cycle tests depend on both. Collapsing works straight on the flow: it classifies
 * segments, copies the edges between kept ones, then joins the kept segments around each removed
 * one. Records that need no change are shared with the input flow.
 */
#include "solution_flow/model/segment_graph.h"

#include "solution_flow/model/delta_text_cache.h"

#include <cstdint>
#include <cstring>
#include <deque>

namespace solution_flow::model {

using models::SolutionSegmentEdge;
using models::SolutionSegmentEdgeType;

namespace {

// Edge ends are hashed per edge on every collapse: the ids' two words are
// mixed at once instead of byte by byte.
std::uint64_t mixWords(const Uuid& id, std::uint64_t seed) {
    // The copy needs an id of at least 16 bytes and avoids reading them through a misaligned
    // pointer. The result depends on the machine's byte order, so it suits in-memory tables and
    // not storage.
    std::uint64_t words[2];
    std::memcpy(words, id.bytes().data(), sizeof words);
    std::uint64_t h = seed ^ words[0];
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h ^= words[1];
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

// The first id's hash seeds the second's, which makes the order of the ends count: a to b and b to
// a are different edges.
struct UuidPairHash {
    std::size_t operator()(const std::pair<Uuid, Uuid>& pair) const noexcept {
        return mixWords(pair.second, mixWords(pair.first, 0x9e3779b97f4a7c15ULL));
    }
};

}  // namespace

SegmentGraphIndex SegmentGraphIndex::build(const Segments& segments, const Edges& edges) {
    SegmentGraphIndex index;
    index.segmentIds.reserve(segments.size());
    index.positions.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        index.segmentIds.push_back(segments[i]->id());
        // try_emplace leaves an earlier entry alone. Ids [a, b, a] give three segmentIds, with a
        // at 0 and b at 1.
        index.positions.try_emplace(segments[i]->id(), i);
    }
    index.graph = SolutionFlowGraph::build(segments, edges);
    return index;
}

// Stops at the second start it meets. With a to c and b to c the answer is none, and a lone cycle
// a to b to a gives none as well because each id has an incoming edge.
std::optional<Uuid> headOf(const SegmentGraphIndex& index) {
    std::optional<Uuid> head;
    // A repeated id is one start: only its first position counts.
    for (std::size_t i = 0; i < index.segmentIds.size(); ++i) {
        const Uuid& id = index.segmentIds[i];
        if (index.graph.inDegreeOf(id) != 0 || index.positions.at(id) != i) continue;
        if (head) return std::nullopt;
        head = id;
    }
    return head;
}

bool hasFlowCycle(const SegmentGraphIndex& index) {
    // A copy, because the counts are run down while the index stays constant. An id without an
    // entry reads as 0 and starts in the queue.
    auto remaining = index.graph.inDegree;
    std::deque<Uuid> queue;
    for (const auto& id : index.segmentIds)
        if (remaining[id] == 0) queue.push_back(id);
    // Segments on a cycle never reach 0. For a to b, b to c, c to b only a is taken: b drops from
    // 2 to 1 and stays there, so 1 < 3 reports a cycle.
    std::size_t taken = 0;
    while (!queue.empty()) {
        const Uuid id = queue.front();
        queue.pop_front();
        ++taken;
        for (const auto& edge : index.graph.outgoingOf(id))
            if (--remaining[edge->toSegmentId()] == 0) queue.push_back(edge->toSegmentId());
    }
    return taken < index.segmentIds.size();
}

// The tests short-circuit, so texts are checked only for merge segments without claims or
// introductions.
bool isEmptyMergeSegment(const models::SolutionSegment& segment, DeltaTextCache& texts) {
    return segment.role() == models::SolutionSegmentRole::merge && segment.matchClaims().empty() &&
           propositionIdsOf(segment).empty() && texts.isBlank(segment.currentConditionsDelta()) &&
           texts.isBlank(segment.derivationDelta()) && texts.isBlank(segment.outputDelta()) &&
           texts.isBlank(segment.narrativeDelta());
}

// The cache lasts for this one call; callers testing many segments should pass their own.
bool isEmptyMergeSegment(const models::SolutionSegment& segment) {
    DeltaTextCache texts;
    return isEmptyMergeSegment(segment, texts);
}

// The edge type is not part of the key, so two edges with the same ends share one key whatever
// their types.
QString edgeKey(const SolutionSegmentEdge& edge) {
    return edge.fromSegmentId().toString() + QStringLiteral("->") + edge.toSegmentId().toString();
}

// Works in three steps: settle each id's fate, carry over direct edges, then bridge the removed
// segments. Because direct edges go in first, a bridge never replaces one and its record and type
// survive.
FlowPtr collapseEmptyMergeSegments(const FlowPtr& flow, DeltaTextCache& texts) {
    // One lookup per edge end tells a kept segment from a removed one and
    // from an id that names no segment. An id removed once is removed.
    enum class Fate : char { none, kept, removed };
    std::unordered_map<Uuid, Fate> fates;
    fates.reserve(flow->segments().size());
    bool anyRemoved = false;
    for (const auto& segment : flow->segments()) {
        // A new id starts as none. A later kept segment cannot overwrite removed, while a later
        // empty merge does overwrite kept.
        Fate& fate = fates[segment->id()];
        if (isEmptyMergeSegment(*segment, texts)) {
            fate = Fate::removed;
            anyRemoved = true;
        } else if (fate == Fate::none) {
            fate = Fate::kept;
        }
    }
    if (!anyRemoved) return flow;
    const auto fateOf = [&](const Uuid& id) {
        const auto at = fates.find(id);
        return at == fates.end() ? Fate::none : at->second;
    };

    Segments keptSegments;
    for (const auto& segment : flow->segments())
        if (fateOf(segment->id()) == Fate::kept) keptSegments.push_back(segment);
    // The walks only ever leave removed segments, so only their edges are
    // indexed (those whose two ends are segments, in edge order).
    std::unordered_map<Uuid, std::vector<Uuid>> sourcesOf;
    std::unordered_map<Uuid, std::vector<Uuid>> targetsOf;
    Edges edges;
    std::unordered_set<std::pair<Uuid, Uuid>, UuidPairHash> added;
    added.reserve(flow->edges().size());
    edges.reserve(flow->edges().size());
    // The single gate for output edges: it drops loops and repeated ends, so the first edge for a
    // pair wins. An existing record is reused when given; otherwise a new one is created.
    const auto addEdge = [&](const Uuid& from, const Uuid& to, SolutionSegmentEdgeType type, const EdgePtr& same) {
        if (from == to || !added.emplace(from, to).second) return;
        edges.push_back(same ? same
                             : SolutionSegmentEdge::create({.fromSegmentId = from, .toSegmentId = to, .edgeType = type}));
    };
    for (const auto& edge : flow->edges()) {
        const Uuid& from = edge->fromSegmentId();
        const Uuid& to = edge->toSegmentId();
        const Fate fromFate = fateOf(from);
        const Fate toFate = fateOf(to);
        if (fromFate == Fate::none || toFate == Fate::none) continue;
        // An edge between two removed segments enters both maps, which is what lets the walks
        // cross chains in either direction.
        if (toFate == Fate::removed) sourcesOf[to].push_back(from);
        if (fromFate == Fate::removed) targetsOf[from].push_back(to);
        if (fromFate == Fate::kept && toFate == Fate::kept) addEdge(from, to, edge->edgeType(), edge);
    }
    // Must outlive the lambda below, which returns a reference to it for ids without neighbours.
    const std::vector<Uuid> none;
    const auto around = [&](const std::unordered_map<Uuid, std::vector<Uuid>>& map, const Uuid& id) -> const std::vector<Uuid>& {
        const auto at = map.find(id);
        return at == map.end() ? none : at->second;
    };

    // Crosses a chain of removed segments to the nearest kept ones, depth
    // first in edge order; the visited set keeps a cycle of empty merges
    // from looping, and the explicit stack keeps a long chain off the call
    // stack.
    const auto keptNeighbours = [&](const Uuid& start, bool upstream) {
        std::vector<Uuid> found;
        std::unordered_set<Uuid> visited;
        std::vector<std::pair<Uuid, std::size_t>> stack;
        const auto visit = [&](const Uuid& id) {
            if (!visited.insert(id).second) return;
            if (fateOf(id) == Fate::kept)
                found.push_back(id);
            else
                stack.emplace_back(id, 0);
        };
        visit(start);
        while (!stack.empty()) {
            // The id is copied and the cursor advanced before visit runs, because visit may push
            // onto the stack and invalidate references into it.
            const Uuid id = stack.back().first;
            const std::size_t next = stack.back().second++;
            const auto& neighbours = around(upstream ? sourcesOf : targetsOf, id);
            if (next >= neighbours.size()) {
                stack.pop_back();
                continue;
            }
            visit(neighbours[next]);
        }
        return found;
    };
    for (const auto& segment : flow->segments()) {
        if (fateOf(segment->id()) != Fate::removed) continue;
        // In a to m1 to m2 to b with both merges empty, m1 and m2 each find the pair a, b, and
        // addEdge keeps one. For a to m to a the pair is a, a and is dropped. Two sources and
        // three targets give up to six edges.
        const auto up = keptNeighbours(segment->id(), true);
        const auto down = keptNeighbours(segment->id(), false);
        for (const auto& u : up)
            for (const auto& d : down) addEdge(u, d, SolutionSegmentEdgeType::next, nullptr);
    }
    return withParts(flow, {.segments = std::move(keptSegments), .edges = std::move(edges)});
}

FlowPtr collapseEmptyMergeSegments(const FlowPtr& flow) {
    DeltaTextCache texts;
    return collapseEmptyMergeSegments(flow, texts);
}

}  // namespace solution_flow::model
