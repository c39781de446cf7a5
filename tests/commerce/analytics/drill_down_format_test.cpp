#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/drill_down_providers.h"

#include "drill_down_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>

namespace commerce::analytics {
namespace {

using namespace drill_down_testing;
using models::ServerNodeKind;
using protocol::Uuid;

TEST(DrillDownFormat, RatioPercentRoundsTenthsWithTiesUpInIntegers) {
    const struct {
        std::int64_t part, whole;
        const char* text;
    } cases[] = {
        {1, 4, "25%"},   {1, 8, "12.5%"}, {0, 5, "0%"},     {2, 3, "66.7%"}, {1, 3, "33.3%"}, {3, 3, "100%"},
        {6, 12, "50%"},  {1, 0, "—"},     {0, -2, "—"},     // a whole below 1
        {1, 16, "6.3%"},  // 6.25 exactly: the tie goes up
        {1, 80, "1.3%"},  // 1.25 exactly
        {3, 16, "18.8%"}, // 18.75 exactly
        {1, 2000, "0.1%"},  // 0.05 exactly
        {199, 200, "99.5%"}, {1999, 2000, "100%"},  // 99.95 rounds to a whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatRatioPercent(c.part, c.whole), QString::fromUtf8(c.text)) << c.part << "/" << c.whole;
}

TEST(DrillDownFormat, LastActiveIsLocalAndReaderLinesFollowTheProblemCount) {
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    EXPECT_EQ(formatLastActive(std::nullopt), QStringLiteral("未活跃"));
    EXPECT_EQ(formatLastActive(protocol::Timestamp::parse(QStringLiteral("2025-03-04T23:07:00Z"))), QStringLiteral("3/5 07:07"));
    const auto none = studentSummary(1, QStringLiteral("甲"), {.total = 0});
    EXPECT_EQ(reviewCycleText(*none), QStringLiteral("暂无题型数据"));
    EXPECT_EQ(masteredText(*none), QString());
    const auto some = studentSummary(1, QStringLiteral("甲"), {.mastered = 4, .inCycle = 3, .total = 12});
    EXPECT_EQ(reviewCycleText(*some), QStringLiteral("复习周期内 3 / 12"));
    EXPECT_EQ(masteredText(*some), QStringLiteral("已理解 4"));
}

TEST(DrillDownFormat, ReviewStateAtTheEdgesOfTheReferenceTime) {
    const QDateTime t = QDateTime::fromString(QStringLiteral("2025-06-01T12:00:00Z"), Qt::ISODate);
    const auto at = [&](std::int64_t secondsFromT) { return t.addSecs(secondsFromT); };
    const struct {
        bool comprehended;
        std::optional<QDateTime> next;
        NodeReviewStatus status;
    } cases[] = {
        {true, at(1), NodeReviewStatus::inReviewCycle},
        {true, std::nullopt, NodeReviewStatus::inReviewCycle},
        {true, at(0), NodeReviewStatus::dueForReview},
        {true, at(-23 * 3600), NodeReviewStatus::dueForReview},
        {true, at(-24 * 3600), NodeReviewStatus::dueForReview},  // both ends included
        {true, at(-24 * 3600 - 1), NodeReviewStatus::forgettingRisk},
        {true, at(-25 * 3600), NodeReviewStatus::forgettingRisk},
        {false, at(-25 * 3600), NodeReviewStatus::noReviewStatus},
        {false, at(3600), NodeReviewStatus::noReviewStatus},
    };
    for (const auto& c : cases) {
        const auto status = learningStatus(Uuid::v4(), c.comprehended, c.next);
        const auto state = reviewStateOf(status.get(), t);
        EXPECT_EQ(state.status, c.status) << (c.next ? c.next->toString(Qt::ISODate).toStdString() : "none");
        EXPECT_EQ(state.understood, c.comprehended);
    }
    EXPECT_EQ(reviewStateOf(nullptr, t), (NodeReviewState{NodeReviewStatus::noReviewStatus, false}));
}

TEST(DrillDownFormat, MasteryRowsSortByTheFourKeysWithTreeOrderLast) {
    // Root order: a directory holding p2 then p1, then p3; p4 is unreachable.
    const auto p1 = node(QStringLiteral("p1"));
    const auto p2 = node(QStringLiteral("p2"));
    const auto p3 = node(QStringLiteral("p3"));
    const auto p4 = node(QStringLiteral("p4"));
    const auto dir = node(QStringLiteral("目录"), ServerNodeKind::directory, {p2->id(), p1->id()});
    const auto spectrum = spectrumOf({p1, p2, p3, p4, dir}, {dir->id(), p3->id()});
    const Uuid missing = Uuid::v4();
    // R = 5. Equal keys everywhere but the tree order, except where noted.
    const auto agg = reviewAgg(5, 4,
                               {aggRow(missing, 0, 1, 1, 0, 0), aggRow(p4->id(), 0, 1, 1, 0, 0),
                                aggRow(p3->id(), 0, 1, 1, 0, 0), aggRow(p1->id(), 0, 1, 1, 0, 0),
                                aggRow(p2->id(), 0, 1, 1, 0, 0),
                                aggRow(Uuid::v4(), 2, 1, 1, 0, 0),    // more overdue: first
                                aggRow(Uuid::v4(), 0, 1, 4, 0, 0),    // larger understood − in cycle
                                aggRow(Uuid::v4(), 0, 2, 3, 0, 0)});  // 3 − 2 = 1 but more not understood
    const auto rows = sortedReviewRows(*spectrum, *agg);
    ASSERT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows[0]->overdueCount(), 2);
    EXPECT_EQ(rows[1]->comprehendedCount(), 4);
    EXPECT_EQ(rows[2]->comprehendedCount(), 3);
    // Then tree order p2, p1, p3, the unreachable p4, and the row of no node.
    EXPECT_EQ(rows[3]->nodeId(), p2->id());
    EXPECT_EQ(rows[4]->nodeId(), p1->id());
    EXPECT_EQ(rows[5]->nodeId(), p3->id());
    EXPECT_EQ(rows[6]->nodeId(), p4->id());
    EXPECT_EQ(rows[7]->nodeId(), missing);

    const auto summary = summarizeReviewAgg(*reviewAgg(3, 4, {aggRow(p1->id(), 2, 1, 3, 4, 2), aggRow(p2->id(), 0, 5, 0, 0, 0)}));
    EXPECT_EQ(summary.inCycle, 6);
    EXPECT_EQ(summary.due + summary.overdue, 6);
    EXPECT_EQ(formatRatioPercent(summary.inCycle, summary.readers * summary.problemNodes), QStringLiteral("50%"));
}

TEST(DrillDownFormat, EqualRowsKeepTheirOrderAndAnIdCountsOnce) {
    // The id of `twin` is held first by a directory, then by a problem node
    // of the list: it counts once, as a problem node the walk did not reach.
    const auto p1 = node(QStringLiteral("p1"));
    const auto dir = node(QStringLiteral("目录"), ServerNodeKind::directory, {p1->id()});
    const Uuid twinId = Uuid::v4();
    const auto twinDirectory = node(QStringLiteral("同号目录"), ServerNodeKind::directory, {}, twinId);
    const auto twin = node(QStringLiteral("同号题"), ServerNodeKind::problem, {}, twinId);
    const auto spectrum = spectrumOf({twinDirectory, p1, dir, twin}, {dir->id(), twinId});
    const auto order = problemTreeOrder(*spectrum);
    ASSERT_EQ(order.size(), 2U);
    EXPECT_EQ(order.at(p1->id()), 0);
    EXPECT_EQ(order.at(twinId), 1);
    // Rows of no node, all keys equal: in the order the server sent them.
    std::vector<Uuid> strangers;
    std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> rows;
    for (int i = 0; i < 40; ++i) {
        strangers.push_back(Uuid::v4());
        rows.push_back(aggRow(strangers.back(), 0, 1, 1, 0, 0));
    }
    rows.push_back(aggRow(twinId, 0, 1, 1, 0, 0));
    const auto sorted = sortedReviewRows(*spectrum, *reviewAgg(5, 2, rows));
    ASSERT_EQ(sorted.size(), 41U);
    EXPECT_EQ(sorted[0]->nodeId(), twinId);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(sorted[std::size_t(i) + 1]->nodeId(), strangers[std::size_t(i)]) << i;
}

// The rows' indices as a stable sort by the rule orders them: overdue
// down, understood − in cycle down, readers − understood down, then the
// tree position that `positionOf` gives a node id.
template <class PositionOf>
std::vector<std::size_t> orderByTheRule(const std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>>& rows,
                                        PositionOf positionOf) {
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const auto& a = *rows[x];
        const auto& b = *rows[y];
        if (a.overdueCount() != b.overdueCount()) return a.overdueCount() > b.overdueCount();
        const auto gapA = a.comprehendedCount() - a.inCycleCount(), gapB = b.comprehendedCount() - b.inCycleCount();
        if (gapA != gapB) return gapA > gapB;
        if (a.comprehendedCount() != b.comprehendedCount()) return a.comprehendedCount() < b.comprehendedCount();
        return positionOf(a.nodeId()) < positionOf(b.nodeId());
    });
    return order;
}

