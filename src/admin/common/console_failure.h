#pragma once

#include <QString>

#include <exception>

namespace platform::state {
class Container;
}

namespace admin {

// The text a console page shows after a failed call's fixed prefix
// ("加载详情失败：" + …): a refusal or an expired sign-in as its mapped
// message ("无权限执行该操作", …), a StateError as its message, any other
// failure as its text form (Failure::toString, describeException for the
// rest).
[[nodiscard]] QString consoleErrorText(const std::exception_ptr& error);

// What a console action shows for its failure, or `fallback` when the
// failure says nothing: a StateError with a message gives that message;
// otherwise the trimmed text form, with a leading "Exception: " taken off.
// A text that is empty, or "Exception:" with nothing but blanks after it,
// gives the fallback.
[[nodiscard]] QString describeActionError(const std::exception_ptr& error, const QString& fallback);

// Every console page calls this with each failure it catches: when the
// server refused the call (403), the operator's right may be gone, so the
// shell's held admin status is dropped and asked again, and the shell shows
// "无管理员权限" if the server now says so.
void noteConsoleFailure(platform::state::Container& container, const std::exception_ptr& error);

}  // namespace admin
