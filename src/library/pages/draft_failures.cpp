/*
 * Classifies a stored exception by rethrowing it, and drops the library's two cached providers so
 * they load again.
 */
#include "library/pages/draft_failures.h"

#include "library/state/spectrum_list_state.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"

namespace library::pages {

// The pointer must hold an exception; rethrowing a null one is undefined behaviour.
bool isStateError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::StateError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void reloadLibraryAfterCreate(platform::state::Container& container) {
    container.invalidate(state::authorSpectrumIndexProvider);
    container.invalidate(state::spectrumListProvider);
}

}  // namespace library::pages
