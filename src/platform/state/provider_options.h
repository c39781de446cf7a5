#pragma once

#include <chrono>
#include <exception>
#include <optional>

namespace platform::state {

// How long a provider's state lives in a container.
enum class Lifetime {
    // Once created, the state lives until the container is disposed.
    keepAlive,
    // The state is discarded once nothing listens to it or watches it any
    // more, at the end of the event in which the last one went, so a rebuild
    // in that same event can watch it again and keep its state.
    autoDispose,
};

// Whether a failed asynchronous build is tried again by retryDelay's policy.
enum class Retry { byDefault, never };

struct ProviderOptions {
    Lifetime lifetime = Lifetime::keepAlive;
    Retry retry = Retry::byDefault;
};

inline constexpr ProviderOptions kAutoDispose{Lifetime::autoDispose};

// The default retry policy of failed asynchronous builds: at most three more
// attempts, 500 ms after the first failure and twice as long after each
// further one (500, 1000, 2000 ms), waited on the async clock, so that a
// failing server is not hammered. A retry pending for a state that was
// disposed never runs.
// Failures that another attempt cannot mend are not retried: program errors
// (StateError, which covers a missing root override and a dependency cycle,
// ArgumentError, UnimplementedError) and the depth cap of outside input.
//
// `failedAttempts` counts the failures so far (1 after the first). Gives the
// wait before the next attempt, or nothing when the build gives up.
[[nodiscard]] std::optional<std::chrono::milliseconds> retryDelay(int failedAttempts,
                                                                  const std::exception_ptr& error);

}  // namespace platform::state
