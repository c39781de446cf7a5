#include "commerce/analytics/drill_down_format.h"

#include "learning/presentation/presentation_keys.h"
#include "platform/router/query_values.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <limits>
#include <optional>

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
// where a node-based map walks separately allocated entries. For tens of
// thousands of nodes the table outgrows the core's cache, so each lookup
// still misses once: the callers ask for the slots some ids ahead, so that
// those misses overlap instead of queueing.
class NodePlaces {
public:
    explicit NodePlaces(std::size_t nodes) {
        std::size_t capacity = 16;
        while (capacity < 2 * nodes) capacity *= 2;
        mask_ = capacity - 1;
        slots_.assign(capacity, Slot{});
    }
    // Enters `id` at `place` unless it is there already; its first place.
    std::int32_t insert(const Uuid& id, std::int32_t place) {
        Slot& slot = slots_[probe(id)];
        if (slot.place < 0) slot = {id, place};
        return slot.place;
    }
    // The first place of `id` in the node list, or −1.
    [[nodiscard]] std::int32_t find(const Uuid& id) const { return slots_[probe(id)].place; }
    // The first place of each of the ids, or −1.
    [[nodiscard]] std::vector<std::int32_t> findEach(const std::vector<Uuid>& ids) const {
        std::vector<std::int32_t> places(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i + kAhead < ids.size()) prefetchSlotOf(ids[i + kAhead]);
            places[i] = find(ids[i]);
        }
        return places;
    }
    void prefetchSlotOf(const Uuid& id) const { __builtin_prefetch(&slots_[homeOf(id)]); }

    // How many ids ahead a slot is asked for: about as many misses as a
    // core keeps in flight.
    static constexpr std::size_t kAhead = 12;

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
    // The first slot asked for `id`.
    [[nodiscard]] std::size_t homeOf(const Uuid& id) const { return hashOf(id) & mask_; }
    // The slot holding `id`, or the empty one where it would go.
    [[nodiscard]] std::size_t probe(const Uuid& id) const {
        std::size_t at = homeOf(id);
        while (slots_[at].place >= 0 && !(slots_[at].id == id)) at = (at + 1) & mask_;
        return at;
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

// Asks for the lines of a record's first `bytes`, which hold what the sort
// reads of it.
template <std::size_t bytes, class Record>
void prefetchRecord(const Record* record) {
    const char* const start = reinterpret_cast<const char*>(record);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(start + at);
    __builtin_prefetch(start + bytes - 1);
}

// The tree position of each node by its first place: a problem node's
// position from 0, or one of the two marks below.
constexpr std::int32_t kNotWalked = -1;
constexpr std::int32_t kNoPosition = -2;

struct TreePositions {
    NodePlaces places;
    std::vector<std::int32_t> position;
    // The number of positions given: every position is below it.
    std::int32_t count = 0;
};

// The walk of problemTreeOrder over places instead of ids. The node records
// (which for a large spectrum no longer fit in the cache) are read once, in
// node order, into the id table and flat arrays of what the walk needs
// (each node's kind, its children); the walk, which meets the nodes in tree
// order, reads only those arrays.
TreePositions problemTreePositions(const models::Spectrum& spectrum) {
    const auto& nodes = spectrum.nodes();
    const std::size_t count = nodes.size();
    TreePositions tree{NodePlaces(count), std::vector<std::int32_t>(count, kNotWalked)};
    auto& places = tree.places;
    std::vector<std::int32_t> firstPlace(count);
    std::vector<char> isProblem(count);
    // The children of node i are childIds[firstChild[i] .. firstChild[i + 1]).
    std::vector<std::uint32_t> firstChild(count + 1);
    std::vector<Uuid> childIds;
    childIds.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each node's record and children are asked for well ahead, then
        // its slot, once the record has come.
        if (i + 2 * NodePlaces::kAhead < count) prefetchRecord<128>(nodes[i + 2 * NodePlaces::kAhead].get());
        if (i + NodePlaces::kAhead < count) {
            const auto& ahead = *nodes[i + NodePlaces::kAhead];
            places.prefetchSlotOf(ahead.id());
            if (!ahead.childrenIds().empty()) __builtin_prefetch(ahead.childrenIds().data());
        }
        const auto& node = *nodes[i];
        firstPlace[i] = places.insert(node.id(), std::int32_t(i));
        isProblem[i] = node.kind() == models::ServerNodeKind::problem;
        firstChild[i] = std::uint32_t(childIds.size());
        for (const auto& child : node.childrenIds()) childIds.push_back(child);
    }
    firstChild[count] = std::uint32_t(childIds.size());
    // The children's places; −1 for an id that names no node.
    const auto children = places.findEach(childIds);

    auto& position = tree.position;
    std::int32_t next = 0;
    std::vector<std::int32_t> stack;
    for (const auto& root : spectrum.rootNodeOrder()) {
        if (const auto place = places.find(root); place >= 0) stack.push_back(place);
        while (!stack.empty()) {
            const std::int32_t place = stack.back();
            stack.pop_back();
            if (position[place] != kNotWalked) continue;
            position[place] = isProblem[place] ? next++ : kNoPosition;
            // Children pushed in reverse, so the first is walked first.
            for (auto at = firstChild[place + 1]; at > firstChild[place]; --at)
                if (const auto child = children[at - 1]; child >= 0 && position[child] == kNotWalked)
                    stack.push_back(child);
        }
    }
    // The problem nodes the walk did not reach, in node order; an id met
    // again counts once, whichever of its nodes is a problem node.
    for (std::size_t i = 0; i < count; ++i)
        if (isProblem[i])
            if (const auto place = firstPlace[i]; position[place] < 0) position[place] = next++;
    tree.count = next;
    return tree;
}

}  // namespace

