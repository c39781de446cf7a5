#pragma once

#include "app/version/version_gate.h"
#include "platform/router/location.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::router {
struct RouteState;
}

namespace app::router {

// What the redirect reads of the session at the moment it runs. Nothing of
// it waits: a value still being fetched is unknown.
struct SignInSnapshot {
    bool signedIn = false;
    std::optional<bool> phoneBound;
    // Only meaningful while signed in; unknown otherwise.
    std::optional<bool> hasRole;
};

// The top-level redirect: old sign-in paths, the phone sign-in step, the
// version gate, then the sign-in guard; the first step that answers a
// location ends the run. None: stay.
[[nodiscard]] std::optional<QString> appRouterRedirect(const platform::router::RouteState& state,
                                                       const app::version::VersionGateResult& gate,
                                                       const SignInSnapshot& signIn);
// The same over a location and its path.
[[nodiscard]] std::optional<QString> appRouterRedirect(const platform::router::Location& uri, QStringView path,
                                                       const app::version::VersionGateResult& gate,
                                                       const SignInSnapshot& signIn);

// "/phone-login" and "/phone-password-login" to the password step,
// "/phone-password-setup" to the setup step, each with the sanitised return
// path.
[[nodiscard]] std::optional<QString> redirectLegacyLoginPaths(const platform::router::Location& uri);
// "/phone-auth" without a valid "step" gets "step=sms", in its place when
// present, else appended.
[[nodiscard]] std::optional<QString> normalizePhoneAuthStep(const platform::router::Location& uri);
// Every location but the update page goes there while the gate hard-blocks.
[[nodiscard]] std::optional<QString> redirectForVersionGate(const app::version::VersionGateResult& gate,
                                                            QStringView path);
// The sign-in guard; the first matching rule wins.
[[nodiscard]] std::optional<QString> redirectForAuthState(std::optional<bool> hasRole, bool signedIn,
                                                          std::optional<bool> phoneBound, QStringView path,
                                                          const platform::router::Location& uri);
// `target` with "returnTo" set (in place, else appended) to the location
// asked for: its path, and "?" with its query as written when it has one,
// even an empty one. A sign-in location asked for leaves the target as it is.
[[nodiscard]] QString withReturnTo(const QString& target, const platform::router::Location& uri);

}  // namespace app::router
