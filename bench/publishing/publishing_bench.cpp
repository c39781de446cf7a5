// Publishing, each against its baseline in the same run:
//   the publish dialog's incomplete-nodes check on the 5,000-node spectrum
//   ≤ 1.3 × (the index build + the node validation over the same visible
//   nodes alone);
//   the moderation issue list grows linearly: 2,000 markers ≤ 11 × 200;
//   the published grid with 200 items ≤ 3 × 200 bare kit cards in the same
//   grid.
#include "app/server/create_server_client.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/problem_id_mapping.h"
#include "library/products/published_spectra_tab.h"
#include "library/publish/moderation_issue_rows.h"
#include "library/publish/publish_spectrum_dialog.h"
#include "library/state/spectrum_list_state.h"
#include "node_editor/validation/node_validation.h"
#include "platform/state/container.h"
#include "platform/ui/card.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/moderation.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/memory_secure_store.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/test_server.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace models = protocol::models;
using platform::state::Container;

// The scripted server, the bare grid and the wait loop in PublishedGrid share this count, so the
// loop ends once the tile for the last served item is there.
constexpr int kGridItems = 200;

// Returns a new record and leaves the given one as it was: the spectrum goes to JSON, its marker
// list is replaced as a whole, and the result is read back. An empty vector gives an empty array.
// This is a full round trip of the spectrum, so the callers do it outside their timed loops.
models::Ptr<models::EditSpectrum> withMarkers(const models::EditSpectrum& spectrum,
                                              const std::vector<models::Ptr<models::ViolationMarker>>& markers) {
    auto doc = spectrum.toJson();
    doc["violationMarkers"] = platform::json::Json::array();
    for (const auto& marker : markers) doc["violationMarkers"].push_back(marker->toJson());
    return models::EditSpectrum::fromJson(doc);
}

// The seeded 5,000-node spectrum in edit, with a marker on every tenth node
// (so that the validation reads markers too), built once.
const models::Ptr<models::EditSpectrum>& editSpectrum() {
    static const auto built = [] {
        auto spectrum = testing_support::buildEditSpectrum();
        std::vector<models::Ptr<models::ViolationMarker>> markers;
        const auto& nodes = spectrum->spectrum()->nodes();
        // With 5,000 nodes this marks indexes 0, 10, … 4990, which makes 500 markers.
        for (std::size_t i = 0; i < nodes.size(); i += 10)
            markers.push_back(models::ViolationMarker::create(
                {.nodeId = nodes[i]->id(), .field = QStringLiteral("title"), .keywords = std::vector<QString>{QStringLiteral("违规")}}));
        return withMarkers(*spectrum, markers);
    }();
    return built;
}

// What the check does beside its own work: the index of the visible nodes
// and the validation of each against the children the index gives.
void IndexAndValidateAlone(benchmark::State& state) {
    // Everything up to the loop is setup and untimed. The visible nodes in particular are gathered
    // here once, while IncompleteNodesCheck gathers them in every iteration; that step is part of
    // what the 1.3 allows for.
    const auto& edit = *editSpectrum();
    Container container;
    const auto visible = library::publish::visibleNodesOf(edit);
    const editor::ProblemIdMapping mapping(container.read(app::state::problemIdMappingProvider));
    // A spectrum without flows gets an empty vector. The value needs a name of its own because
    // validateNode is handed its address below.
    const auto flows = edit.spectrum()->solutionFlows().value_or(std::vector<editor::FlowPtr>{});
    std::size_t warned = 0;
    for (auto _ : state) {
        const auto index = editor::MindMapIndex::build({.nodes = visible, .rootOrder = std::vector<editor::Uuid>{}});
        // Reset in each pass, so the counter reports the warnings of one pass and not a sum that
        // grows with the iteration count.
        warned = 0;
        for (const auto& node : visible) {
            std::vector<editor::Uuid> children;
            for (const auto& child : index.children(node->id())) children.push_back(child->id());
            // The options hold plain pointers. The mapping and the flows are locals declared
            // before the loop, and the other two point into the static record, so all four outlive
            // the call.
            const auto result = node_editor::validateNode(*node, {.childIds = std::move(children),
                                                                  .contentRefs = &edit.problemContentNodeRef(),
                                                                  .mapping = &mapping,
                                                                  .flows = &flows,
                                                                  .markers = &edit.violationMarkers()});
            if (node_editor::hasWarning(result)) ++warned;
        }
    }
    state.counters["nodes"] = double(visible.size());
    state.counters["warned"] = double(warned);
}

// The publish dialog's check as it runs: visible nodes, index, validation,
// and the entries with their messages.
void IncompleteNodesCheck(benchmark::State& state) {
    const auto& edit = *editSpectrum();
    Container container;
    std::size_t incomplete = 0;
    for (auto _ : state) {
        const auto visible = library::publish::visibleNodesOf(edit);
        incomplete = library::publish::incompleteNodesOf(container, edit, visible).size();
    }
    state.counters["incomplete"] = double(incomplete);
}

