#include "library/pages/draft_failures.h"

#include "library/state/spectrum_list_state.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

namespace library::pages {

std::optional<QString> serverExceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const protocol::models::ServerException& server) {
        return server.message();
    } catch (const protocol::ErrorRecordFailure& failure) {
        if (const auto server = failure.recordAs<protocol::models::ServerException>()) return server->message();
    } catch (...) {
    }
    return std::nullopt;
}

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
