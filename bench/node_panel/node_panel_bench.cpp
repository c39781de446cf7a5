// The node panel's pure work on the seeded spectra, each against its
// baseline in the same run:
//   collectTodoEntries over 5,000 nodes (a to-do in every fifth node's
//   stored text): at most 2 × parsing every stored text of the spectrum once;
//   validateNode over every node: 20,000 nodes in at most 4.6 × the time of
//   5,000 (also measured with the two sizes' passes in turn);
//   the node panel's three projections of a state after a one-node edit:
//   at most 2 × looking up every node of the spectrum by id.
#include "content/format/delta_readers.h"
#include "node_editor/panel/node_editor_panel_selection.h"
#include "node_editor/shell/todo_entries.h"
#include "node_editor/validation/node_validation.h"
#include "platform/json/json.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/state/initial_state.h"

#include "support/records/edit_spectrum_builder.h"
#include "common/sizes_in_turn.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

using editor::NodePtr;
using platform::json::Json;

// A stored text with one open to-do before its last line break.
QString withTodo(const QString& stored, int n) {
    Json doc = stored.trimmed().isEmpty() ? Json::object({{"ops", Json::array({Json::object({{"insert", "\n"}})})}})
                                          : platform::json::parse(stored.toStdString());
    Json& ops = doc.is_array() ? doc : doc["ops"];
    const Json payload = Json::object({{"id", QStringLiteral("70d00000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')).toStdString()},
                                       {"type_id", 0},
                                       {"content", "核对"},
                                       {"is_resolved", false},
                                       {"created_at", QStringLiteral("2026-03-%1T09:00:00").arg(1 + n % 28, 2, 10, QLatin1Char('0')).toStdString()}});
    const Json custom = Json::object({{"author_todo", platform::json::encode(payload)}});
    ops.insert(ops.empty() ? ops.end() : std::prev(ops.end()),
               Json::object({{"insert", Json::object({{"custom", platform::json::encode(custom)}})}}));
    return QString::fromStdString(platform::json::encode(doc));
}

struct Fixture {
    editor::EditMindmapState state;
    explicit Fixture(int count)
        : state([&] {
              editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
              auto built = ::testing_support::buildEditSpectrum({.nodes = count});
              auto nodes = built->spectrum()->nodes();
              for (std::size_t i = 0; i < nodes.size(); i += 5) {
                  auto& node = nodes[i];
                  if (!node->problems().empty() && node->problems().front()->content()) {
                      auto problems = node->problems();
                      const auto& content = problems.front()->content();
                      problems.front() = problems.front()->copyWith(
                          {.content = content->copyWith({.content = withTodo(content->content(), int(i))})});
                      node = node->copyWith({.problems = std::move(problems)});
                  } else {
                      node = node->copyWith({.introBody = withTodo(node->introBody().value_or(QString()), int(i))});
                  }
              }
              built = built->copyWith({.spectrum = built->spectrum()->copyWith({.nodes = std::move(nodes)})});
              return editor::buildInitialEditMindmapState({.loaded = built});
          }()) {}
};

const Fixture& fixture(int nodes) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[nodes];
    if (!slot) slot = std::make_unique<Fixture>(nodes);
    return *slot;
}

void parseStored(const std::optional<QString>& text, std::size_t& ops) {
    if (!text || text->trimmed().isEmpty()) return;
    if (const auto parsed = content::format::deltaOpsOfJson(*text)) ops += parsed->size();
}

// The baseline: every stored text the list reads, parsed once.
void BM_ParseEveryStoredText(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        std::size_t ops = 0;
        for (const auto& node : f.state.snapshot().nodes()) {
            parseStored(node->introBody(), ops);
            for (const auto& problem : node->problems())
                if (const auto& content = problem->content()) parseStored(content->content(), ops);
        }
        for (const auto& flow : f.state.snapshot().solutionFlows())
            for (const auto& segment : flow->segments()) {
                parseStored(segment->derivationDelta(), ops);
                parseStored(segment->outputDelta(), ops);
                parseStored(segment->narrativeDelta(), ops);
            }
        benchmark::DoNotOptimize(ops);
    }
}

