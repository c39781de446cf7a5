#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace account::pages {

// The message of a refusal by the server (a ServerException) or of a failed
// call (the RPC client's own error): what the pages' failure toasts show.
// None for any other error, which the pages treat apart.
[[nodiscard]] std::optional<QString> serverOrClientMessage(const std::exception_ptr& error);

// The message of a ServerException only.
[[nodiscard]] std::optional<QString> serverExceptionMessage(const std::exception_ptr& error);

}  // namespace account::pages
