#pragma once

#include "platform/state/async_value.h"

#include <utility>

// How the workspace's projections follow the asynchronous edit state:
// without anything kept it is loading; an error, kept or fresh, is handed on
// with its stack (the current one when it carries none); otherwise the data (also the data kept through a reload)
// become a new projection.
namespace workspace {

template <class Projection, class T, class Make>
[[nodiscard]] platform::state::AsyncValue<Projection> projectAsync(const platform::state::AsyncValue<T>& state,
                                                                   Make&& make) {
    using Result = platform::state::AsyncValue<Projection>;
    if (state.hasError())
        return Result::fromError(state.error(), state.stackTrace().isEmpty() ? platform::StackTrace::capture(1)
                                                                              : state.stackTrace());
    if (const T* value = state.valueOrNull()) return Result::data(std::forward<Make>(make)(*value));
    return Result::loading();
}

}  // namespace workspace
