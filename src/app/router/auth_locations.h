#pragma once

#include "platform/router/location.h"
#include "platform/state/async_value.h"
#include "protocol/models/runtime/record_ptr.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace protocol::models {
class User;
}

namespace app::router {

// The locations of the sign-in subsystem's pages, built here so that the
// redirect and the account pages write the very same texts. Every query value
// goes through the router's one query-component encoder.

inline constexpr char kPhoneAuthPath[] = "/phone-auth";
inline constexpr char kAuthPath[] = "/auth";
inline constexpr char kBindPhonePath[] = "/bind-phone";
inline constexpr char kPickUserTypePath[] = "/pick-user-type";

// The four steps of the phone sign-in page.
enum class PhoneFlowScreen { smsLogin, passwordLogin, passwordReset, passwordSetup };

// "sms", "password", "reset", "setup".
[[nodiscard]] QString stepName(PhoneFlowScreen screen);
// The step of a name, compared exactly; none for any other text.
[[nodiscard]] std::optional<PhoneFlowScreen> phoneFlowScreenOfStep(QStringView name);

// "/phone-auth?step=<name>", then "&returnTo=<path>" when a non-empty return
// path is given.
[[nodiscard]] QString location(PhoneFlowScreen screen, const std::optional<QString>& returnTo = std::nullopt);
// The plain SMS sign-in location: the SMS step without a return path.
[[nodiscard]] const QString& smsSignInLocation();

// "/bind-phone", with the single value "returnTo" when a non-empty return
// path is given.
[[nodiscard]] QString bindPhoneLocation(const std::optional<QString>& returnTo = std::nullopt);
// The same with "/pick-user-type".
[[nodiscard]] QString pickUserTypeLocation(const std::optional<QString>& returnTo = std::nullopt);

// True exactly for "/auth" and "/phone-auth".
[[nodiscard]] bool isAuthLocation(QStringView path);

// The location's "returnTo", decoded once more (a "+" stays a "+"), when it
// is a path of this program outside the sign-in pages: it starts with a single
// "/", is not under "/phone-auth" and is not exactly "/auth". None otherwise,
// and none when the second decoding meets a "%" without two hexadecimal
// digits or bytes that are not UTF-8: a value no one can read is no return
// path, never a guess at one.
[[nodiscard]] std::optional<QString> sanitizeReturnTo(const platform::router::Location& uri);

// The return path to carry from `path` (the location's path) onward: the
// sanitised "returnTo" when there is one; otherwise, away from the sign-in and
// binding pages, the path itself with the location's query as written (when
// the location is of that path and has a query), or the path alone when it
// starts with "/".
[[nodiscard]] std::optional<QString> resolveReturnTo(QStringView path, const platform::router::Location& uri);

// Whether the user record has a role: none without a user, false when it has
// neither an author nor a viewer id, true otherwise.
[[nodiscard]] std::optional<bool> userHasAnyRole(const protocol::models::User* user);
// The same for a user state: none while it holds no value or no user.
[[nodiscard]] std::optional<bool> userHasAnyRole(
    const platform::state::AsyncValue<protocol::models::Ptr<protocol::models::User>>& state);
[[nodiscard]] std::optional<bool> userHasAnyRole(
    const platform::state::AsyncValue<std::optional<protocol::models::Ptr<protocol::models::User>>>& state);

}  // namespace app::router
