#pragma once

#include "app/router/auth_locations.h"
#include "platform/router/location.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace account {

// Where a sign-in or binding step leads once the gate has answered: binding
// while the phone is not bound, then the user type while the record has no
// role, then the return path (or "/"). None (stay) while either answer is
// unknown; the redirect moves the user on when it arrives.
[[nodiscard]] std::optional<QString> nextLocationAfterAuth(std::optional<bool> hasRole,
                                                           std::optional<bool> phoneBound, QStringView currentPath,
                                                           const platform::router::Location& currentLocation);

// The location of `step` carrying the current location's return path, when
// that is one of this program's own: every link between the sign-in steps
// goes through it.
[[nodiscard]] QString phoneFlowLocationKeepingReturnTo(const platform::router::Location& currentLocation,
                                                       app::router::PhoneFlowScreen step);

// The step the phone sign-in page shows for its location: "password",
// "reset" and "setup" name theirs; "sms", any other value and none give the
// SMS step.
[[nodiscard]] app::router::PhoneFlowScreen phoneFlowScreenOf(const platform::router::Location& location);

}  // namespace account
