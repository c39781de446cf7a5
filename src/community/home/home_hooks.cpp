/*
 * Keeps one set of hooks for the whole program; until one is registered both hooks are empty, and
 * registering again replaces the set.
 */
#include "community/home/home_hooks.h"

namespace community::home {

namespace {

HomeHooks& registered() {
    static HomeHooks hooks;
    return hooks;
}

}  // namespace

void registerHomeHooks(HomeHooks hooks) { registered() = std::move(hooks); }

const HomeHooks& homeHooks() { return registered(); }

}  // namespace community::home
