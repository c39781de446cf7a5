#include "account/auth_navigation.h"

namespace account {

std::optional<QString> nextLocationAfterAuth(std::optional<bool> hasRole, std::optional<bool> phoneBound,
                                             QStringView currentPath,
                                             const platform::router::Location& currentLocation) {
    const auto target = app::router::resolveReturnTo(currentPath, currentLocation);
    if (phoneBound == false) return app::router::bindPhoneLocation(target);
    if (!phoneBound || !hasRole) return std::nullopt;
    if (!*hasRole) return app::router::pickUserTypeLocation(target);
    return target.value_or(QStringLiteral("/"));
}

QString phoneFlowLocationKeepingReturnTo(const platform::router::Location& currentLocation,
                                         app::router::PhoneFlowScreen step) {
    return app::router::location(step, app::router::sanitizeReturnTo(currentLocation));
}

app::router::PhoneFlowScreen phoneFlowScreenOf(const platform::router::Location& location) {
    const auto step = location.values.value(u"step");
    return step ? app::router::phoneFlowScreenOfStep(*step).value_or(app::router::PhoneFlowScreen::smsLogin)
                : app::router::PhoneFlowScreen::smsLogin;
}

}  // namespace account
