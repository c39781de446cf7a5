#pragma once

#include "platform/core/failure.h"

namespace platform::state {

// A container was used after it was disposed. Its own kind, so that code
// closing screens after the container went can ignore exactly this failure
// without matching texts; the text and the StateError base stay as before.
class DisposedContainerError : public StateError {
public:
    DisposedContainerError();
};

}  // namespace platform::state
