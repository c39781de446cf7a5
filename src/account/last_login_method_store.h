#pragma once

#include "app/state/last_login_method.h"
#include "platform/state/future_provider.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace account {

using app::state::LastLoginMethod;

inline constexpr char kLastLoginMethodKey[] = "last_login_method_v1";

// Stores the method's name. A failure is logged and goes no further, so a
// sign-in never fails for it.
QCoro::Task<> saveLastLoginMethod(LastLoginMethod method);
// The stored method; none when absent, unknown or unreadable (logged).
[[nodiscard]] QCoro::Task<std::optional<LastLoginMethod>> readLastLoginMethod();

// What the sign-in screens mark with the badge; read again after each
// sign-in by invalidating it, and freed when no screen shows it.
extern const platform::state::FutureProvider<std::optional<LastLoginMethod>> lastLoginMethodProvider;

}  // namespace account
