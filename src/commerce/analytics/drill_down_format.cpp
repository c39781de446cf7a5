#include "commerce/analytics/drill_down_format.h"

#include "learning/presentation/presentation_keys.h"
#include "platform/router/query_values.h"

#include <algorithm>
#include <unordered_set>

namespace commerce::analytics {

using protocol::Uuid;

namespace {

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

QString formatRatioPercent(std::int64_t part, std::int64_t whole) {
    if (whole < 1) return QStringLiteral("—");
    // Tenths of a percent, ties up: floor((part × 1000 × 2 + whole) / (2 × whole)).
    const std::int64_t tenths = floorDiv(part * 2000 + whole, 2 * whole);
    const std::int64_t units = floorDiv(tenths, 10);
    const std::int64_t decimal = tenths - units * 10;
    if (decimal == 0) return QString::number(units) + u'%';
    return QStringLiteral("%1.%2%").arg(units).arg(decimal);
}

QString formatLastActive(const std::optional<protocol::Timestamp>& moment) {
    if (!moment) return QStringLiteral("未活跃");
    return moment->toDateTime().toLocalTime().toString(QStringLiteral("M/d HH:mm"));
}

ReviewAggregateSummary summarizeReviewAgg(const models::SpectrumNodeReviewAgg& agg) {
    ReviewAggregateSummary summary{.readers = agg.readerCount(), .problemNodes = agg.problemNodeCount()};
    for (const auto& row : agg.nodes()) {
        summary.inCycle += row->inCycleCount();
        summary.comprehended += row->comprehendedCount();
        summary.reached += row->reachedCount();
        summary.due += row->dueCount();
        summary.overdue += row->overdueCount();
    }
    return summary;
}

std::unordered_map<Uuid, std::int64_t> problemTreeOrder(const models::Spectrum& spectrum) {
    std::unordered_map<Uuid, const models::ServerNode*> byId;
    byId.reserve(spectrum.nodes().size());
    for (const auto& node : spectrum.nodes()) byId.emplace(node->id(), node.get());
    std::unordered_map<Uuid, std::int64_t> order;
    order.reserve(spectrum.nodes().size());
    std::unordered_set<Uuid> visited;
    visited.reserve(spectrum.nodes().size());
    std::int64_t next = 0;
    std::vector<Uuid> stack;
    for (const auto& root : spectrum.rootNodeOrder()) {
        stack.push_back(root);
        while (!stack.empty()) {
            const Uuid id = stack.back();
            stack.pop_back();
            const auto found = byId.find(id);
            if (found == byId.end() || !visited.insert(id).second) continue;
            if (found->second->kind() == models::ServerNodeKind::problem) order.emplace(id, next++);
            // Children pushed in reverse, so the first is walked first.
            const auto& children = found->second->childrenIds();
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                if (!visited.contains(*child)) stack.push_back(*child);
        }
    }
    for (const auto& node : spectrum.nodes())
        if (node->kind() == models::ServerNodeKind::problem && !order.contains(node->id())) order.emplace(node->id(), next++);
    return order;
}

std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> sortedReviewRows(const models::Spectrum& spectrum,
                                                                             const models::SpectrumNodeReviewAgg& agg) {
    const auto order = problemTreeOrder(spectrum);
    const std::int64_t readers = agg.readerCount();
    struct Keyed {
        std::int64_t overdue, gap, notUnderstood, position;
        models::Ptr<models::SpectrumNodeReviewAggRow> row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(agg.nodes().size());
    for (const auto& row : agg.nodes()) {
        const auto place = order.find(row->nodeId());
        keyed.push_back({row->overdueCount(), row->comprehendedCount() - row->inCycleCount(),
                         readers - row->comprehendedCount(), place == order.end() ? kUnplacedTreePosition : place->second,
                         row});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.overdue != b.overdue) return a.overdue > b.overdue;
        if (a.gap != b.gap) return a.gap > b.gap;
        if (a.notUnderstood != b.notUnderstood) return a.notUnderstood > b.notUnderstood;
        return a.position < b.position;
    });
    std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> rows;
    rows.reserve(keyed.size());
    for (auto& entry : keyed) rows.push_back(std::move(entry.row));
    return rows;
}

QString nodeReviewStatusLabel(NodeReviewStatus status) {
    switch (status) {
    case NodeReviewStatus::forgettingRisk: return QStringLiteral("遗忘风险");
    case NodeReviewStatus::dueForReview: return QStringLiteral("待复习");
    case NodeReviewStatus::noReviewStatus: return QStringLiteral("尚无复习状态");
    case NodeReviewStatus::inReviewCycle: return QStringLiteral("复习周期内");
    }
    return {};
}

NodeReviewState reviewStateOf(const models::LearningStatus* status, const QDateTime& reference) {
    if (!status || !status->dfsComprehended()) return {NodeReviewStatus::noReviewStatus, false};
    const auto& next = status->nextReviewTime();
    const std::int64_t t = reference.toMSecsSinceEpoch();
    if (!next || next->millisecondsSinceEpoch() > t) return {NodeReviewStatus::inReviewCycle, true};
    if (next->millisecondsSinceEpoch() < t - 24LL * 60 * 60 * 1000) return {NodeReviewStatus::forgettingRisk, true};
    return {NodeReviewStatus::dueForReview, true};
}

std::vector<NodeReviewEntry> reviewEntries(const std::vector<NodePtr>& nodes,
                                           const std::vector<models::Ptr<models::LearningStatus>>& statuses,
                                           const QDateTime& reference) {
    std::unordered_map<Uuid, models::Ptr<models::LearningStatus>> byNode;
    byNode.reserve(statuses.size());
    for (const auto& status : statuses)
        if (status) byNode.insert_or_assign(status->nodeId(), status);
    struct Sorted {
        NodeReviewEntry entry;
        QString title;
    };
    std::vector<Sorted> sorted;
    for (const auto& node : nodes) {
        if (!node || node->kind() != models::ServerNodeKind::problem) continue;
        const auto found = byNode.find(node->id());
        auto status = found == byNode.end() ? nullptr : found->second;
        const auto state = reviewStateOf(status.get(), reference);
        sorted.push_back({{node, std::move(status), state}, learning::nodeDisplayTitle(node)});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.entry.state.status != b.entry.state.status) return a.entry.state.status < b.entry.state.status;
        return a.title < b.title;
    });
    std::vector<NodeReviewEntry> entries;
    entries.reserve(sorted.size());
    for (auto& item : sorted) entries.push_back(std::move(item.entry));
    return entries;
}

