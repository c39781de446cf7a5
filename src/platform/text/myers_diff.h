#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// One Myers diff for every sequence the program compares: text units, token
// ids, lines. The result is a list of runs that turns the first sequence into
// the second.
namespace platform::text {

enum class EditKind { equal, remove, insert };

struct EditRun {
    EditKind kind;
    std::ptrdiff_t length;

    friend bool operator==(const EditRun&, const EditRun&) = default;
};

struct DiffOptions {
    // The most removals plus insertions searched for in one middle part. The
    // search costs about the square of this in time and memory, so it is what
    // keeps a diff of two unrelated large inputs bounded. Past it the rest of
    // the middle is replaced whole: still exact, no longer minimal.
    std::ptrdiff_t maxEdits = 1024;
};

namespace detail {

inline void appendRun(std::vector<EditRun>& runs, EditKind kind, std::ptrdiff_t length) {
    if (length <= 0) return;
    if (!runs.empty() && runs.back().kind == kind) {
        runs.back().length += length;
        return;
    }
    runs.push_back({kind, length});
}

// The greedy forward search of Myers' O((N+M)D) algorithm on a[0..n) and
// b[0..m), with the common ends already trimmed. Each round's furthest points
// are kept so that the path can be walked back.
template <class A, class B, class Eq>
void myersMiddle(const A& a, std::ptrdiff_t aBegin, std::ptrdiff_t n, const B& b,
                 std::ptrdiff_t bBegin, std::ptrdiff_t m, std::ptrdiff_t maxEdits, Eq& eq,
                 std::vector<EditRun>& out) {
    if (n == 0 || m == 0) {
        appendRun(out, EditKind::remove, n);
        appendRun(out, EditKind::insert, m);
        return;
    }
    constexpr std::ptrdiff_t dead = -1;
    const std::ptrdiff_t budget = std::min(n + m, std::max<std::ptrdiff_t>(maxEdits, 1));
    // rounds[d] holds the furthest x on diagonals -d, -d+2, ..., d.
    std::vector<std::vector<std::ptrdiff_t>> rounds;
    auto at = [&](std::ptrdiff_t d, std::ptrdiff_t k) -> std::ptrdiff_t {
        if (d < 0 || k < -d || k > d) return dead;
        return rounds[std::size_t(d)][std::size_t((k + d) / 2)];
    };
    // Which earlier point a point on diagonal k of round d came from: true for
    // a step down (an insertion, from diagonal k+1), false for a step right.
    auto fromAbove = [&](std::ptrdiff_t d, std::ptrdiff_t k, std::ptrdiff_t& x) -> bool {
        const std::ptrdiff_t up = at(d - 1, k + 1);
        const std::ptrdiff_t left = at(d - 1, k - 1);
        const bool upValid = up != dead && up - k <= m;
        const bool leftValid = left != dead && left + 1 <= n;
        if (upValid && (!leftValid || up >= left + 1)) {
            x = up;
            return true;
        }
        x = leftValid ? left + 1 : dead;
        return false;
    };

    std::ptrdiff_t endD = -1;
    std::ptrdiff_t endK = 0;
    for (std::ptrdiff_t d = 0; d <= budget && endD < 0; ++d) {
        std::vector<std::ptrdiff_t> row(std::size_t(d + 1), dead);
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            std::ptrdiff_t x = 0;
            if (d > 0) fromAbove(d, k, x);
            if (x == dead) continue;
            std::ptrdiff_t y = x - k;
            if (y < 0 || y > m || x > n) continue;
            while (x < n && y < m && eq(a[aBegin + x], b[bBegin + y])) {
                ++x;
                ++y;
            }
            row[std::size_t((k + d) / 2)] = x;
            if (x == n && y == m) {
                endD = d;
                endK = k;
                break;
            }
        }
        rounds.push_back(std::move(row));
    }

    std::ptrdiff_t tailRemove = 0;
    std::ptrdiff_t tailInsert = 0;
    if (endD < 0) {
        // Out of budget: keep the exact path to the point that got furthest and
        // replace what lies beyond it.
        endD = std::ptrdiff_t(rounds.size()) - 1;
        std::ptrdiff_t best = -1;
        for (std::ptrdiff_t k = -endD; k <= endD; k += 2) {
            const std::ptrdiff_t x = at(endD, k);
            if (x == dead) continue;
            if (2 * x - k > best) {
                best = 2 * x - k;
                endK = k;
            }
        }
        const std::ptrdiff_t x = at(endD, endK);
        tailRemove = n - x;
        tailInsert = m - (x - endK);
    }

    std::vector<EditRun> reversed;
    auto push = [&](EditKind kind, std::ptrdiff_t length) {
        if (length <= 0) return;
        if (!reversed.empty() && reversed.back().kind == kind) reversed.back().length += length;
        else reversed.push_back({kind, length});
    };
    push(EditKind::insert, tailInsert);
    push(EditKind::remove, tailRemove);
    std::ptrdiff_t k = endK;
    std::ptrdiff_t x = at(endD, k);
    for (std::ptrdiff_t d = endD; d > 0; --d) {
        std::ptrdiff_t startX = 0;
        const bool down = fromAbove(d, k, startX);
        // After the step the path stood at startX (down) or startX (right,
        // already one further); the rest up to x was a run of equal elements.
        push(EditKind::equal, x - startX);
        push(down ? EditKind::insert : EditKind::remove, 1);
        k = down ? k + 1 : k - 1;
        x = at(d - 1, k);
    }
    push(EditKind::equal, x);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) appendRun(out, it->kind, it->length);
}

}  // namespace detail

// Runs that turn a[0..n) into b[0..m), comparing elements with `eq`. Common
// ends are trimmed first, so an edit in one place costs little whatever the
// length.
template <class A, class B, class Eq>
[[nodiscard]] std::vector<EditRun> myersDiff(const A& a, std::ptrdiff_t n, const B& b,
                                             std::ptrdiff_t m, const DiffOptions& options,
                                             Eq eq) {
    std::vector<EditRun> runs;
    std::ptrdiff_t prefix = 0;
    while (prefix < n && prefix < m && eq(a[prefix], b[prefix])) ++prefix;
    std::ptrdiff_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && eq(a[n - 1 - suffix], b[m - 1 - suffix]))
        ++suffix;
    detail::appendRun(runs, EditKind::equal, prefix);
    detail::myersMiddle(a, prefix, n - prefix - suffix, b, prefix, m - prefix - suffix,
                        options.maxEdits, eq, runs);
    detail::appendRun(runs, EditKind::equal, suffix);
    return runs;
}

template <class Sequence>
[[nodiscard]] std::vector<EditRun> myersDiff(const Sequence& a, const Sequence& b,
                                             const DiffOptions& options = {}) {
    return myersDiff(a, std::ptrdiff_t(std::size(a)), b, std::ptrdiff_t(std::size(b)), options,
                     [](const auto& x, const auto& y) { return x == y; });
}

}  // namespace platform::text
