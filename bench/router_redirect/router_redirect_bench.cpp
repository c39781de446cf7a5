// Cost of the top-level redirect against parsing the same location with
// QUrl. The redirect runs before every location the router shows and after
// every refresh, so one run should cost no more than about three QUrl parses
// of the location it looks at. The location's own parse is counted in the
// redirect's cost, as the router parses each location before asking.
#include "app/router/app_redirect.h"
#include "platform/router/location.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using app::router::SignInSnapshot;
using app::version::VersionGateMode;
using app::version::VersionGateResult;
using platform::router::Location;

// Loops run over locations().size(), while the per-item figures divide by this constant. The two
// agree because the builder pushes exactly one string for each i below it.
constexpr int kLocations = 100'000;

// The list is built on the first call and then returned by reference, so the redirect, the
// location parse and the QUrl parse all read the same strings. main calls this before the
// benchmarks start, which keeps the building out of the timed loops.
const std::vector<QString>& locations() {
    static const std::vector<QString> all = [] {
        const QString paths[] = {
            QStringLiteral("/"), QStringLiteral("/search"), QStringLiteral("/mindmap/12"), QStringLiteral("/learning/3"),
            QStringLiteral("/data/author/12/students/7"), QStringLiteral("/feedback/c-%d"), QStringLiteral("/settings"),
            QStringLiteral("/admin/crash/7"), QStringLiteral("/bind-phone"), QStringLiteral("/pick-user-type"),
            QStringLiteral("/phone-auth"), QStringLiteral("/auth"), QStringLiteral("/phone-login"),
            QStringLiteral("/update-required"), QStringLiteral("/report/submit"), QStringLiteral("/nope/%d")};
        const QString queries[] = {
            QString(), QStringLiteral("x=1"), QStringLiteral("step=sms"), QStringLiteral("step=password&returnTo=%2Fsearch"),
            QStringLiteral("returnTo=%2Fmindmap%2F12%3Fx%3D1"), QStringLiteral("type=node&nodeId=aabbccdd-1122-4334-8556-778899aabbcc&title=%E6%A0%87%E9%A2%98"),
            QStringLiteral("displayName=%E5%B0%8F%E6%98%8E&spectrumName=a+b"), QStringLiteral("returnTo=%2Fa%25zz"),
            QStringLiteral("returnTo=%2F%2Fevil"), QStringLiteral("q=%d&page=2&sort=name")};
        // The fixed seed gives the same list on each run with a given standard library, so figures
        // from separate runs cover the same mix of paths and queries.
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> path(0, std::size(paths) - 1);
        std::uniform_int_distribution<std::size_t> query(0, std::size(queries) - 1);
        std::vector<QString> result;
        result.reserve(kLocations);
        for (int i = 0; i < kLocations; ++i) {
            QString text = paths[path(random)];
            // Puts the index into a path that has the placeholder and leaves the others as they
            // are: at i = 5, "/nope/%d" becomes "/nope/5".
            text.replace(QStringLiteral("%d"), QString::number(i));
            const QString q = queries[query(random)];
            // An empty query adds no question mark, so that location is the bare path.
            // QString::replace edits in place and q is const, hence the copy. At i = 100 the last
            // query becomes "q=3&page=2&sort=name", since 100 % 97 is 3.
            if (!q.isEmpty()) text += u'?' + QString(q).replace(QStringLiteral("%d"), QString::number(i % 97));
            result.push_back(std::move(text));
        }
        return result;
    }();
    return all;
}

// Signed out, the phone check open, not bound, bound without a role yet,
// without one, and admitted.
const SignInSnapshot kStates[] = {
    {.signedIn = false, .phoneBound = std::nullopt, .hasRole = std::nullopt},
    {.signedIn = true, .phoneBound = std::nullopt, .hasRole = std::nullopt},
    {.signedIn = true, .phoneBound = false, .hasRole = std::nullopt},
    {.signedIn = true, .phoneBound = true, .hasRole = std::nullopt},
    {.signedIn = true, .phoneBound = true, .hasRole = false},
    {.signedIn = true, .phoneBound = true, .hasRole = true},
};