std::unordered_map<Uuid, std::int64_t> problemTreeOrder(const models::Spectrum& spectrum) {
    const auto tree = problemTreePositions(spectrum);
    std::unordered_map<Uuid, std::int64_t> order;
    order.reserve(spectrum.nodes().size());
    for (std::size_t i = 0; i < tree.position.size(); ++i)
        if (tree.position[i] >= 0) order.emplace(spectrum.nodes()[i]->id(), tree.position[i]);
    return order;
}

namespace {

// One row's sort keys, the first three sorted down, the tree position up,
// and the row's index last, which makes every key distinct: any sort of
// them then gives the order a stable sort would. A row without a place in
// the tree takes the position after all others.
struct SortKeys {
    std::int64_t overdue, gap, notUnderstood;
    std::int32_t position;
    std::uint32_t row;
};
constexpr bool kDescending[4] = {true, true, true, false};

// The lowest and highest value of each of the four keys.
struct KeySpans {
    std::int64_t low[4], high[4];
    KeySpans() {
        for (int k = 0; k < 4; ++k) {
            low[k] = std::numeric_limits<std::int64_t>::max();
            high[k] = std::numeric_limits<std::int64_t>::min();
        }
    }
    void add(const SortKeys& keys) {
        const std::int64_t values[4] = {keys.overdue, keys.gap, keys.notUnderstood, keys.position};
        for (int k = 0; k < 4; ++k) {
            low[k] = std::min(low[k], values[k]);
            high[k] = std::max(high[k], values[k]);
        }
    }
};

// The number of bits that hold every value from 0 to `span`.
int bitsFor(std::uint64_t span) {
    int bits = 0;
    while (bits < 64 && (span >> bits) != 0) ++bits;
    return bits;
}

// The keys packed into one unsigned word, most significant first, above
// the row's index, when their spans fit in 64 bits together; the figures
// the server sends are small, so they nearly always do.
struct PackedKeys {
    std::vector<std::uint64_t> words;
    // The low bits holding the row's index.
    int rowBits = 0;
};
std::optional<PackedKeys> packedKeys(const std::vector<SortKeys>& keyed, const KeySpans& spans) {
    int widths[4];
    int total = 0;
    for (int k = 0; k < 4; ++k) {
        // The span as an unsigned difference: exact even across the whole
        // range of 64-bit values.
        widths[k] = keyed.empty() ? 0 : bitsFor(std::uint64_t(spans.high[k]) - std::uint64_t(spans.low[k]));
        total += widths[k];
    }
    PackedKeys packed;
    packed.rowBits = keyed.empty() ? 0 : bitsFor(keyed.size() - 1);
    total += packed.rowBits;
    if (total > 64) return std::nullopt;
    packed.words.reserve(keyed.size());
    for (const auto& keys : keyed) {
        const std::int64_t values[4] = {keys.overdue, keys.gap, keys.notUnderstood, keys.position};
        std::uint64_t word = 0;
        for (int k = 0; k < 4; ++k) {
            if (widths[k] == 0) continue;
            const std::uint64_t field = kDescending[k] ? std::uint64_t(spans.high[k]) - std::uint64_t(values[k])
                                                       : std::uint64_t(values[k]) - std::uint64_t(spans.low[k]);
            word = widths[k] == 64 ? field : (word << widths[k]) | field;
        }
        packed.words.push_back(packed.rowBits == 0 ? word : (word << packed.rowBits) | keys.row);
    }
    return packed;
}

// Sorts the words by their bits from `fromBit` up, a digit of at most 12
// bits at a time from the lowest: linear in the number of words, where a
// comparison sort grows with its logarithm too. The sort is stable, so the
// bits below `fromBit`, which rise with the words' order, need no pass.
// Every digit is counted in one read of the words, and the digits are as
// few as the bits allow.
void radixSort(std::vector<std::uint64_t>& words, int fromBit) {
    std::uint64_t used = 0;
    for (const auto word : words) used |= word;
    const int keyBits = bitsFor(used) - fromBit;
    if (keyBits <= 0 || words.size() < 2) return;
    constexpr int kMaxDigitBits = 12;
    const int passes = (keyBits + kMaxDigitBits - 1) / kMaxDigitBits;
    const int digitBits = (keyBits + passes - 1) / passes;
    const std::size_t buckets = std::size_t(1) << digitBits;
    const std::uint64_t digitMask = buckets - 1;
    std::vector<std::uint32_t> counts(std::size_t(passes) * buckets, 0);
    for (const auto word : words)
        for (int pass = 0; pass < passes; ++pass)
            ++counts[std::size_t(pass) * buckets + ((word >> (fromBit + pass * digitBits)) & digitMask)];
    std::vector<std::uint64_t> spare(words.size());
    for (int pass = 0; pass < passes; ++pass) {
        std::uint32_t* const count = counts.data() + std::size_t(pass) * buckets;
        // A digit that is the same in every word moves nothing.
        if (std::find(count, count + buckets, std::uint32_t(words.size())) != count + buckets) continue;
        std::uint32_t sum = 0;
        for (std::size_t b = 0; b < buckets; ++b) sum += std::exchange(count[b], sum);
        const int shift = fromBit + pass * digitBits;
        for (const auto word : words) spare[count[(word >> shift) & digitMask]++] = word;
        words.swap(spare);
    }
}

}  // namespace