std::array<std::int64_t, kNodeReviewStatusCount> countByStatus(const std::vector<NodeReviewEntry>& entries) {
    std::array<std::int64_t, kNodeReviewStatusCount> counts{};
    for (const auto& entry : entries) ++counts[std::size_t(entry.state.status)];
    return counts;
}

QString readerDetailRoute(std::int64_t spectrumProductId, std::int64_t learningSpectrumId, const QString& displayName,
                          const QString& spectrumName) {
    const QString path = QStringLiteral("/data/author/%1/students/%2").arg(spectrumProductId).arg(learningSpectrumId);
    platform::router::QueryValues query;
    if (const auto name = displayName.trimmed(); !name.isEmpty()) query.set(QStringLiteral("displayName"), name);
    if (const auto name = spectrumName.trimmed(); !name.isEmpty()) query.set(QStringLiteral("spectrumName"), name);
    return platform::router::buildLocation(path, query);
}

NodePtr previewStartNode(const models::Spectrum& spectrum) {
    std::unordered_map<Uuid, NodePtr> byId;
    for (const auto& node : spectrum.nodes()) byId.emplace(node->id(), node);
    const auto isProblem = [](const NodePtr& node) { return node->kind() == models::ServerNodeKind::problem; };
    for (const auto& root : spectrum.rootNodeOrder())
        if (const auto found = byId.find(root); found != byId.end() && isProblem(found->second)) return found->second;
    for (const auto& node : spectrum.nodes())
        if (isProblem(node)) return node;
    for (const auto& root : spectrum.rootNodeOrder())
        if (const auto found = byId.find(root); found != byId.end()) return found->second;
    return spectrum.nodes().empty() ? nullptr : spectrum.nodes().front();
}

}  // namespace commerce::analytics
