/*
 * Builds protocol records for tests, with fixed values for the fields that a test seldom cares
 * about. The small builders feed the larger ones: nodes go into spectrumOf, rows into reviewAgg,
 * summaries into studentsPage. None of them checks that its arguments agree with each other, so a
 * test can also build broken or contradictory data.
 */
#pragma once

#include "protocol/models/analytics.h"
#include "protocol/models/people.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"

#include <QDateTime>

#include <optional>
#include <vector>

// Small records of the drill-downs, built in place for the tests.
namespace drill_down_testing {

namespace models = protocol::models;
using protocol::Uuid;

// Without an id the node gets a new random one. Pass an id when another node's children, a root
// list or a status has to refer to it. The problem list is present but empty, whatever the kind.
inline models::Ptr<models::ServerNode> node(const QString& title, models::ServerNodeKind kind = models::ServerNodeKind::problem,
                                            std::vector<Uuid> children = {}, std::optional<Uuid> id = std::nullopt) {
    return models::ServerNode::create({.id = id.value_or(Uuid::v4()),
                                       .childrenIds = std::move(children),
                                       .title = title,
                                       .kind = kind,
                                       .problems = std::vector<models::Ptr<models::Problem>>()});
}

// Child and root ids are taken as given, even if no node carries them; the cyclic and dangling
// copies of the page tests depend on that. Pass std::nullopt for a spectrum without an id.
inline models::Ptr<models::Spectrum> spectrumOf(std::vector<models::Ptr<models::ServerNode>> nodes, std::vector<Uuid> roots,
                                                std::optional<std::int64_t> id = 1001) {
    return models::Spectrum::create({.id = id,
                                     .spectrumName = QStringLiteral("测试题谱"),
                                     .description = QString(),
                                     .nodes = std::move(nodes),
                                     .rootNodeOrder = std::move(roots)});
}

// The counts are all of one type and their order here is not that of the record, so a swap
// compiles silently. aggRow(id, 1, 4, 2, 3, 5) means overdue 1, in cycle 4, comprehended 2, due 3,
// reached 5.
inline models::Ptr<models::SpectrumNodeReviewAggRow> aggRow(const Uuid& id, std::int64_t overdue, std::int64_t inCycle,
                                                            std::int64_t comprehended, std::int64_t due,
                                                            std::int64_t reached) {
    return models::SpectrumNodeReviewAggRow::create({.nodeId = id,
                                                     .inCycleCount = inCycle,
                                                     .comprehendedCount = comprehended,
                                                     .reachedCount = reached,
                                                     .dueCount = due,
                                                     .overdueCount = overdue});
}

inline models::Ptr<models::SpectrumNodeReviewAgg> reviewAgg(std::int64_t readers, std::int64_t problems,
                                                            std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> rows) {
    // Read once, so that both times in the record are equal.
    const auto now = protocol::Timestamp::now();
    return models::SpectrumNodeReviewAgg::create(
        {.asOf = now, .calculatedAt = now, .readerCount = readers, .problemNodeCount = problems, .nodes = std::move(rows)});
}

// The user is random and the learning spectrum is always 1, so the status does not match the copy
// it is put into; only the node id links it. Without a next review time the field stays empty.
inline models::Ptr<models::LearningStatus> learningStatus(const Uuid& nodeId, bool comprehended,
                                                          std::optional<QDateTime> next) {
    return models::LearningStatus::create(
        {.authUserId = Uuid::v4(),
         .nodeId = nodeId,
         .learningSpectrumId = 1,
         .dfsComprehended = comprehended,
         .bfsChallenged = false,
         .factor = 1.0,
         .nextReviewTime = next ? std::optional(protocol::Timestamp::fromDateTime(*next)) : std::nullopt});
}

// Figures for studentSummary; the default is a reader with 10 problem nodes and no progress.
struct Figures {
    std::int64_t mastered = 0;
    std::int64_t inCycle = 0;
    std::int64_t total = 10;
};

// The reader of learning spectrum `id`, whose viewer id follows from it.
inline models::Ptr<models::SpectrumStudentSummary> studentSummary(std::int64_t id, const QString& name, Figures f = {}) {
    // Id 9001 gives a viewer id ending in 000000009001. The same id thus always yields the same
    // viewer, and different ids different ones.
    return models::SpectrumStudentSummary::create(
        {.viewerId = Uuid::parse(QStringLiteral("aaaaaaaa-0000-4000-8000-%1").arg(id, 12, 10, QChar(u'0'))),
         .learningSpectrumId = id,
         .displayName = name,
         .visits7d = 1,
         .drillDowns7d = 0,
         .masteredNodeCount = f.mastered,
         .inReviewCycleNodeCount = f.inCycle,
         .totalProblemNodeCount = f.total,
         .dueNodeCount = 0,
         .overdueNodeCount = 0,
         .isAnomalousLearning = false});
}

// The total, the flag and the cursor are independent of the number of students passed, so a page
// can stand for the first 2 of 50.
inline models::Ptr<models::SpectrumStudentsOverview> studentsPage(
    std::vector<models::Ptr<models::SpectrumStudentSummary>> students, std::int64_t total, bool more,
    std::optional<QString> cursor) {
    return models::SpectrumStudentsOverview::create(
        {.students = std::move(students), .totalAuthorizedStudents = total, .hasMore = more, .nextCursor = cursor});
}

}  // namespace drill_down_testing