// Sets the mode and the current version and leaves the other fields at their defaults, so each
// redirect is measured with the gate in its allow mode.
VersionGateResult allowGate() {
    VersionGateResult gate;
    gate.mode = VersionGateMode::allow;
    gate.currentVersion = QStringLiteral("1.0.0");
    return gate;
}

// One pass over the whole list. The summed length of the answers has no meaning of its own; it
// gives the caller a value that depends on each call, so the work can't be dropped.
std::size_t runRedirects(const VersionGateResult& gate) {
    std::size_t answered = 0;
    const auto& all = locations();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Location uri = Location::parse(all[i]);
        // The state cycles with the index, so location 7 gets kStates[1], signed in with the phone
        // check open. Paths are drawn at random, so over the list each path meets different
        // states.
        const auto next = app::router::appRouterRedirect(uri, uri.path, gate, kStates[i % std::size(kStates)]);
        // The redirect may give no answer, which adds 0 to the sum.
        answered += next ? static_cast<std::size_t>(next->size()) : 0;
    }
    return answered;
}

// The baseline counterpart of runRedirects over the same strings. Reading path and query makes the
// total depend on each parse.
std::size_t runQUrlParses() {
    std::size_t total = 0;
    for (const QString& text : locations()) {
        const QUrl url(text);
        total += static_cast<std::size_t>(url.path().size() + url.query().size());
    }
    return total;
}

void BM_Redirect(benchmark::State& state) {
    const VersionGateResult gate = allowGate();
    // The gate is built before the loop, so its cost stays outside the timing. One iteration is a
    // full pass, which is why the item count below multiplies by kLocations.
    for (auto _ : state) benchmark::DoNotOptimize(runRedirects(gate));
    state.SetItemsProcessed(state.iterations() * kLocations);
}
BENCHMARK(BM_Redirect)->Unit(benchmark::kMillisecond);

// For reference: the share of the redirect's cost that is the location's
// own parse.
void BM_LocationParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const QString& text : locations()) benchmark::DoNotOptimize(Location::parse(text));
    }
    state.SetItemsProcessed(state.iterations() * kLocations);
}
BENCHMARK(BM_LocationParse)->Unit(benchmark::kMillisecond);

void BM_QUrlParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runQUrlParses());
    state.SetItemsProcessed(state.iterations() * kLocations);
}
BENCHMARK(BM_QUrlParse)->Unit(benchmark::kMillisecond);

// Both measured back to back in this run, best of nine, for the ratio.
void reportRatio() {
    const VersionGateResult gate = allowGate();
    // Starting at the largest value lets the first round replace it.
    qint64 redirect = std::numeric_limits<qint64>::max();
    qint64 qurl = std::numeric_limits<qint64>::max();
    // Each round times both sides in turn, so a slow spell of the machine tends to touch both, and
    // the minimum drops the rounds it disturbed.
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(runRedirects(gate));
        redirect = std::min(redirect, timer.nsecsElapsed());
        timer.restart();
        benchmark::DoNotOptimize(runQUrlParses());
        qurl = std::min(qurl, timer.nsecsElapsed());
    }
    // The totals are nanoseconds for a whole pass: 30,000,000 ns over 100,000 locations prints as
    // 300.0 ns. The ratio needs no division by the count, as it is the same on both sides.
    std::printf("redirect %.1f ns, QUrl parse %.1f ns per location: %.2fx (target at most 3x)\n",
                double(redirect) / kLocations, double(qurl) / kLocations, double(redirect) / double(qurl));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    (void)locations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Not a registered benchmark, so the ratio is printed whatever benchmark filter was given on
    // the command line.
    reportRatio();
    benchmark::Shutdown();
    return 0;
}
