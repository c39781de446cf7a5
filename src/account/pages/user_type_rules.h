#pragma once

#include <QDateTime>

#include <optional>

namespace account::pages {

// "确定" of the user-type page: a type and a birth date are given, and the
// user is not under 14 or a guardian has consented.
[[nodiscard]] bool canConfirmUserType(const std::optional<QDateTime>& birthDate, bool guardianConsented,
                                      std::optional<bool> isAuthor, const QDateTime& now);

}  // namespace account::pages
