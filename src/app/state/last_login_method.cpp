/*
 * Converts sign-in methods to names and back; parsing compares the text with lastLoginMethodName's
 * own results, so both directions share one spelling.
 */
#include "app/state/last_login_method.h"

#include <array>

namespace app::state {

namespace {
// A new enumerator must be listed here too, or its name would parse as none.
constexpr std::array kMethods{LastLoginMethod::sms, LastLoginMethod::wechat, LastLoginMethod::password};
}

QString lastLoginMethodName(LastLoginMethod method) {
    switch (method) {
    case LastLoginMethod::sms: return QStringLiteral("sms");
    case LastLoginMethod::wechat: return QStringLiteral("wechat");
    case LastLoginMethod::password: return QStringLiteral("password");
    }
    return {};
}

std::optional<LastLoginMethod> parseLastLoginMethod(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    for (const auto method : kMethods) {
        if (lastLoginMethodName(method) == *text) return method;
    }
    return std::nullopt;
}

}  // namespace app::state
