#pragma once

#include <QString>
#include <QStringView>

class QWidget;

namespace platform::router {
struct RouteState;
}

namespace app::router {

inline constexpr char kRouteErrorHomeButtonName[] = "route-error-home";
inline constexpr char kRouteErrorMessageName[] = "route-error-message";

// A full page without a header: the outlined error icon, the message and
// "返回首页", which makes "/" the router's location (the error page is not
// kept under it).
[[nodiscard]] QWidget* buildRouteErrorPage(const QString& message);

// "页面未找到: " and the requested path, without its query.
[[nodiscard]] QWidget* routeNotFoundPage(const platform::router::RouteState& state);

// "页面参数无效: ", the parameter's name, "=" and its raw value ("null" when
// the location has none).
[[nodiscard]] QWidget* invalidRouteParameterPage(const platform::router::RouteState& state, QStringView parameter);

// The two messages, for whoever logs or compares them.
[[nodiscard]] QString routeNotFoundMessage(const platform::router::RouteState& state);
[[nodiscard]] QString invalidRouteParameterMessage(const platform::router::RouteState& state, QStringView parameter);

}  // namespace app::router
