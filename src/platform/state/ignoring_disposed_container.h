#pragma once

#include "platform/state/disposed_container_error.h"

namespace platform::state {

// Runs a step whose reads may meet a container already gone (work that a
// closing screen left queued): those change nothing; any other failure
// passes on.
template <class F>
void ignoringDisposedContainer(F&& step) {
    try {
        step();
    } catch (const DisposedContainerError&) {
    }
}

}  // namespace platform::state