TEST(DrillDownFormat, TheSortFollowsTheRuleForSmallAndHugeFigures) {
    // Small figures sort as packed words; figures of huge spread (an absurd
    // answer) fall back to comparing the keys. Both must give the rule's
    // order: overdue down, understood − in cycle down, readers − understood
    // down, tree order, then the server's order.
    std::vector<models::Ptr<models::ServerNode>> problems;
    std::vector<Uuid> ids;
    for (int i = 0; i < 30; ++i) {
        problems.push_back(node(QStringLiteral("p%1").arg(i)));
        ids.push_back(problems.back()->id());
    }
    const auto dir = node(QStringLiteral("目录"), ServerNodeKind::directory, ids);
    problems.push_back(dir);
    const auto spectrum = spectrumOf(problems, {dir->id()});
    const std::int64_t readers = 9;
    for (const std::int64_t spread : {std::int64_t(1), std::int64_t(1) << 61}) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> small(0, 3);
        std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> rows;
        for (int i = 0; i < 120; ++i) {
            // A quarter of the rows name no node; ids repeat.
            const Uuid id = small(random) == 0 ? Uuid::v4() : ids[std::size_t(small(random) * 7 + small(random))];
            rows.push_back(aggRow(id, small(random) * spread, small(random), small(random) + small(random) * spread, 0, 0));
        }
        const auto agg = reviewAgg(readers, 30, rows);
        const auto expected = orderByTheRule(rows, [&](const Uuid& id) {
            const auto at = std::find(ids.begin(), ids.end(), id);
            return at == ids.end() ? kUnplacedTreePosition : std::int64_t(at - ids.begin());
        });
        const auto sorted = sortedReviewRows(*spectrum, *agg);
        ASSERT_EQ(sorted.size(), rows.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], rows[expected[i]].get()) << spread << " " << i;
    }
}

