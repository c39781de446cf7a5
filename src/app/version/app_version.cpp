/*
 * Reduces the application's version to the text the gate compares, with "0.0.0" standing in for a
 * missing one.
 */
#include "app/version/app_version.h"

#include <QCoreApplication>

namespace app::version {

QString appVersionText(const QString& packageVersion) {
    const QString trimmed = packageVersion.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("0.0.0");
    // "1.4.2+87" gives "1.4.2", while "+87" leaves nothing and gives "0.0.0".
    const auto plus = trimmed.indexOf(u'+');
    const QString version = (plus < 0 ? trimmed : trimmed.left(plus)).trimmed();
    return version.isEmpty() ? QStringLiteral("0.0.0") : version;
}

QString currentAppVersion() {
    if (QCoreApplication::instance() == nullptr) return QStringLiteral("0.0.0");
    return appVersionText(QCoreApplication::applicationVersion());
}

}  // namespace app::version
