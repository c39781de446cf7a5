#pragma once

#include <QString>

#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

// The typed phone trimmed, or none after the toast "请输入手机号".
[[nodiscard]] std::optional<QString> requirePhone(app::dialogs::PageContext& page, const QString& phoneText);
// The typed code trimmed, or none after the toast "请输入验证码".
[[nodiscard]] std::optional<QString> requireCode(app::dialogs::PageContext& page, const QString& codeText);

struct CodeForm {
    QString phone;
    QString code;
};

// What every verify step checks first, in this order: a code was asked for
// ("请先发送验证码"), a phone, a code. None after the failing check's toast.
[[nodiscard]] std::optional<CodeForm> requireCodeForm(app::dialogs::PageContext& page, bool codeRequested, const QString& phoneText,
                                                      const QString& codeText);

}  // namespace account::sign_in
