/*
 * Gives the error one fixed text, so throwing it needs no arguments.
 */
#include "platform/state/disposed_container_error.h"

namespace platform::state {

DisposedContainerError::DisposedContainerError()
    : StateError(QStringLiteral("The state container was disposed; it can no longer be used.")) {}

}  // namespace platform::state
