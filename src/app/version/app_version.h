#pragma once

#include <QString>

namespace app::version {

// The running client's version as the gate judges it: the application
// version (set from the project version at build time), trimmed and cut at
// "+"; "0.0.0" when there is none.
[[nodiscard]] QString appVersionText(const QString& packageVersion);
[[nodiscard]] QString currentAppVersion();

}  // namespace app::version
