// The reader's product search against its baseline in the same run: the
// search page built over 500 hits (every row state among them: enter,
// grant to oneself, opening, request, request again, pending; each row
// with its report button and its action) and laid out within 3 × 500 bare
// kit tiles with a title and a subtitle, laid out in the same window. The
// hits come once from a local stand-in; the page is then built again over
// the same state, as on every change of the search's state.
#include "app/server/create_server_client.h"
#include "app/state/client_provider.h"
#include "library/access/search_spectrum_product_notifier.h"
#include "library/access/search_spectrum_product_page.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "platform/ui/divider.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/records_fwd.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/test_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sizes the served hits, the baseline's rows and the check in Setup alike, so that both benchmarks
// handle the same number of rows whenever it is changed.
constexpr int kHits = 500;
// Used for the account, the sign-in, the requests' viewerId and the accesses' authUserId. The four
// must agree for the served requests and accesses to belong to the signed-in reader.
constexpr char kReader[] = "6ba7b813-9dad-41d1-80b4-00c04fd430c8";

using testing_support::Json;
using testing_support::Response;

class ConnectedMonitor final : public platform::rpc::ConnectivityMonitor {};

// Both the hits and the bare tiles take their subtitle from here, so text of the same length is
// measured and wrapped on either side of the comparison.
QString descriptionOf(int i) {
    return QStringLiteral("覆盖力学、电磁学与热学的典型题与解题思路，第 %1 套，含受力分析、能量守恒与电路综合").arg(i);
}

// Ids are sums on the row index, which is how the three answers line up: hit 12 has product 7012
// and spectrum 1012, and requests() and accesses() reach the same row by the same sums.
Json hits() {
    Json list = Json::array();
    for (int i = 0; i < kHits; ++i) {
        Json hit{{"__className__", "SpectrumProductSearchResult"},
                 {"name", QStringLiteral("高中物理·力电热综合 %1").arg(i).toStdString()},
                 {"description", descriptionOf(i).toStdString()},
                 {"moderationStatus", "passed"},
                 {"canSelfGrant", i % 10 == 0}};
        // Every fiftieth hit has a null product id: 48 gives 7048, 49 gives null. The key is
        // present either way.
        hit["productId"] = i % 50 == 49 ? Json() : Json(7000 + i);
        hit["spectrumId"] = 1000 + i;
        list.push_back(std::move(hit));
    }
    return list;
}

