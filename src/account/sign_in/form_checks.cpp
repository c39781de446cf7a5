/*
 * Checks typed sign-in input, trims it, and reports a failed check as a toast on the page. A
 * caller that gets no value back has nothing left to tell the user and can simply stop.
 */
#include "account/sign_in/form_checks.h"

#include "app/dialogs/page_context.h"

namespace account::sign_in {

std::optional<QString> requirePhone(app::dialogs::PageContext& page, const QString& phoneText) {
    const QString phone = phoneText.trimmed();
    if (!phone.isEmpty()) return phone;
    page.toast(QStringLiteral("请输入手机号"));
    return std::nullopt;
}

std::optional<QString> requireCode(app::dialogs::PageContext& page, const QString& codeText) {
    const QString code = codeText.trimmed();
    if (!code.isEmpty()) return code;
    page.toast(QStringLiteral("请输入验证码"));
    return std::nullopt;
}

std::optional<CodeForm> requireCodeForm(app::dialogs::PageContext& page, bool codeRequested, const QString& phoneText,
                                        const QString& codeText) {
    if (!codeRequested) {
        page.toast(QStringLiteral("请先发送验证码"));
        return std::nullopt;
    }
    // Returning after the phone check keeps an empty phone and an empty code from raising two
    // toasts for one press.
    const auto phone = requirePhone(page, phoneText);
    if (!phone) return std::nullopt;
    const auto code = requireCode(page, codeText);
    if (!code) return std::nullopt;
    return CodeForm{*phone, *code};
}

}  // namespace account::sign_in