// The issue list of `markers` markers spread evenly over the 5,000 nodes
// (so that both sizes meet the same mix of nodes), on problems where the
// node has one.
void MarkerIssueList(benchmark::State& state) {
    // The value given to Arg at registration: 200 or 2000.
    const int count = int(state.range(0));
    const auto& base = *editSpectrum();
    const auto& nodes = base.spectrum()->nodes();
    std::vector<models::Ptr<models::ViolationMarker>> markers;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing keeps the spread even when the step is not whole. Over 5,000
        // nodes, 200 markers fall on 0, 25, 50, …, and 2,000 markers on 0, 2, 5, 7, …, a step of
        // 2.5 on average. Dividing first would cut that step to 2 and leave the last fifth of the
        // nodes without markers.
        const auto& node = nodes[std::size_t(i) * nodes.size() / std::size_t(count)];
        std::optional<editor::Uuid> problem;
        // The order of the tests matters: front() may only be called on a non-empty list, and a
        // problem may have no content. In both cases the marker goes on the node's title instead.
        if (!node->problems().empty() && node->problems().front()->content())
            problem = node->problems().front()->content()->id();
        markers.push_back(models::ViolationMarker::create({.nodeId = node->id(),
                                                            .problemContentId = problem,
                                                            .field = problem ? QStringLiteral("problem.content")
                                                                             : QStringLiteral("title"),
                                                            .snippet = QStringLiteral("……含有违规内容……"),
                                                            .keywords = std::vector<QString>{QStringLiteral("违规")}}));
    }
    const auto edit = withMarkers(base, markers);
    // The record and the state derived from it are prepared once; only building the rows is timed.
    const auto marked = library::publish::editStateForMarkers(edit, nullptr);
    std::size_t rows = 0;
    for (auto _ : state) rows = library::publish::buildMarkerIssueList(*marked).size();
    state.counters["rows"] = double(rows);
}

// The index's published items, answered by a scripted server in this
// process (a loopback round trip, small beside the cards).
struct IndexServer {
    // Listening comes first because the client is created from the server's address. Without a
    // server the grid would get no items to measure, so a failure to listen ends the process.
    IndexServer() {
        if (!server.listen()) std::abort();
        platform::json::Json items = platform::json::Json::array();
        const char* states[] = {"passed", "rejected", "pending"};
        // Each item has its own spectrum and product id, 5000 to 5199 and 7000 to 7199. The states
        // take turns, giving 67 passed, 67 rejected and 66 pending items, so the grid holds a mix
        // of all three.
        for (int i = 0; i < kGridItems; ++i)
            items.push_back({{"__className__", "AuthorSpectrumIndexItem"},
                             {"spectrumId", 5000 + i},
                             {"productId", 7000 + i},
                             {"spectrumName", QStringLiteral("高中物理 %1").arg(i).toStdString()},
                             {"description", "力学、电磁学与热学的综合题谱"},
                             {"displayOrder", i},
                             {"isPublished", true},
                             {"moderationStatus", states[i % 3]}});
        server.on(QStringLiteral("spectrum"), QStringLiteral("findAuthorSpectrumIndex"),
                  testing_support::Response::json({{"__className__", "AuthorSpectrumIndex"}, {"items", items}}));
        client = app::server::createServerClient(server.url().toString(),
                                                 {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                                  .connectivityMonitor = std::make_unique<ConnectedMonitor>()});
    }
    // Adds nothing to the base class, so the client gets the base's default behaviour.
    class ConnectedMonitor final : public platform::rpc::ConnectivityMonitor {};
    // Declared before the client, so that the client is destroyed first, while the server it talks
    // to still exists.
    testing_support::TestServer server;
    std::unique_ptr<app::server::ServerClient> client;
};

// Both grid benchmarks go through here, so the cost of creating and destroying the themed window
// weighs equally on each. The window is gone on return, so nothing from it may be kept by the
// caller. It is not shown here, which is why the callers size the grid and ask for its size hint
// themselves.
template <class Fill>
void inWindow(Fill fill) {
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    window.resize(1280, 900);
    fill(window);
}

void PublishedGrid(benchmark::State& state) {
    // Started on the first call, before the loop, and kept afterwards: the library may call this
    // function several times while it settles the iteration count.
    static IndexServer index;
    for (auto _ : state) {
        // A fresh container for each iteration, so the items are requested again and not taken
        // from the state of the previous one. It gets a plain pointer to the client; the server
        // object keeps ownership.
        Container container({app::state::clientProvider.overrideWithValue(index.client.get())});
        inWindow([&](platform::ui::ThemeScope& window) {
            auto* tab = new library::products::PublishedSpectraTab(container);
            window.setChild(tab);
            // The answer arrives through the event loop, so the loop has to keep processing
            // events. Waiting for more events blocks between them and does not spin.
            while (tab->grid()->tiles().size() < std::size_t(kGridItems))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            tab->grid()->resize(1280, tab->grid()->heightForWidth(1280));
            benchmark::DoNotOptimize(tab->grid()->sizeHint());
        });
        // Comes after inWindow has returned, when the window is already gone, because the tab was
        // built on this container.
        container.dispose();
    }
}

// The baseline for PublishedGrid: the same grid class, item count, titles, descriptions and final
// sizing, but with no request, no container and no tab around the cards.
void BareCardsGrid(benchmark::State& state) {
    for (auto _ : state)
        inWindow([&](platform::ui::ThemeScope& window) {
            auto* grid = new library::products::PublishedSpectraGrid;
            window.setChild(grid);
            std::vector<QWidget*> cards;
            for (int i = 0; i < kGridItems; ++i) {
                auto* card = new platform::ui::Card;
                card->setTitle(QStringLiteral("高中物理 %1").arg(i));
                card->setDescription(QStringLiteral("力学、电磁学与热学的综合题谱"));
                cards.push_back(card);
            }
            grid->setTiles(std::move(cards));
            grid->resize(1280, grid->heightForWidth(1280));
            benchmark::DoNotOptimize(grid->sizeHint());
        });
}

BENCHMARK(IndexAndValidateAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(IncompleteNodesCheck)->Unit(benchmark::kMillisecond);
// Ten times the markers would take ten times as long if growth were exactly linear, so the limit
// of 11 leaves a tenth on top for noise and fixed costs.
BENCHMARK(MarkerIssueList)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareCardsGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(PublishedGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this must stay
    // before it. The offscreen platform lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Must run before the benchmarks, since their data is built by reading records from JSON.
    protocol::models::installRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
