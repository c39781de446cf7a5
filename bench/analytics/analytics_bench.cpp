// The author's drill-downs, each figure against its baseline in the same run:
//   merging the readers' pages grows linearly: the 100th page of 50 readers
//   onto the 99 before (5,000 readers) takes at most 11 × the 10th onto the
//   9 before (500 readers); each reply repeats a few readers of the page
//   before, as a server paging over a changing list does;
//   the mastery sort (tree order once, then the sort) of 50,000 rows takes
//   at most 13 × that of 5,000 rows, each over a spectrum of as many
//   problem nodes; measured both with the inputs warm in the cache, as a
//   repeated sort finds them, and cold, as the panel's one sort after a
//   load finds them (a warm 5,000-row input sits in the second-level
//   cache and a 50,000-row one does not, which alone grows its reads
//   about 25-fold), and cold with the two sizes sorted in turn;
//   the review-coloured mind map of the 5,000-node spectrum (its index, the
//   states of the reader's statuses, the map built and laid out) within
//   1.5 × the mind map view's build of the same index with plain cards.
#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/drill_down_providers.h"
#include "commerce/analytics/views/review_status_views.h"
#include "platform/state/container.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/records_fwd.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "support/records/edit_spectrum_builder.h"

#include <QApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

namespace models = protocol::models;
namespace analytics = commerce::analytics;
using protocol::Uuid;

constexpr int kPageSize = 50;
constexpr int kRepeatedPerPage = 5;

models::Ptr<models::SpectrumStudentSummary> reader(std::int64_t n) {
    return models::SpectrumStudentSummary::create(
        {.viewerId = Uuid::parse(QStringLiteral("aaaaaaaa-0000-4000-8000-%1").arg(n, 12, 10, QChar(u'0'))),
         .learningSpectrumId = 20000 + n,
         .displayName = QStringLiteral("读者 %1").arg(n),
         .visits7d = n % 9,
         .drillDowns7d = n % 4,
         .masteredNodeCount = n % 30,
         .inReviewCycleNodeCount = n % 20,
         .totalProblemNodeCount = 40,
         .dueNodeCount = n % 3,
         .overdueNodeCount = n % 2,
         .isAnomalousLearning = false});
}

// The readers of `pages` − 1 pages, and the next page's reply, which
// starts with the last readers of the page before.
struct MergeInput {
    analytics::SpectrumStudentsPageState shown;
    models::Ptr<models::SpectrumStudentsOverview> reply;

    explicit MergeInput(int pages) {
        const std::int64_t before = std::int64_t(pages - 1) * kPageSize;
        for (std::int64_t n = 0; n < before; ++n) shown.students.push_back(reader(n));
        std::vector<models::Ptr<models::SpectrumStudentSummary>> page;
        for (std::int64_t n = before - kRepeatedPerPage; n < before + kPageSize - kRepeatedPerPage; ++n)
            page.push_back(reader(n));
        shown.totalAuthorizedStudents = before + kPageSize;
        shown.hasMore = true;
        shown.nextCursor = QStringLiteral("c%1").arg(pages - 1);
        reply = models::SpectrumStudentsOverview::create({.students = std::move(page),
                                                          .totalAuthorizedStudents = before + 2 * kPageSize,
                                                          .hasMore = true,
                                                          .nextCursor = QStringLiteral("c%1").arg(pages)});
    }
};

void MergeReaderPage(benchmark::State& state) {
    const MergeInput input(int(state.range(0)));
    std::size_t readers = 0;
    for (auto _ : state) {
        auto merged = analytics::mergeSpectrumStudentsPage(input.shown, *input.reply);
        readers = merged.students.size();
        benchmark::DoNotOptimize(merged);
    }
    state.counters["readers"] = double(readers);
}

// A spectrum of `problems` problem nodes under directories of 20, and the
// review figures of every problem node in shuffled order, with keys that
// often tie so that the later keys and the tree order decide.
struct SortInput {
    models::Ptr<models::Spectrum> spectrum;
    models::Ptr<models::SpectrumNodeReviewAgg> agg;

