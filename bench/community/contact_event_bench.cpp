// Applying one pushed friend request to the request state, measured beside
// a plain pass that computes every request's merge key.
#include "community/social/request_state.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace community::social {
namespace {

// Even indexes get no id: four requests carry none, 1, none, 3. Each has a fresh random sender and
// all share one recipient.
RequestState stateOf(int requests) {
    RequestState state;
    const auto me = protocol::Uuid::v4();
    const auto at = protocol::Timestamp::parse(QStringLiteral("2026-03-07T09:05:00.000Z"));
    for (int i = 0; i < requests; ++i) {
        // Every other one without an id, as requests the server has not numbered.
        state.friendRequests.push_back(models::FriendRequest::create(
            {.id = i % 2 ? std::optional<std::int64_t>(i) : std::nullopt,
             .sendById = protocol::Uuid::v4(),
             .sendToId = me,
             .message = QStringLiteral("你好，我想加你为好友 %1").arg(i),
             .accepted = false,
             .foundTime = at}));
    }
    return state;
}

// The library may call a benchmark function several times while it settles on an iteration count,
// so each size is built once and kept. The returned reference stays valid because the state lives
// behind a pointer that is never replaced.
const RequestState& cached(int requests) {
    static std::map<int, std::unique_ptr<RequestState>> states;
    auto& state = states[requests];
    if (!state) state = std::make_unique<RequestState>(stateOf(requests));
    return *state;
}

void keyPass(benchmark::State& run) {
    const auto& state = cached(int(run.range(0)));
    for (auto _ : run) {
        std::size_t total = 0;
        for (const auto& request : state.friendRequests) total += friendRequestKey(*request).size();
        benchmark::DoNotOptimize(total);
    }
}

// Each iteration applies the event to the same const state, so the list stays at its starting
// length however many iterations run.
void applyOneEvent(benchmark::State& run) {
    const auto& state = cached(int(run.range(0)));
    // The copy outlives the temporary state. Being index 0 it has no id, and its random sender
    // makes it a new request rather than one already in the cached state.
    const auto incoming = stateOf(1).friendRequests.front();
    const auto event = models::ContactEvent::create({.userId = protocol::Uuid::v4(), .friendRequest = incoming});
    for (auto _ : run) benchmark::DoNotOptimize(applyContactEvent(state, *event));
}

BENCHMARK(keyPass)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(applyOneEvent)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace community::social

BENCHMARK_MAIN();
