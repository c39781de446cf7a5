/*
 * Checks two diff functions by replaying their runs: applied to the first sequence, they must
 * yield the second. Without an edit budget, myersDiff must also match the smallest possible edit
 * count, which is worked out independently from a table of common subsequences. The anchored diff
 * is held to exactness and, over distinct tokens, to a bound on removals. Random inputs use fixed
 * seeds, so a failure can be repeated.
 */
#include "platform/text/anchored_diff.h"
#include "platform/text/myers_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::text::DiffOptions;
using platform::text::EditKind;
using platform::text::EditRun;

// Rebuilds b from the runs, with i walking a and j walking b: equal moves both, remove only i,
// insert only j. For "abc" to "abxc", runs of equal 2, insert 1, equal 1 give "ab", "abx", "abxc",
// and i ends at 3.
template <class Sequence>
Sequence apply(const Sequence& a, const Sequence& b, const std::vector<EditRun>& runs) {
    Sequence out;
    std::size_t i = 0;
    std::size_t j = 0;
    for (const auto& run : runs) {
        EXPECT_GT(run.length, 0);
        const auto length = std::size_t(run.length);
        switch (run.kind) {
        case EditKind::equal:
            for (std::size_t k = 0; k < length; ++k) {
                // The output is taken from a, so the match with b has to be checked separately.
                EXPECT_EQ(a[i + k], b[j + k]) << "an equal run over different elements";
                out.push_back(a[i + k]);
            }
            i += length;
            j += length;
            break;
        case EditKind::remove: i += length; break;
        case EditKind::insert:
            for (std::size_t k = 0; k < length; ++k) out.push_back(b[j + k]);
            j += length;
            break;
        }
    }
    // Missing removals at the end leave no trace in the output: "xy" to "" with no runs at all
    // would still return "". Only this check notices.
    EXPECT_EQ(i, a.size()) << "runs do not consume the whole first sequence";
    return out;
}

// Adds up lengths, not runs, so replacing 2 elements by 3 counts as 5.
std::ptrdiff_t editCount(const std::vector<EditRun>& runs) {
    std::ptrdiff_t edits = 0;
    for (const auto& run : runs)
        if (run.kind != EditKind::equal) edits += run.length;
    return edits;
}

// The fewest removals plus insertions, by the textbook LCS table.
std::ptrdiff_t minimalEdits(const std::string& a, const std::string& b) {
    // The extra row and column of zeros stand for empty prefixes and keep the i - 1 and j - 1
    // lookups in range.
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
    // Everything outside the longest common subsequence is removed or inserted. "kitten" and
    // "sitting" share 4 letters ("ittn"), so 6 + 7 - 2 * 4 = 5 edits.
    return std::ptrdiff_t(a.size() + b.size()) - 2 * lcs[a.size()][b.size()];
}

TEST(MyersDiff, KnownPairsGiveExactMinimalRuns) {
    struct Case {
        std::string a, b;
        std::vector<EditRun> runs;
    };
    const std::vector<Case> cases = {
        {"", "", {}},
        {"abc", "abc", {{EditKind::equal, 3}}},
        {"", "xy", {{EditKind::insert, 2}}},
        {"xy", "", {{EditKind::remove, 2}}},
        {"abc", "abxc", {{EditKind::equal, 2}, {EditKind::insert, 1}, {EditKind::equal, 1}}},
        {"abcd", "acd", {{EditKind::equal, 1}, {EditKind::remove, 1}, {EditKind::equal, 2}}},
        {"kitten", "sitting", {}},
    };
    for (const auto& c : cases) {
        const auto runs = platform::text::myersDiff(c.a, c.b);
        EXPECT_EQ(apply(c.a, c.b, runs), c.b) << c.a << " -> " << c.b;
        EXPECT_EQ(editCount(runs), minimalEdits(c.a, c.b)) << c.a << " -> " << c.b;
        // Cases with no runs listed are judged by result and edit count alone; "kitten" has
        // several minimal scripts, and any of them will do.
        if (!c.runs.empty()) EXPECT_EQ(runs, c.runs) << c.a << " -> " << c.b;
    }
}

TEST(MyersDiff, RandomPairsAreExactAndMinimal) {
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        auto make = [&] {
            std::string text(std::size_t(random() % 30), ' ');
            // Only four letters, so matches are frequent and many paths compete for the minimum.
            for (auto& c : text) c = char('a' + random() % 4);
            return text;
        };
        const std::string a = make();
        const std::string b = make();
        const auto runs = platform::text::myersDiff(a, b);
        ASSERT_EQ(apply(a, b, runs), b) << a << " -> " << b;
        EXPECT_EQ(editCount(runs), minimalEdits(a, b)) << a << " -> " << b;
    }
}

TEST(MyersDiff, PastTheBudgetTheRestIsReplacedButTheResultStaysExact) {
    std::mt19937 random(11);
    std::string a(4000, ' ');
    std::string b(4000, ' ');
    for (auto& c : a) c = char('a' + random() % 26);
    for (auto& c : b) c = char('a' + random() % 26);
    const auto runs = platform::text::myersDiff(a, b, DiffOptions{.maxEdits = 16});
    EXPECT_EQ(apply(a, b, runs), b);
    // The budget limits the search, not the output: the runs may hold more than 16 edits and need
    // not be minimal, but must still rebuild b.
    EXPECT_GT(editCount(runs), 16);
}

TEST(AnchoredDiff, ScatteredEditsOverDistinctTokensAreExact) {
    std::mt19937 random(3);
    std::vector<std::int64_t> a(20000);
    // Distinct tokens, so a token of a never has a second candidate within a.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = std::int64_t(i);
    std::vector<std::int64_t> b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // One roll decides the fate of a token: of 100 values, 0 removes it, 1 replaces it and 2
        // adds a new token after it. Inserted tokens start at 100000, past the largest token in a,
        // 19999.
        const auto roll = random() % 100;
        if (roll == 0) continue;                       // removed
        if (roll == 1) b.push_back(-std::int64_t(i));  // replaced
        else b.push_back(a[i]);
        if (roll == 2) b.push_back(100000 + std::int64_t(i));  // inserted after
    }
    const auto runs = platform::text::anchoredDiff(a, b);
    EXPECT_EQ(apply(a, b, runs), b);
    // Every unchanged token is kept: nothing is replaced whole.
    std::ptrdiff_t removed = 0;
    for (const auto& run : runs)
        if (run.kind == EditKind::remove) removed += run.length;
    // Removals and replacements each take about 1 in 100 of 20000 tokens, so some 400 are expected
    // to go; the limit leaves room for chance.
    EXPECT_LT(removed, 600);
}

TEST(AnchoredDiff, RepeatedTokensStillGiveAnExactResult) {
    // 3 and 4 occur once in each list but in opposite order, so no diff can keep both, and the
    // other tokens repeat.
    const std::vector<std::int64_t> a = {1, 2, 1, 2, 3, 1, 4};
    const std::vector<std::int64_t> b = {2, 1, 4, 1, 2, 2, 3};
    EXPECT_EQ(apply(a, b, platform::text::anchoredDiff(a, b)), b);
}

}  // namespace
