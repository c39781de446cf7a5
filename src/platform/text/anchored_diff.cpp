/*
 * The common ends are trimmed, then tokens that occur once in each remaining middle become
 * candidate pairs, and the longest chain of them in the same order splits the middle into gaps.
 * Each gap goes through myersDiff, and its runs are appended in order between the fixed pairs.
 * Positions in the anchors and gaps count from the start of the middle, not of the whole input.
 */
#include "platform/text/anchored_diff.h"

#include <algorithm>
#include <unordered_map>

namespace platform::text {

namespace {

struct Occurrence {
    int inA = 0;
    int inB = 0;
    std::ptrdiff_t positionA = 0;
    std::ptrdiff_t positionB = 0;
};

struct Anchor {
    std::ptrdiff_t a;
    std::ptrdiff_t b;
};

// The longest chain of anchors increasing in both positions (patience
// sorting); `anchors` is ordered by position in a.
std::vector<Anchor> longestIncreasingChain(const std::vector<Anchor>& anchors) {
    // The tops' b positions rise from left to right, which the binary search relies on. For b
    // positions 2, 0, 1 the second anchor replaces the first on pile 0 and the third opens pile 1,
    // so the chain found is 0, 1.
    std::vector<std::size_t> pileTops;  // index into anchors of each pile's top
    std::vector<std::ptrdiff_t> previous(anchors.size(), -1);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const auto pile = std::lower_bound(pileTops.begin(), pileTops.end(), anchors[i].b,
                                           [&](std::size_t top, std::ptrdiff_t b) {
                                               return anchors[top].b < b;
                                           });
        // The top of the pile to the left comes earlier in a and has a smaller b, so it can
        // precede this anchor. On the first pile the link stays -1, which ends the walk back.
        if (pile != pileTops.begin()) previous[i] = std::ptrdiff_t(*(pile - 1));
        if (pile == pileTops.end()) pileTops.push_back(i);
        else *pile = i;
    }
    std::vector<Anchor> chain;
    if (pileTops.empty()) return chain;
    for (std::ptrdiff_t i = std::ptrdiff_t(pileTops.back()); i >= 0; i = previous[std::size_t(i)])
        chain.push_back(anchors[std::size_t(i)]);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Goes through appendRun so that equal runs at a gap's edge merge with the neighbouring anchor
// instead of standing as separate runs.
void appendAll(std::vector<EditRun>& out, const std::vector<EditRun>& runs) {
    for (const auto& run : runs) detail::appendRun(out, run.kind, run.length);
}

}  // namespace

std::vector<EditRun> anchoredDiff(std::span<const std::int64_t> a, std::span<const std::int64_t> b,
                                  const DiffOptions& options) {
    std::vector<EditRun> runs;
    const auto n = std::ptrdiff_t(a.size());
    const auto m = std::ptrdiff_t(b.size());
    std::ptrdiff_t prefix = 0;
    while (prefix < n && prefix < m && a[std::size_t(prefix)] == b[std::size_t(prefix)]) ++prefix;
    std::ptrdiff_t suffix = 0;
    // Bounded by what the prefix left over, so no token counts twice: for 1 1 against 1 the prefix
    // is 1, the suffix 0, and one removal remains.
    while (suffix < n - prefix && suffix < m - prefix &&
           a[std::size_t(n - 1 - suffix)] == b[std::size_t(m - 1 - suffix)])
        ++suffix;
    const auto middleA = a.subspan(std::size_t(prefix), std::size_t(n - prefix - suffix));
    const auto middleB = b.subspan(std::size_t(prefix), std::size_t(m - prefix - suffix));

    // Counted over the middles only, so a token repeated in the trimmed ends can still serve as an
    // anchor.
    std::unordered_map<std::int64_t, Occurrence> seen;
    seen.reserve(middleA.size() + middleB.size());
    for (std::size_t i = 0; i < middleA.size(); ++i) {
        auto& entry = seen[middleA[i]];
        ++entry.inA;
        entry.positionA = std::ptrdiff_t(i);
    }
    for (std::size_t j = 0; j < middleB.size(); ++j) {
        auto& entry = seen[middleB[j]];
        ++entry.inB;
        // Holds the last position seen, which is the only one when the count is 1.
        entry.positionB = std::ptrdiff_t(j);
    }
    std::vector<Anchor> anchors;
    for (std::size_t i = 0; i < middleA.size(); ++i) {
        const auto& entry = seen[middleA[i]];
        if (entry.inA == 1 && entry.inB == 1) anchors.push_back({std::ptrdiff_t(i), entry.positionB});
    }
    const auto chain = longestIncreasingChain(anchors);

    const auto equal = [](std::int64_t x, std::int64_t y) { return x == y; };
    // Takes half-open ranges; an empty side gives a pure insertion or removal. The edit limit in
    // options applies to each gap separately.
    auto gap = [&](std::ptrdiff_t fromA, std::ptrdiff_t toA, std::ptrdiff_t fromB, std::ptrdiff_t toB) {
        const auto partA = middleA.subspan(std::size_t(fromA), std::size_t(toA - fromA));
        const auto partB = middleB.subspan(std::size_t(fromB), std::size_t(toB - fromB));
        appendAll(runs, myersDiff(partA, std::ptrdiff_t(partA.size()), partB,
                                  std::ptrdiff_t(partB.size()), options, equal));
    };

    detail::appendRun(runs, EditKind::equal, prefix);
    std::ptrdiff_t nextA = 0;
    std::ptrdiff_t nextB = 0;
    for (const auto& anchor : chain) {
        gap(nextA, anchor.a, nextB, anchor.b);
        detail::appendRun(runs, EditKind::equal, 1);
        nextA = anchor.a + 1;
        nextB = anchor.b + 1;
    }
    // With no anchors this single call covers the whole middle.
    gap(nextA, std::ptrdiff_t(middleA.size()), nextB, std::ptrdiff_t(middleB.size()));
    detail::appendRun(runs, EditKind::equal, suffix);
    return runs;
}

}  // namespace platform::text
