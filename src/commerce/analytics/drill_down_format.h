#pragma once

#include "protocol/models/analytics.h"
#include "protocol/models/people.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace commerce::analytics {

namespace models = protocol::models;
using NodePtr = models::Ptr<models::ServerNode>;

// part / whole as a percentage with at most one decimal, tenths rounded
// with ties up ("66.7%", "25%"); "—" for a whole below 1.
[[nodiscard]] QString formatRatioPercent(std::int64_t part, std::int64_t whole);

// "未活跃" for none, else the local time as "M/d HH:mm".
[[nodiscard]] QString formatLastActive(const std::optional<protocol::Timestamp>& moment);

// A reader summary's or detail's review line and mastered line.
template <class Reader>
[[nodiscard]] QString reviewCycleText(const Reader& reader) {
    if (reader.totalProblemNodeCount() == 0) return QStringLiteral("暂无题型数据");
    return QStringLiteral("复习周期内 %1 / %2").arg(reader.inReviewCycleNodeCount()).arg(reader.totalProblemNodeCount());
}
template <class Reader>
[[nodiscard]] QString masteredText(const Reader& reader) {
    if (reader.totalProblemNodeCount() == 0) return {};
    return QStringLiteral("已理解 %1").arg(reader.masteredNodeCount());
}

// The sums of a product's review figures.
struct ReviewAggregateSummary {
    std::int64_t readers = 0;
    std::int64_t problemNodes = 0;
    std::int64_t inCycle = 0;
    std::int64_t comprehended = 0;
    std::int64_t reached = 0;
    std::int64_t due = 0;
    std::int64_t overdue = 0;
};
[[nodiscard]] ReviewAggregateSummary summarizeReviewAgg(const models::SpectrumNodeReviewAgg& agg);

// The tree order of the spectrum's problem nodes: a pre-order walk from
// each root in turn, each id once, then the problem nodes it did not reach
// in node order. Iterative, so a deep or cyclic copy cannot overflow it.
[[nodiscard]] std::unordered_map<protocol::Uuid, std::int64_t> problemTreeOrder(const models::Spectrum& spectrum);

// The position a row without a place in the tree takes: after all others.
inline constexpr std::int64_t kUnplacedTreePosition = std::int64_t(1) << 30;

// The rows needing attention first: overdue down, (understood − in cycle)
// down, (readers − understood) down, then tree order; rows equal in all
// four keep the server's order. The rows are those of `agg`, which must
// outlive the list.
[[nodiscard]] std::vector<const models::SpectrumNodeReviewAggRow*> sortedReviewRows(
    const models::Spectrum& spectrum, const models::SpectrumNodeReviewAgg& agg);

// One reader's review status of a problem node; the order is the order of
// sorting and counting.
enum class NodeReviewStatus { forgettingRisk, dueForReview, noReviewStatus, inReviewCycle };
inline constexpr int kNodeReviewStatusCount = 4;
[[nodiscard]] QString nodeReviewStatusLabel(NodeReviewStatus status);

struct NodeReviewState {
    NodeReviewStatus status = NodeReviewStatus::noReviewStatus;
    bool understood = false;
    friend bool operator==(const NodeReviewState&, const NodeReviewState&) = default;
};
[[nodiscard]] NodeReviewState reviewStateOf(const models::LearningStatus* status, const QDateTime& reference);

struct NodeReviewEntry {
    NodePtr node;
    models::Ptr<models::LearningStatus> status;  // may be null
    NodeReviewState state;
};
// Every problem node of `nodes` (in their order) with its status (the last
// of several wins), sorted by status, then by display title.
[[nodiscard]] std::vector<NodeReviewEntry> reviewEntries(const std::vector<NodePtr>& nodes,
                                                         const std::vector<models::Ptr<models::LearningStatus>>& statuses,
                                                         const QDateTime& reference);
// The entries per status, in the status order.
[[nodiscard]] std::array<std::int64_t, kNodeReviewStatusCount> countByStatus(const std::vector<NodeReviewEntry>& entries);

// The route of one reader's detail, with the trimmed name and spectrum name
// as query values when not empty.
[[nodiscard]] QString readerDetailRoute(std::int64_t spectrumProductId, std::int64_t learningSpectrumId,
                                        const QString& displayName, const QString& spectrumName);

// Where the read-only preview of a spectrum starts: the first problem node
// of the root order, else the first problem node, else the first root, else
// the first node.
[[nodiscard]] NodePtr previewStartNode(const models::Spectrum& spectrum);

}  // namespace commerce::analytics