std::vector<const models::SpectrumNodeReviewAggRow*> sortedReviewRows(const models::Spectrum& spectrum,
                                                                       const models::SpectrumNodeReviewAgg& agg) {
    // The tree order once, then one lookup per row.
    const auto tree = problemTreePositions(spectrum);
    const std::int64_t readers = agg.readerCount();
    const auto& rows = agg.nodes();
    // One pass over the rows' records for their figures and places.
    std::vector<SortKeys> keyed;
    keyed.reserve(rows.size());
    KeySpans spans;
    // The rows themselves, gathered from this flat list in sorted order.
    std::vector<const models::SpectrumNodeReviewAggRow*> rowAt;
    rowAt.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 2 * NodePlaces::kAhead < rows.size()) prefetchRecord<64>(rows[i + 2 * NodePlaces::kAhead].get());
        if (i + NodePlaces::kAhead < rows.size()) tree.places.prefetchSlotOf(rows[i + NodePlaces::kAhead]->nodeId());
        const auto& row = *rows[i];
        rowAt.push_back(&row);
        const auto place = tree.places.find(row.nodeId());
        const std::int32_t position = place >= 0 && tree.position[place] >= 0 ? tree.position[place] : tree.count;
        // The differences wrap rather than overflow on absurd figures.
        keyed.push_back({row.overdueCount(),
                         std::int64_t(std::uint64_t(row.comprehendedCount()) - std::uint64_t(row.inCycleCount())),
                         std::int64_t(std::uint64_t(readers) - std::uint64_t(row.comprehendedCount())), position,
                         std::uint32_t(i)});
        spans.add(keyed.back());
    }
    std::vector<const models::SpectrumNodeReviewAggRow*> sorted;
    sorted.reserve(keyed.size());
    if (auto packed = packedKeys(keyed, spans)) {
        radixSort(packed->words, packed->rowBits);
        const std::uint64_t rowMask = (std::uint64_t(1) << packed->rowBits) - 1;
        for (const auto word : packed->words) sorted.push_back(rowAt[word & rowMask]);
        return sorted;
    }
    std::sort(keyed.begin(), keyed.end(), [](const SortKeys& a, const SortKeys& b) {
        if (a.overdue != b.overdue) return a.overdue > b.overdue;
        if (a.gap != b.gap) return a.gap > b.gap;
        if (a.notUnderstood != b.notUnderstood) return a.notUnderstood > b.notUnderstood;
        if (a.position != b.position) return a.position < b.position;
        return a.row < b.row;
    });
    for (const auto& entry : keyed) sorted.push_back(rowAt[entry.row]);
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