    explicit SortInput(int problems) {
        std::mt19937 random(20260501);
        // The nodes in a shuffled list order, each made in that order, as
        // the decoder of the server's answer makes them.
        struct Shape {
            Uuid id;
            std::vector<Uuid> children;
            QString title;
            models::ServerNodeKind kind;
        };
        std::vector<Shape> shapes;
        std::vector<Uuid> roots;
        std::vector<Uuid> problemIds;
        for (int start = 0; start < problems; start += 20) {
            std::vector<Uuid> children;
            for (int i = start; i < std::min(problems, start + 20); ++i) {
                const auto id = Uuid::v4();
                children.push_back(id);
                problemIds.push_back(id);
                shapes.push_back({id, {}, QStringLiteral("题型 %1").arg(i), models::ServerNodeKind::problem});
            }
            const auto directory = Uuid::v4();
            roots.push_back(directory);
            shapes.push_back({directory, std::move(children), QStringLiteral("章节 %1").arg(start / 20),
                              models::ServerNodeKind::directory});
        }
        std::shuffle(shapes.begin(), shapes.end(), random);
        std::vector<models::Ptr<models::ServerNode>> nodes;
        nodes.reserve(shapes.size());
        for (auto& shape : shapes)
            nodes.push_back(models::ServerNode::create({.id = shape.id,
                                                        .childrenIds = std::move(shape.children),
                                                        .title = shape.title,
                                                        .kind = shape.kind,
                                                        .problems = std::vector<models::Ptr<models::Problem>>()}));
        spectrum = models::Spectrum::create({.id = 1001,
                                             .spectrumName = QStringLiteral("综合题谱"),
                                             .description = QString(),
                                             .nodes = std::move(nodes),
                                             .rootNodeOrder = std::move(roots)});
        std::shuffle(problemIds.begin(), problemIds.end(), random);
        std::vector<models::Ptr<models::SpectrumNodeReviewAggRow>> rows;
        rows.reserve(problemIds.size());
        std::uniform_int_distribution<std::int64_t> small(0, 6);
        for (const auto& id : problemIds) {
            const auto comprehended = 20 + small(random);
            rows.push_back(models::SpectrumNodeReviewAggRow::create({.nodeId = id,
                                                                     .inCycleCount = comprehended - small(random),
                                                                     .comprehendedCount = comprehended,
                                                                     .reachedCount = 40,
                                                                     .dueCount = small(random),
                                                                     .overdueCount = small(random) / 3}));
        }
        const auto now = protocol::Timestamp::now();
        agg = models::SpectrumNodeReviewAgg::create({.asOf = now,
                                                     .calculatedAt = now,
                                                     .readerCount = 52,
                                                     .problemNodeCount = problems,
                                                     .nodes = std::move(rows)});
    }
};

void MasterySort(benchmark::State& state) {
    const SortInput input(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(analytics::sortedReviewRows(*input.spectrum, *input.agg));
    state.counters["rows"] = double(input.agg->nodes().size());
}

// A buffer larger than the last-level cache, walked between two sorts so
// that each starts with none of its input cached.
void evictCaches() {
    static std::vector<std::uint64_t> buffer(std::size_t(96) << 17);  // 96 MiB
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 8) sum += ++buffer[i];
    benchmark::DoNotOptimize(sum);
}

void MasterySortFromColdCaches(benchmark::State& state) {
    const SortInput input(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(analytics::sortedReviewRows(*input.spectrum, *input.agg));
    }
    state.counters["rows"] = double(input.agg->nodes().size());
}

// The growth itself, from cold caches: 5,000 and 50,000 rows sorted in
// turn, so that a change in the machine's load while it runs meets both
// sizes alike instead of one of two separate runs. "growth" is the
// 50,000-row total over the 5,000-row total.
void MasterySortGrowthFromColdCaches(benchmark::State& state) {
    const SortInput small(5000);
    const SortInput large(50000);
    using Clock = std::chrono::steady_clock;
    Clock::duration smallTotal{}, largeTotal{};
    const auto timed = [](const SortInput& input) {
        evictCaches();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(analytics::sortedReviewRows(*input.spectrum, *input.agg));
        return Clock::now() - start;
    };
    for (auto _ : state) {
        smallTotal += timed(small);
        largeTotal += timed(large);
    }
    state.counters["growth"] = double(largeTotal.count()) / double(smallTotal.count());
    state.counters["small_ms"] = std::chrono::duration<double, std::milli>(smallTotal).count() / double(state.iterations());
    state.counters["large_ms"] = std::chrono::duration<double, std::milli>(largeTotal).count() / double(state.iterations());
}