void BM_CollectTodoEntries(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto entries = node_editor::collectTodoEntries(f.state);
        found = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["todos"] = double(found);
}

// One pass of every node's checks, as the cards ask for them: the lookups
// are built once per pass, as the callers over many nodes do.
std::size_t validateEveryNode(const Fixture& f) {
    const auto& snapshot = f.state.snapshot();
    const editor::ProblemIdMapping mapping;
    node_editor::NodeValidationInputs inputs{.contentRefs = &snapshot.problemContentNodeRefs().vector(),
                                             .mapping = &mapping,
                                             .flows = &snapshot.solutionFlows().vector(),
                                             .markers = &f.state.violationMarkers().vector()};
    const node_editor::NodeValidationIndex index(inputs.flows, inputs.markers, inputs.contentRefs);
    inputs.index = &index;
    std::size_t issues = 0;
    for (const auto& node : snapshot.nodes()) issues += node_editor::validateNode(*node, inputs).size();
    return issues;
}

void BM_ValidateEveryNode(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(validateEveryNode(f));
}

// The two sizes' passes taken in turn, both fixtures built before either is
// timed: each size meets the same heap and the same load of the machine,
// which the runs one after the other above do not (the 20,000 run follows
// the 5,000 one on a heap grown by both fixtures, and a shared machine's
// load shifts between them). `ratio` is the 20,000 passes' time over the
// 5,000 passes'.
void BM_ValidateBothSizesInTurn(benchmark::State& state) {
    const auto& small = fixture(5000);
    const auto& large = fixture(20000);
    timeTwoSizesInTurn(
        state, "5000", [&] { benchmark::DoNotOptimize(validateEveryNode(small)); }, "20000",
        [&] { benchmark::DoNotOptimize(validateEveryNode(large)); });
}

// The baseline: every node of the spectrum found by its id.
void BM_LookUpEveryNodeById(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    std::vector<editor::Uuid> ids;
    for (const auto& node : f.state.snapshot().nodes()) ids.push_back(node->id());
    for (auto _ : state) {
        std::size_t found = 0;
        for (const auto& id : ids) found += f.state.findNode(id) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}

// The projections the panel makes of each new edit state, over a run of
// states each of which differs from the one before in one node's title (a
// new record every time, as an author's edits give them): each pass hashes
// one node anew and finds the others by their records.
constexpr int kEdits = 400;

void BM_PanelProjectionsAfterOneNodeEdit(benchmark::State& state) {
    const auto& f = fixture(int(state.range(0)));
    std::vector<editor::EditMindmapState> states{f.state};
    const std::size_t middle = f.state.snapshot().nodes().size() / 2;
    for (int i = 0; i < kEdits; ++i) {
        const auto& before = states.back();
        const auto& snapshot = before.snapshot();
        const auto& node = snapshot.nodes()[middle];
        states.push_back(before.copyWith(
            {.snapshot = snapshot.copyWith(snapshot.pendingNodeIds(),
                                           {.nodes = snapshot.nodes().replacedAt(
                                                middle, node->copyWith({.title = QStringLiteral("改%1").arg(i)}))})}));
    }
    const auto pending = editor::IdSet::of({f.state.snapshot().nodes()[middle]->id()});
    (void)node_editor::NodeEditorPanelSelection::of(states.front());
    (void)node_editor::NodeEditorPanelIdentitySelection::of(states.front());
    std::size_t next = 1;
    for (auto _ : state) {
        const auto& now = states[next++];
        const auto identity = node_editor::NodeEditorPanelIdentitySelection::of(now);
        const auto full = node_editor::NodeEditorPanelSelection::of(now);
        const auto digest = node_editor::PendingDraftIdsDigest::of(pending);
        benchmark::DoNotOptimize(identity.fingerprint.nodes);
        benchmark::DoNotOptimize(full.fingerprint.nodes);
        benchmark::DoNotOptimize(digest.idsHash);
    }
}

BENCHMARK(BM_LookUpEveryNodeById)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelProjectionsAfterOneNodeEdit)->Arg(5000)->Iterations(kEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseEveryStoredText)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectTodoEntries)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateEveryNode)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateBothSizesInTurn)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
