/*
 * Tells the error of a disposed state container from other errors by rethrowing it and matching
 * its type.
 */
#include "spectrum_editor/views/workspace/logic/node_edit_session_pin.h"

namespace workspace {

bool isDisposedRefError(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const platform::state::DisposedContainerError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace workspace
