/*
 * Maps a failed console call to an application error, which serves both to recognise a refusal and
 * to word the message.
 */
#include "admin/page_failure_text.h"

#include "admin/shell/admin_status.h"
#include "app/errors/to_app_error.h"
#include "platform/state/container.h"

#include <optional>

namespace admin {

bool isConsoleRefusal(const std::exception_ptr& error) {
    return app::errors::toAppError(error, std::nullopt)->code() == app::errors::AppErrorCode::forbidden;
}

QString pageFailureText(platform::state::Container& container, const std::exception_ptr& error) {
    // Failures with any other code leave the held status in place.
    if (isConsoleRefusal(error)) container.invalidate(adminStatusProvider);
    return app::errors::toAppError(error, std::nullopt)->userMessage();
}

}  // namespace admin