// Requests pending, rejected and approved, and accesses with and without an id.
Json requests() {
    Json list = Json::array();
    for (int i = 0; i < kHits; ++i) {
        // The first matching test wins. Index 1 is pending, 2 rejected, 3 approved and 4 has no
        // request; 17 leaves remainder 2 by five and 3 by seven, and so is rejected, not approved.
        const char* status = i % 5 == 1 ? "pending" : i % 5 == 2 ? "rejected" : i % 7 == 3 ? "approved" : nullptr;
        if (!status) continue;
        list.push_back(Json{{"__className__", "SpectrumAccessRequest"},
                            {"id", 100 + i},
                            {"viewerId", kReader},
                            {"spectrumProductId", 7000 + i},
                            {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                            {"status", status},
                            {"requestedAt", "2026-03-05T01:07:00.000Z"}});
    }
    return list;
}

Json accesses() {
    Json list = Json::array();
    // Every sixth hit gets an access, and every second one of those an id: 0 has id 900, 6 has no
    // id key at all, 12 has id 912. Some rows carry a request as well, such as 6, which is also
    // pending.
    for (int i = 0; i < kHits; i += 6) {
        Json access{{"__className__", "LearningSpectrum"}, {"authUserId", kReader}, {"spectrumId", 1000 + i},
                    {"userMemoryFactor", 0.5}};
        if (i % 12 == 0) access["id"] = 900 + i;
        list.push_back(std::move(access));
    }
    return list;
}

// Holds what the search page needs, built once: a local server with fixed answers, a signed-in
// client, and a container whose search has already finished. The steps of the constructor depend
// on one another, from the storage root and the listening server, through the client and its
// sign-in, to the search.
struct Setup {
    Setup() {
        platform::storage::AppDirectories::setRootForTesting(folder.path());
        if (!server.listen()) std::abort();
        accounts.addAuthUser(QStringLiteral("reader-token"), QString::fromLatin1(kReader));
        accounts.install(server);
        // The three bodies are built here once and handed to the server, before a client exists
        // that could ask for them.
        server.on(QStringLiteral("spectrumProduct"), QStringLiteral("searchSpectrumProducts"), Response::json(hits()));
        server.on(QStringLiteral("spectrumAccess"), QStringLiteral("getMyAccessRequests"), Response::json(requests()));
        server.on(QStringLiteral("viewerAccess"), QStringLiteral("getAccesses"), Response::json(accesses()));
        client = app::server::createServerClient(server.url().toString(),
                                                 {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                                  .connectivityMonitor = std::make_unique<ConnectedMonitor>()});
        // Waits for the sign-in to finish, so that the search further down runs as the reader. The
        // token and user id repeat those given to the account model above.
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(
            protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"),
                                                 .token = QStringLiteral("reader-token"),
                                                 .authUserId = protocol::Uuid::parse(QString::fromLatin1(kReader)),
                                                 .scopeNames = std::vector<QString>{QStringLiteral("user")}})));
        // The container gets a plain pointer while Setup keeps ownership, so the client has to
        // outlive the container.
        container = std::make_unique<platform::state::Container>(
            std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(client.get())});
        // The search state outlives the pages built over it.
        keep = container->listen(library::access::searchSpectrumProductProvider, [](const auto&) {});
        // Runs after the listener is in place, so the result is held for the pages built later,
        // and waits until the search is done, which keeps its round trip out of the timed loops.
        testing_support::awaitTask(container->read(library::access::searchSpectrumProductProvider.notifier())
                                       ->searchSpectrumProducts(QStringLiteral("物理"), {}));
        // A failed or shorter search would give a page with fewer rows and a flattering time, so
        // the run stops here unless all 500 hits arrived.
        const auto value = container->read(library::access::searchSpectrumProductProvider);
        if (!value.hasValue() || value.value().products.size() != std::size_t(kHits)) std::abort();
    }
    ~Setup() {
        // The subscription ends before the container it belongs to is disposed of.
        keep.reset();
        container->dispose();
    }

    // Members are destroyed in reverse order, so this order matters: the container goes before the
    // client it points to, the client before its server, and the folder that serves as storage
    // root goes last.
    QTemporaryDir folder;
    testing_support::TestServer server;
    testing_support::AccountModel accounts;
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<platform::state::Container> container;
    std::optional<platform::state::Subscription> keep;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

// Shows `make()` in a themed window of a phone-like size, laid out, and
// closes it again.
template <class Make>
void shown(Make make) {
    // The window is a local, so one timed pass covers building the content, laying it out and
    // tearing it down again, for both benchmarks alike.
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    window.resize(480, 900);
    window.setChild(make());
    window.show();
    // Delivers the events already posted, layout requests among them, without waiting for new
    // ones.
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(window.child()->sizeHint());
}

void BareTiles(benchmark::State& state) {
    for (auto _ : state)
        shown([] {
            auto* column = new QWidget;
            auto* rows = new QVBoxLayout(column);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (int i = 0; i < kHits; ++i) {
                // Dividers go between rows, with none above the first: 500 tiles and 499 dividers.
                if (i) rows->addWidget(new platform::ui::Divider);
                rows->addWidget(new platform::ui::ListTile(QStringLiteral("高中物理·力电热综合 %1").arg(i), descriptionOf(i)));
            }
            return column;
        });
}

void SearchPage(benchmark::State& state) {
    auto& s = setup();
    // Each pass makes a new page over the same container, so the search itself is not repeated.
    for (auto _ : state) shown([&] { return new library::access::SearchSpectrumProductPage(*s.container); });
    state.counters["hits"] = kHits;
}

BENCHMARK(BareTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    benchmark::Initialize(&argc, argv);
    // Builds the shared state up front, after the application and the records are ready, so a
    // failed setup ends the run before anything is measured.
    setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
