#pragma once

#include "protocol/wire_enum.h"

#include <QString>

#include <exception>

namespace editor {

LORVAN_ENUM(LockErrorKind, conflict, network, unknown)

// A failed lock touch: network when the server client got no answer
// (status -1), conflict for an InvalidOperationError from the server or a
// text that names another editor session or a lock mismatch, else unknown.
// The client's own exception is recognised by its text form, so the edit
// model needs no link to the server client.
[[nodiscard]] LockErrorKind classifyLockError(const std::exception_ptr& error);

// A text of fewer than 18 characters as it is, a longer one as its first 16
// characters and "...".
[[nodiscard]] QString shortenForLog(const QString& text);

}  // namespace editor