// What the sort cannot do without: one pass reading every node's id, kind
// and children and every row's figures. Its own growth from 5,000 to
// 50,000 rows shows how much of the sort's comes from the records no
// longer fitting in the cache.
void ReadSortInputs(benchmark::State& state) {
    const SortInput input(int(state.range(0)));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& node : input.spectrum->nodes()) {
            sum += node->id().bytes()[0] + std::uint64_t(node->kind());
            for (const auto& child : node->childrenIds()) sum += child.bytes()[0];
        }
        for (const auto& row : input.agg->nodes())
            sum += row->nodeId().bytes()[0] + std::uint64_t(row->overdueCount() + row->inCycleCount() +
                                                            row->comprehendedCount());
        benchmark::DoNotOptimize(sum);
    }
}

// The 5,000-node spectrum of the stand-in, and a reader's statuses over
// its problem nodes in all four review states.
struct MapInput {
    models::Ptr<models::Spectrum> spectrum;
    std::vector<models::Ptr<models::LearningStatus>> statuses;
    QDateTime reference = QDateTime::currentDateTimeUtc();

    MapInput() : spectrum(testing_support::buildEditSpectrum()->spectrum()) {
        int n = 0;
        for (const auto& node : spectrum->nodes()) {
            if (node->kind() != models::ServerNodeKind::problem || n++ % 5 == 4) continue;
            const int kind = n % 4;
            std::optional<protocol::Timestamp> next;
            if (kind == 1) next = protocol::Timestamp::fromDateTime(reference.addDays(3));
            if (kind == 2) next = protocol::Timestamp::fromDateTime(reference.addSecs(-3600));
            if (kind == 3) next = protocol::Timestamp::fromDateTime(reference.addDays(-4));
            statuses.push_back(models::LearningStatus::create({.authUserId = Uuid::v4(),
                                                               .nodeId = node->id(),
                                                               .learningSpectrumId = 1,
                                                               .dfsComprehended = kind != 0,
                                                               .bfsChallenged = false,
                                                               .factor = 1.0,
                                                               .nextReviewTime = next}));
        }
    }
};

MapInput& mapInput() {
    static MapInput input;
    return input;
}

// Builds `make()` in a themed window of the drill-down's size.
template <class Make>
void inWindow(Make make) {
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    window.resize(1200, 800);
    window.setChild(make());
    benchmark::DoNotOptimize(window.child()->sizeHint());
}

void PlainMindmapView(benchmark::State& state) {
    auto& input = mapInput();
    platform::state::Container container;
    const auto index = std::make_shared<const editor::MindMapIndex>(editor::MindMapIndex::build({.spectrum = input.spectrum}));
    for (auto _ : state)
        inWindow([&] {
            auto* view = new mindmap::canvas::MindmapView(&container);
            mindmap::canvas::MindmapViewConfig config;
            config.index = index;
            config.type = mindmap::canvas::MindmapType::preview;
            config.nodeBuilder = [](QWidget*, const editor::NodePtr& node, const editor::NodePtr&) {
                mindmap::cards::MindmapNodeCard card;
                card.node = node;
                card.onTap = [](const editor::NodePtr&) {};
                return card;
            };
            view->setConfig(std::move(config));
            return view;
        });
}

void ReviewStatusMindmap(benchmark::State& state) {
    auto& input = mapInput();
    platform::state::Container container;
    for (auto _ : state)
        inWindow([&] {
            return new analytics::views::ReviewStatusMindmap(&container, input.spectrum, input.statuses, input.reference,
                                                             [](const analytics::NodePtr&) {});
        });
    state.counters["statuses"] = double(input.statuses.size());
}

BENCHMARK(MergeReaderPage)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(MasterySort)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MasterySortFromColdCaches)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MasterySortGrowthFromColdCaches)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(ReadSortInputs)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainMindmapView)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReviewStatusMindmap)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
