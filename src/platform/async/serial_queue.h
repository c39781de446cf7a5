#pragma once

#include "platform/async/completion.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::async {

// Runs asynchronous jobs one after another per key: a job enqueued for a key
// starts only once every job enqueued before it for that key has ended, and
// jobs of different keys do not wait for each other. A job that fails hands
// its failure to the caller of enqueue and the next job still runs.
//
// A job is any callable returning a QCoro::Task. It starts at once when its
// key is idle; otherwise it starts in a microtask after its predecessor
// ended. The queue may be destroyed while jobs run: they finish on their own.
template <class Key, class Hash = std::hash<Key>>
class SerialQueue {
public:
    SerialQueue() = default;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    template <class Job>
    auto enqueue(const Key& key, Job job) -> std::invoke_result_t<Job&> {
        auto link = std::make_shared<Link>();
        auto& tail = state_->tails[key];
        auto previous = std::exchange(tail, link);
        return run(state_, key, std::move(previous), std::move(link), std::move(job));
    }

    // Ends when every job enqueued for `key` before this call has ended.
    QCoro::Task<> waitFor(const Key& key) {
        const auto found = state_->tails.find(key);
        if (found == state_->tails.end()) co_return;
        const auto last = found->second;
        co_await last->done.wait();
    }

    // Ends when every job enqueued before this call, for any key, has ended.
    QCoro::Task<> waitForAll() {
        std::vector<std::shared_ptr<Link>> lasts;
        for (const auto& [key, link] : state_->tails) lasts.push_back(link);
        for (const auto& last : lasts) co_await last->done.wait();
    }

    [[nodiscard]] bool isBusy(const Key& key) const { return state_->tails.contains(key); }

    // The keys that have a job running or waiting, in no particular order.
    [[nodiscard]] std::vector<Key> busyKeys() const {
        std::vector<Key> keys;
        for (const auto& [key, link] : state_->tails) keys.push_back(key);
        return keys;
    }

private:
    struct Link {
        Completion done;
    };

    struct State {
        std::unordered_map<Key, std::shared_ptr<Link>, Hash> tails;
    };

    static void finish(State& state, const Key& key, const std::shared_ptr<Link>& link) {
        const auto found = state.tails.find(key);
        if (found != state.tails.end() && found->second == link) state.tails.erase(found);
        link->done.complete();
    }

    // Parameters are taken by value: they live in the coroutine frame for as
    // long as the job runs, whatever happens to the queue or the caller.
    template <class Job>
    static auto run(std::shared_ptr<State> state, Key key, std::shared_ptr<Link> previous,
                    std::shared_ptr<Link> link, Job job) -> std::invoke_result_t<Job&> {
        using Result = typename std::invoke_result_t<Job&>::value_type;
        if (previous) co_await previous->done.wait();
        previous.reset();
        try {
            if constexpr (std::is_void_v<Result>) {
                co_await job();
                finish(*state, key, link);
            } else {
                auto result = co_await job();
                finish(*state, key, link);
                co_return result;
            }
        } catch (...) {
            finish(*state, key, link);
            throw;
        }
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform::async
