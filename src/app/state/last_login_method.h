#pragma once

#include <QString>

#include <optional>

namespace app::state {

// The sign-in methods the sign-in page remembers, stored by their names.
enum class LastLoginMethod { sms, wechat, password };

[[nodiscard]] QString lastLoginMethodName(LastLoginMethod method);
// The method whose name equals the text exactly (case counts); none for
// absent, empty or any other text.
[[nodiscard]] std::optional<LastLoginMethod> parseLastLoginMethod(const std::optional<QString>& text);

}  // namespace app::state
