/*
 * Keeps the registered watches in a process-wide map under rising ids, so walking the map by key
 * gives registration order.
 */
#include "app/router/router_kept_providers.h"

#include <map>

namespace app::router {
namespace {

std::map<int, RouterKeptWatch>& keptWatches() {
    static std::map<int, RouterKeptWatch> watches;
    return watches;
}

}  // namespace

int keepAliveWithRouter(RouterKeptWatch watch) {
    static int nextId = 0;
    const int id = ++nextId;
    keptWatches().emplace(id, std::move(watch));
    return id;
}

void forgetKeptWithRouter(int id) { keptWatches().erase(id); }

// Returns copies, so later registrations or removals don't disturb a caller walking the list.
std::vector<RouterKeptWatch> routerKeptWatches() {
    std::vector<RouterKeptWatch> watches;
    for (const auto& [id, watch] : keptWatches()) watches.push_back(watch);
    return watches;
}

}  // namespace app::router
