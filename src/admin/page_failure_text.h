#pragma once

#include <QString>

#include <exception>

namespace platform::state {
class Container;
}

namespace admin {

// What a console page shows for a failed call: the user message of the
// application error it maps to ("无权限执行该操作", the server's own words,
// …). A refusal (403) also drops the shell's held admin status, so the
// shell asks again and shows "无管理员权限" when the right is gone.
[[nodiscard]] QString pageFailureText(platform::state::Container& container, const std::exception_ptr& error);
// Whether the server refused the call (403): the operator's right may be gone.
[[nodiscard]] bool isConsoleRefusal(const std::exception_ptr& error);

}  // namespace admin
