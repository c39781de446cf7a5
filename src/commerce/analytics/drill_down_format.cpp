#include "commerce/analytics/drill_down_format.h"

#include "learning/presentation/presentation_keys.h"
#include "platform/router/query_values.h"

#include <algorithm>
#include <cstring>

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

namespace {

// The spectrum's node ids to their first place in its node list, in one
// flat open-addressed table: a lookup is a probe or two in one array,
// where a node-based map walks separately allocated entries, which for
// tens of thousands of nodes means a cache miss per lookup.
class NodePlaces {
public:
    explicit NodePlaces(const std::vector<NodePtr>& nodes) {
        std::size_t capacity = 16;
        while (capacity < 2 * nodes.size()) capacity *= 2;
        mask_ = capacity - 1;
        slots_.assign(capacity, Slot{});
        firstPlaces_.reserve(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Slot& slot = slots_[probe(nodes[i]->id())];
            if (slot.place < 0) slot = {nodes[i]->id(), std::int32_t(i)};
            firstPlaces_.push_back(slot.place);
        }
    }
    // The first place of `id` in the node list, or −1.
    [[nodiscard]] std::int32_t find(const Uuid& id) const { return slots_[probe(id)].place; }
    // The first place of the id of the node at `place`.
    [[nodiscard]] std::int32_t firstPlaceOf(std::size_t place) const { return firstPlaces_[place]; }

private:
    struct Slot {
        Uuid id;
        std::int32_t place = -1;
    };
    // Both halves of the id mixed by multiplication: two steps where a
    // byte-wise hash takes sixteen.
    [[nodiscard]] static std::size_t hashOf(const Uuid& id) {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::memcpy(&high, id.bytes().data(), 8);
        std::memcpy(&low, id.bytes().data() + 8, 8);
        std::uint64_t h = (high ^ (low * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
        return std::size_t(h ^ (h >> 31));
    }
    // The slot holding `id`, or the empty one where it would go.
    [[nodiscard]] std::size_t probe(const Uuid& id) const {
        std::size_t at = hashOf(id) & mask_;
        while (slots_[at].place >= 0 && !(slots_[at].id == id)) at = (at + 1) & mask_;
        return at;
    }

    std::vector<Slot> slots_;
    std::vector<std::int32_t> firstPlaces_;
    std::size_t mask_ = 0;
};

// The tree position of each node by its first place (−1 for none): the
// walk of problemTreeOrder over places instead of ids. What the walk reads
// of each node (its kind, its children's places) is first copied in node
// order into flat arrays, so that the walk, which meets the nodes in tree
// order, reads those arrays rather than each node's own record.
std::vector<std::int64_t> problemTreePositions(const models::Spectrum& spectrum, const NodePlaces& places) {
    const auto& nodes = spectrum.nodes();
    const std::size_t count = nodes.size();
    std::vector<char> isProblem(count);
    std::vector<std::uint32_t> firstChild(count + 1);
    std::vector<std::int32_t> children;
    children.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& node = *nodes[i];
        isProblem[i] = node.kind() == models::ServerNodeKind::problem;
        firstChild[i] = std::uint32_t(children.size());
        for (const auto& child : node.childrenIds())
            if (const auto at = places.find(child); at >= 0) children.push_back(at);
    }
    firstChild[count] = std::uint32_t(children.size());

    std::vector<std::int64_t> position(count, -1);
    std::vector<char> visited(count, 0);
    std::int64_t next = 0;
    std::vector<std::int32_t> stack;
    for (const auto& root : spectrum.rootNodeOrder()) {
        if (const auto place = places.find(root); place >= 0) stack.push_back(place);
        while (!stack.empty()) {
            const std::int32_t place = stack.back();
            stack.pop_back();
            if (visited[place]) continue;
            visited[place] = 1;
            if (isProblem[place]) position[place] = next++;
            // Children pushed in reverse, so the first is walked first.
            for (auto at = firstChild[place + 1]; at > firstChild[place]; --at)
                if (!visited[children[at - 1]]) stack.push_back(children[at - 1]);
        }
    }
    // The problem nodes the walk did not reach, in node order; an id met
    // again counts once, whichever of its nodes is a problem node.
    for (std::size_t i = 0; i < count; ++i)
        if (isProblem[i])
            if (const auto place = places.firstPlaceOf(i); position[place] < 0) position[place] = next++;
    return position;
}

}  // namespace

std::unordered_map<Uuid, std::int64_t> problemTreeOrder(const models::Spectrum& spectrum) {
    const NodePlaces places(spectrum.nodes());
    const auto positions = problemTreePositions(spectrum, places);
    std::unordered_map<Uuid, std::int64_t> order;
    order.reserve(spectrum.nodes().size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i] >= 0) order.emplace(spectrum.nodes()[i]->id(), positions[i]);
    return order;
}

std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> sortedReviewRows(const models::Spectrum& spectrum,
                                                                             const models::SpectrumNodeReviewAgg& agg) {
    // The tree order once, then one lookup per row.
    const NodePlaces places(spectrum.nodes());
    const auto positions = problemTreePositions(spectrum, places);
    const std::int64_t readers = agg.readerCount();
    struct Keyed {
        std::int64_t overdue, gap, notUnderstood, position;
        std::uint32_t row;
    };
    const auto& rows = agg.nodes();
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = *rows[i];
        const auto place = places.find(row.nodeId());
        keyed.push_back({row.overdueCount(), row.comprehendedCount() - row.inCycleCount(),
                         readers - row.comprehendedCount(),
                         place < 0 || positions[place] < 0 ? kUnplacedTreePosition : positions[place],
                         std::uint32_t(i)});
    }
    // The row's index last makes every key distinct: the in-place sort
    // then gives the order a stable sort would, without its buffer.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.overdue != b.overdue) return a.overdue > b.overdue;
        if (a.gap != b.gap) return a.gap > b.gap;
        if (a.notUnderstood != b.notUnderstood) return a.notUnderstood > b.notUnderstood;
        if (a.position != b.position) return a.position < b.position;
        return a.row < b.row;
    });
    std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed) sorted.push_back(rows[entry.row]);
    return sorted;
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