TEST(DrillDownFormat, LargeSortsAgreeWithTheRuleAtEveryKeyWidth) {
    // Thousands of rows, whose packed keys take one digit, two, or many
    // (wide figures), with rows of no node, repeated ids and rows whose
    // keys all tie: each must come out as a stable sort by the rule puts it.
    const struct {
        int problems, rows;
        std::int64_t spread;
        int strangersInTen;
    } cases[] = {
        {40, 300, 1, 0},              // keys in one digit
        {3000, 6000, 1, 2},           // tree positions above one digit
        {5000, 5000, 1, 10},          // no row names a node: only the server's order
        {2000, 4000, 1 << 9, 1},      // wider figures: several digits
        {500, 3000, std::int64_t(1) << 20, 3},  // keys over 40 bits
        {1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        std::vector<models::Ptr<models::ServerNode>> nodes;
        std::vector<Uuid> ids;
        std::vector<Uuid> directories;
        for (int i = 0; i < c.problems; i += 25) {
            std::vector<Uuid> children;
            for (int j = i; j < std::min(c.problems, i + 25); ++j) {
                nodes.push_back(node(QStringLiteral("p%1").arg(j)));
                ids.push_back(nodes.back()->id());
                children.push_back(ids.back());
            }
            nodes.push_back(node(QStringLiteral("目录"), ServerNodeKind::directory, std::move(children)));
            directories.push_back(nodes.back()->id());
        }
        std::mt19937 random(std::uint32_t(c.rows));
        std::shuffle(nodes.begin(), nodes.end(), random);
        const auto spectrum = spectrumOf(nodes, directories);
        const std::int64_t readers = 6 * c.spread;
        std::uniform_int_distribution<std::int64_t> figure(0, 5);
        std::uniform_int_distribution<int> tenth(0, 9);
        std::uniform_int_distribution<std::size_t> anyProblem(0, ids.size() - 1);
        std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> rows;
        for (int i = 0; i < c.rows; ++i) {
            const Uuid id = tenth(random) < c.strangersInTen ? Uuid::v4() : ids[anyProblem(random)];
            const std::int64_t comprehended = figure(random) * c.spread;
            rows.push_back(aggRow(id, figure(random) / 2 * c.spread, comprehended - figure(random) * c.spread / 2,
                                  comprehended, 0, 0));
        }
        std::unordered_map<Uuid, std::int64_t> position;
        for (std::size_t i = 0; i < ids.size(); ++i) position.emplace(ids[i], std::int64_t(i));
        const auto expected = orderByTheRule(rows, [&](const Uuid& id) {
            const auto found = position.find(id);
            return found == position.end() ? kUnplacedTreePosition : found->second;
        });
        const auto sorted = sortedReviewRows(*spectrum, *reviewAgg(readers, c.problems, rows));
        ASSERT_EQ(sorted.size(), rows.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) wrong += sorted[i] != rows[expected[i]].get();
        EXPECT_EQ(wrong, 0U) << c.problems << " problems, " << c.rows << " rows, spread " << c.spread;
    }
}

TEST(DrillDownFormat, WalksOfABrokenCopyVisitEachNodeOnce) {
    // a → b → a (a cycle), b → a missing child, and a self-loop on c.
    const Uuid ia = Uuid::v4(), ib = Uuid::v4(), ic = Uuid::v4();
    const auto a = node(QStringLiteral("a"), ServerNodeKind::problem, {ib}, ia);
    const auto b = node(QStringLiteral("b"), ServerNodeKind::problem, {ia, Uuid::v4()}, ib);
    const auto c = node(QStringLiteral("c"), ServerNodeKind::problem, {ic}, ic);
    const auto spectrum = spectrumOf({a, b, c}, {a->id(), a->id(), c->id()});
    const auto order = problemTreeOrder(*spectrum);
    ASSERT_EQ(order.size(), 3U);
    EXPECT_EQ(order.at(a->id()), 0);
    EXPECT_EQ(order.at(b->id()), 1);
    EXPECT_EQ(order.at(c->id()), 2);
    EXPECT_EQ(previewStartNode(*spectrum), a);
}

TEST(DrillDownFormat, PreviewStartsAtTheFirstMatchOfFourRules) {
    const auto dir = node(QStringLiteral("目录"), ServerNodeKind::directory);
    const auto section = node(QStringLiteral("精讲"), ServerNodeKind::section);
    const auto problem = node(QStringLiteral("题"));
    const auto late = node(QStringLiteral("后题"));
    // A directory first and a problem second in the root order: the problem.
    EXPECT_EQ(previewStartNode(*spectrumOf({dir, late, problem}, {dir->id(), problem->id()})), problem);
    // No problem among the roots: the first problem node.
    EXPECT_EQ(previewStartNode(*spectrumOf({dir, late, problem}, {dir->id()})), late);
    // No problem at all: the first root that exists, else the first node.
    EXPECT_EQ(previewStartNode(*spectrumOf({dir, section}, {Uuid::v4(), section->id()})), section);
    EXPECT_EQ(previewStartNode(*spectrumOf({dir, section}, {})), dir);
    EXPECT_EQ(previewStartNode(*spectrumOf({}, {Uuid::v4()})), nullptr);
}

TEST(DrillDownFormat, ReviewEntriesSortByStatusThenTitleAndCount) {
    const QDateTime t = QDateTime::currentDateTimeUtc();
    const auto risk = node(QStringLiteral("乙"));
    const auto riskToo = node(QStringLiteral("甲"));
    const auto untitled = node(QString());
    const auto titled = node(QStringLiteral("丙"));
    const auto cycle = node(QStringLiteral("丁"));
    const auto section = node(QStringLiteral("精讲"), ServerNodeKind::section);
    const std::vector<NodePtr> nodes{risk, titled, section, riskToo, untitled, cycle};
    const auto entries = reviewEntries(
        nodes,
        {learningStatus(risk->id(), true, t.addDays(-3)), learningStatus(riskToo->id(), true, t.addDays(-2)),
         learningStatus(cycle->id(), false, std::nullopt), learningStatus(cycle->id(), true, t.addDays(2))},  // the last wins
        t);
    QStringList titles;
    for (const auto& entry : entries) titles << entry.node->title();
    EXPECT_EQ(titles, QStringList({"乙", "甲", "", "丙", "丁"})) << titles.join(u',').toStdString();
    const auto counts = countByStatus(entries);
    EXPECT_EQ(counts, (std::array<std::int64_t, 4>{2, 0, 2, 1}));
}

TEST(DrillDownFormat, PagesMergeWithoutDuplicatesAndTheRouteEncodesOnlyWhatIsThere) {
    SpectrumStudentsPageState first = SpectrumStudentsPageState::firstPage(
        *studentsPage({studentSummary(1, QStringLiteral("甲")), studentSummary(2, QStringLiteral("乙"))}, 3, true,
                      QStringLiteral("c1")));
    const auto merged = mergeSpectrumStudentsPage(
        first.copyWith({.isLoadingMore = true}),
        *studentsPage({studentSummary(2, QStringLiteral("乙 again")), studentSummary(3, QStringLiteral("丙"))}, 3, false,
                      std::nullopt));
    QStringList names;
    for (const auto& student : merged.students) names << student->displayName();
    EXPECT_EQ(names, QStringList({"甲", "乙", "丙"}));
    EXPECT_FALSE(merged.hasMore);
    EXPECT_EQ(merged.nextCursor, std::nullopt);
    EXPECT_FALSE(merged.isLoadingMore);
    // The same learning spectrum with another viewer is another reader.
    auto other = models::SpectrumStudentSummary::create({.viewerId = Uuid::v4(), .learningSpectrumId = 1,
                                                         .displayName = QStringLiteral("甲'"), .visits7d = 0,
                                                         .drillDowns7d = 0, .masteredNodeCount = 0,
                                                         .inReviewCycleNodeCount = 0, .totalProblemNodeCount = 0,
                                                         .dueNodeCount = 0, .overdueNodeCount = 0,
                                                         .isAnomalousLearning = false});
    EXPECT_EQ(mergeSpectrumStudentsPage(first, *studentsPage({other}, 3, false, std::nullopt)).students.size(), 3U);

    EXPECT_EQ(readerDetailRoute(7, 42, QStringLiteral("  "), QString()), QStringLiteral("/data/author/7/students/42"));
    EXPECT_EQ(readerDetailRoute(7, 42, QStringLiteral(" 王 小&明 "), QStringLiteral("物理 ")).toStdString(),
              std::string("/data/author/7/students/42?displayName=%E7%8E%8B+%E5%B0%8F%26%E6%98%8E&spectrumName=%E7%89%A9%E7%90%86"));
    EXPECT_EQ(readerDetailRoute(7, 42, QString(), QStringLiteral("a=b")), QStringLiteral("/data/author/7/students/42?spectrumName=a%3Db"));
}

}  // namespace
}  // namespace commerce::analytics
