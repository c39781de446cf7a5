#include "account/last_login_method_store.h"

#include "app/preferences/app_preferences.h"
#include "app/state/provider_catalogue.h"
#include "platform/core/failure.h"

#include <QDebug>

namespace account {

QCoro::Task<> saveLastLoginMethod(LastLoginMethod method) {
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        co_await preferences->setString(QString::fromLatin1(kLastLoginMethodKey), app::state::lastLoginMethodName(method));
    } catch (...) {
        qDebug().noquote() << QStringLiteral("保存上次登录方式失败: ") + platform::describeException(std::current_exception());
    }
}

QCoro::Task<std::optional<LastLoginMethod>> readLastLoginMethod() {
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        co_return app::state::parseLastLoginMethod(preferences->getString(QString::fromLatin1(kLastLoginMethodKey)));
    } catch (...) {
        qDebug().noquote() << QStringLiteral("读取上次登录方式失败: ") + platform::describeException(std::current_exception());
    }
    co_return std::nullopt;
}

const platform::state::FutureProvider<std::optional<LastLoginMethod>> lastLoginMethodProvider(
    QStringLiteral("lastLoginMethodProvider"),
    [](platform::state::Ref&) -> QCoro::Task<std::optional<LastLoginMethod>> { return readLastLoginMethod(); },
    app::state::catalogueOptions("lastLoginMethodProvider"));

}  // namespace account
