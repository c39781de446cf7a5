#pragma once

#include <QString>

#include <exception>

namespace admin {

// What the help-topic page shows for a failure, first match wins: a
// ServerException's message, trimmed, when not blank; a StateError's
// message, trimmed, when not blank; else the failure's text form, trimmed,
// without a leading "Exception: " — and `fallback` when nothing is left
// (a trimmed "Exception:" included).
[[nodiscard]] QString errorTextOf(const std::exception_ptr& error, const QString& fallback);

}  // namespace admin
